#include "objects/KeptPictures.h"

#include <wx/log.h>

#include "objects/ImageFileDimensions.h"
#include "objects/ImageUtils.h"

namespace
{
// The bookkeeping of an entry beyond its pixels, so that remembered failures are bounded too.
constexpr std::size_t EntryOverhead = 256;

std::string FileKey(const wxString& path, const FileStamp& stamp)
{
    return std::to_string(stamp.device) + ':' + std::to_string(stamp.inode) + ':' +
           std::to_string(stamp.size) + ':' + std::to_string(stamp.modifiedSeconds) + '.' +
           std::to_string(stamp.modifiedNanoseconds) + ':' + path.utf8_string();
}

std::size_t ImageBytes(const SharedImage& image)
{
    if (!image || !image->IsOk())
        return 0;
    const std::size_t pixels = static_cast<std::size_t>(image->GetWidth()) * image->GetHeight();
    return pixels * (image->HasAlpha() ? 4 : 3);
}
} // namespace

KeptPictures::KeptPictures(std::size_t boundBytes) : m_bound(boundBytes) {}

KeptPictures& KeptPictures::Shared()
{
    static KeptPictures pictures;
    return pictures;
}

SharedImage KeptPictures::Decoded(const wxString& path, const FileStamp& stamp, wxString* reason)
{
    const std::string file = FileKey(path, stamp);
    const std::string key = "decoded " + file;
    SharedImage image;
    if (Find(key, &image))
        return image;
    // Decoded without the lock: a large photo takes a while, and the other thread may want a kept one.
    wxString refusal;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    if (IsPictureTooLarge(path, &refusal, 0, &type)) {
        if (reason)
            *reason = refusal;
        return nullptr;
    }
    std::shared_ptr<wxImage> decoded;
    if (type != wxBITMAP_TYPE_INVALID) { // else no image handler takes the file
        wxLogNull quiet; // a file that cannot be read keeps the last picture, as the user still sees it
        decoded = std::make_shared<wxImage>();
        ++m_decodes;
        if (!LoadPictureFile(path, type, decoded.get()))
            decoded.reset();
    }
    Keep(key, path, file, decoded);
    return decoded;
}

SharedImage KeptPictures::Shown(const wxString& path, const FileStamp& stamp, int mode, int width, int height,
                                wxString* reason)
{
    const std::string file = FileKey(path, stamp);
    const std::string key = "shown " + std::to_string(mode) + ' ' + std::to_string(width) + 'x' +
                            std::to_string(height) + ' ' + file;
    SharedImage image;
    if (Find(key, &image))
        return image;
    const SharedImage decoded = Decoded(path, stamp, reason);
    if (!decoded)
        return nullptr;
    // Brightened at full size and then scaled, as the picture always was. The kept image is only read:
    // Copy rather than a same-size Scale, which would share its pixels.
    const int amount = mode == 1 ? 50 : mode == 2 ? 100 : 0;
    const wxImage brightened = amount > 0 ? BrightenImage(*decoded, amount) : wxImage();
    const wxImage& source = amount > 0 ? brightened : *decoded;
    auto shown = std::make_shared<wxImage>(source.GetWidth() == width && source.GetHeight() == height
                                               ? source.Copy()
                                               : source.Scale(width, height, wxIMAGE_QUALITY_HIGH));
    Keep(key, path, file, shown);
    return shown;
}

std::size_t KeptPictures::Bytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}

bool KeptPictures::Find(const std::string& key, SharedImage* image)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return false;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    *image = found->second->image;
    return true;
}

void KeptPictures::Keep(const std::string& key, const wxString& path, const std::string& file,
                        const SharedImage& image)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const std::string pathText = path.utf8_string();
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // The same key was made meanwhile on the other thread; another stamp of the path is gone by.
        if (entry->key == key || (entry->path == pathText && entry->file != file)) {
            m_bytes -= entry->bytes;
            m_index.erase(entry->key);
            entry = m_entries.erase(entry);
        } else
            ++entry;
    }
    const std::size_t bytes = ImageBytes(image) + EntryOverhead + key.size();
    m_entries.push_front(Entry{key, pathText, file, image, bytes});
    m_index[key] = m_entries.begin();
    m_bytes += bytes;
    while (m_bytes > m_bound && m_entries.size() > 1) {
        m_bytes -= m_entries.back().bytes;
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}
