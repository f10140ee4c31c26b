#include "objects/KeptPictures.h"

#include <wx/log.h>

#include "objects/ImageUtils.h"
#include "objects/PictureHeader.h"

namespace
{
// The bookkeeping of an entry beyond its pixels, so that remembered failures are bounded too.
constexpr std::size_t EntryOverhead = 256;

std::size_t ImageBytes(const SharedImage& image)
{
    if (!image || !image->IsOk())
        return 0;
    const std::size_t pixels = static_cast<std::size_t>(image->GetWidth()) * image->GetHeight();
    return pixels * (image->HasAlpha() ? 4 : 3);
}

int BrightenAmount(int mode)
{
    return mode == 1 ? 50 : mode == 2 ? 100 : 0;
}
} // namespace

std::string PictureFileKey(const wxString& path, const FileStamp& stamp)
{
    return std::to_string(stamp.device) + ':' + std::to_string(stamp.inode) + ':' +
           std::to_string(stamp.size) + ':' + std::to_string(stamp.modifiedSeconds) + '.' +
           std::to_string(stamp.modifiedNanoseconds) + ':' + path.utf8_string();
}

KeptPictures::KeptPictures(std::size_t boundBytes) : m_bound(boundBytes) {}

KeptPictures& KeptPictures::Shared()
{
    static KeptPictures pictures;
    return pictures;
}

void KeptPictures::SetBound(std::size_t boundBytes)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_bound = boundBytes;
    Trim();
}

SharedImage KeptPictures::Decoded(const wxString& path, const FileStamp& stamp, wxString* reason)
{
    const std::string file = PictureFileKey(path, stamp);
    const std::string key = "decoded " + file;
    SharedImage image;
    wxString refusal;
    if (Find(key, &image, &refusal)) {
        if (reason)
            *reason = refusal;
        return image;
    }
    // Decoded without the lock: a large photo takes a while, and the other thread may want a kept one.
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    ++m_checks;
    if (IsPictureTooLarge(path, &refusal, 0, &type)) {
        Keep(key, path, file, nullptr, refusal); // refused again only once the file changes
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

SharedImage KeptPictures::Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp,
                                 int width, int height)
{
    if (!decoded || !decoded->IsOk() || width < 1 || height < 1)
        return nullptr;
    if (decoded->GetWidth() == width && decoded->GetHeight() == height)
        return decoded;
    const std::string file = PictureFileKey(path, stamp);
    const std::string key = "scaled " + std::to_string(width) + 'x' + std::to_string(height) + ' ' + file;
    SharedImage image;
    if (Find(key, &image))
        return image;
    auto scaled = std::make_shared<wxImage>(decoded->Scale(width, height, wxIMAGE_QUALITY_HIGH));
    Keep(key, path, file, scaled);
    return scaled;
}

SharedImage KeptPictures::Look(const SharedImage& scaled, const wxString& path, const FileStamp& stamp,
                               int mode)
{
    const int amount = BrightenAmount(mode);
    if (!scaled || amount == 0)
        return scaled;
    const std::string file = PictureFileKey(path, stamp);
    const std::string key = "look " + std::to_string(mode) + ' ' + std::to_string(scaled->GetWidth()) + 'x' +
                            std::to_string(scaled->GetHeight()) + ' ' + file;
    SharedImage image;
    if (Find(key, &image))
        return image;
    // Brightened at the size it is shown: a photo's full size would cost a second or so for each look.
    auto look = std::make_shared<wxImage>(BrightenImage(*scaled, amount));
    m_brightenedPixels += static_cast<long long>(scaled->GetWidth()) * scaled->GetHeight();
    Keep(key, path, file, look);
    return look;
}

std::size_t KeptPictures::Bytes() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_bytes;
}

bool KeptPictures::Find(const std::string& key, SharedImage* image, wxString* refusal)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto found = m_index.find(key);
    if (found == m_index.end())
        return false;
    m_entries.splice(m_entries.begin(), m_entries, found->second);
    *image = found->second->image;
    if (refusal)
        *refusal = found->second->refusal;
    return true;
}

void KeptPictures::Keep(const std::string& key, const wxString& path, const std::string& file,
                        const SharedImage& image, const wxString& refusal)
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
    const std::size_t bytes =
        ImageBytes(image) + EntryOverhead + key.size() + refusal.length() * sizeof(wxChar);
    m_entries.push_front(Entry{key, pathText, file, image, refusal, bytes});
    m_index[key] = m_entries.begin();
    m_bytes += bytes;
    Trim();
}

void KeptPictures::Trim()
{
    while (m_bytes > m_bound && m_entries.size() > 1) {
        m_bytes -= m_entries.back().bytes;
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}
