#include "objects/pictures/KeptPictures.h"

#include <cmath>
#include <malloc.h>
#include <wx/log.h>

#include "objects/InterfaceImages.h"
#include "objects/pictures/PictureDecoding.h"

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

// Whether a decoded image serves fitWithin: each side covers it, or is the file's own, which no decode
// makes larger.
bool Serves(const wxImage& image, bool wholeWidth, bool wholeHeight, const wxSize& fitWithin)
{
    return IsFitGiven(fitWithin) ? (wholeWidth || image.GetWidth() >= fitWithin.x) &&
                                       (wholeHeight || image.GetHeight() >= fitWithin.y)
                                 : wholeWidth && wholeHeight;
}

std::string DecodedKey(const std::string& file, const wxSize& fitWithin)
{
    return IsFitGiven(fitWithin)
               ? "decoded " + std::to_string(fitWithin.x) + 'x' + std::to_string(fitWithin.y) + ' ' + file
               : "decoded whole " + file;
}

std::string RefusedKey(const std::string& file)
{
    return "refused " + file;
}
} // namespace

std::string PictureFileKey(const wxString& path, const FileStamp& stamp)
{
    return std::to_string(stamp.device) + ':' + std::to_string(stamp.inode) + ':' +
           std::to_string(stamp.size) + ':' + std::to_string(stamp.modifiedSeconds) + '.' +
           std::to_string(stamp.modifiedNanoseconds) + ':' + path.utf8_string();
}

wxSize ReducedPictureSize(const wxSize& imageSize, const wxSize& fitWithin)
{
    if (!IsFitGiven(fitWithin) || imageSize.x < 1 || imageSize.y < 1)
        return imageSize;
    // As the decoding reduces: the larger of the two scales, rounded up
    const double scale = std::max(double(fitWithin.x) / imageSize.x, double(fitWithin.y) / imageSize.y);
    if (scale >= 1.0)
        return imageSize;
    return wxSize(std::max(1, int(std::ceil(imageSize.x * scale))),
                  std::max(1, int(std::ceil(imageSize.y * scale))));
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

SharedImage KeptPictures::Decoded(const wxString& path, const FileStamp& stamp, wxString* reason,
                                  const wxSize& fitWithin, PictureRefusal* cause)
{
    const wxSize fit = IsFitGiven(fitWithin) ? fitWithin : wxSize();
    const std::string file = PictureFileKey(path, stamp);
    const std::string key = DecodedKey(file, fit);
    SharedImage image;
    wxString refusal;
    PictureRefusal why = PictureRefusal::Content;
    const auto answer = [&]() {
        if (reason)
            *reason = refusal;
        if (cause)
            *cause = image ? PictureRefusal::None : why;
        return image;
    };
    if (Find(RefusedKey(file), &image, &refusal) || (image = Held(path, stamp, fit)))
        return answer();

    // Checked and decoded without the lock: a large photo takes a while, and the other thread may want a
    // kept one.
    const std::uint64_t available = m_availableBytes;
    wxBitmapType type = wxBITMAP_TYPE_INVALID;
    ++m_checks;
    wxSize fileSize;
    bool refused = IsPictureTooLarge(path, &refusal, available, &type, &why, fit, &fileSize);
    if (refused && why == PictureRefusal::Passing && ReleaseUnused())
        refused = IsPictureTooLarge(path, &refusal, available, &type, &why, fit, &fileSize);
    if (!refused && type == wxBITMAP_TYPE_INVALID) {
        why = PictureRefusal::Passing; // gone since its stamp was read: nothing to check or decode
        return answer();
    }
    auto decoded = std::make_shared<wxImage>();
    if (!refused) {
        wxLogNull quiet; // a file that cannot be read keeps the last picture, as the user still sees it
        ++m_decodes;
        DecodeBudget budget = PlacedDecodeBudget(fit);
        refused = !LoadKeptPicture(path, type, decoded.get(), available, fit, budget, &refusal, &why);
    }
    if (refused) {
        if (why != PictureRefusal::Passing)
            Keep(RefusedKey(file), path, file, nullptr, refusal); // refused again only once the file changes
        return answer();
    }
    image = decoded;
    Keep(key, path, file, image, wxString(), true, false, decoded->GetWidth() == fileSize.x,
         decoded->GetHeight() == fileSize.y);
    return answer();
}

bool LoadKeptPicture(const wxString& path, wxBitmapType type, wxImage* image, std::uint64_t availableBytes,
                     const wxSize& fitWithin, DecodeBudget& budget, wxString* reason, PictureRefusal* cause)
{
    if (!LoadPictureFile(path, type, image, availableBytes, fitWithin, reason, cause, &budget))
        return false;
    // A decoder that reduces by whole factors may leave more than the size asked for: the rest of the
    // reduction is the decode's work too, the picture decoded held with its reduction.
    const wxSize size = image->GetSize();
    const wxSize reduced = ReducedPictureSize(size, fitWithin);
    if (reduced == size)
        return true;
    const std::uint64_t decodedBytes =
        std::uint64_t(size.x) * std::uint64_t(size.y) * (image->HasAlpha() ? 4 : 3);
    wxImage smaller;
    if (budget.Hold(decodedBytes)) {
        smaller = ScalePart(*image, PicturePart{reduced, wxRect(reduced)}, &budget);
        budget.Release(decodedBytes);
    }
    if (smaller.IsOk()) {
        *image = smaller;
        return true;
    }
    PictureHeader header;
    header.type = type;
    if (reason)
        *reason = DecodeFailureReason(
            budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::OutOfMemory, header, path);
    if (cause)
        *cause = budget.IsSpent() ? PictureRefusal::Content : PictureRefusal::Passing;
    return false;
}

SharedImage KeptPictures::Held(const wxString& path, const FileStamp& stamp, const wxSize& fitWithin)
{
    const std::string file = PictureFileKey(path, stamp);
    const std::string key = DecodedKey(file, fitWithin);
    SharedImage held;
    if (Find(key, &held))
        return held;
    held = Covering(file, fitWithin);
    if (!held)
        return nullptr;
    const wxSize size = ReducedPictureSize(held->GetSize(), fitWithin);
    if (size == held->GetSize())
        return held;
    auto reduced = std::make_shared<wxImage>(held->Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
    Keep(key, path, file, reduced, wxString(), true, true);
    return reduced;
}

void KeptPictures::Release(SharedImage image)
{
    if (!image)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry)
        if (entry->image == image) {
            if (entry->reduced && image.use_count() == 2) // the entry's and this one
                Erase(entry);
            return;
        }
}

void KeptPictures::LetGo(SharedImage image)
{
    image.reset();
    std::lock_guard<std::mutex> lock(m_lock);
    Trim();
}

SharedImage KeptPictures::Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp,
                                 int width, int height)
{
    const wxSize whole(width, height);
    return Scaled(decoded, path, stamp, PicturePart{whole, wxRect(whole)});
}

SharedImage KeptPictures::Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp,
                                 const PicturePart& part)
{
    if (!decoded || !decoded->IsOk() || part.pixels.IsEmpty())
        return nullptr;
    if (decoded->GetSize() == part.whole && part.IsWhole())
        return decoded;
    const std::string file = PictureFileKey(path, stamp);
    // The source's size is part of the key: the same file is held at several sizes.
    const std::string key = "scaled " + part.Name() + " from " + std::to_string(decoded->GetWidth()) + 'x' +
                            std::to_string(decoded->GetHeight()) + ' ' + file;
    SharedImage image;
    if (Find(key, &image))
        return image;
    // The toolkit's own scaling gives no answer when it has no memory for the result; ScalePart makes
    // the same pixels and says so.
    auto scaled = std::make_shared<wxImage>(ScalePart(*decoded, part));
    if (!scaled->IsOk())
        return nullptr;
    Keep(key, path, file, scaled);
    return scaled;
}

SharedImage KeptPictures::Look(const SharedImage& scaled, const wxString& path, const FileStamp& stamp,
                               int mode, const PicturePart& part)
{
    const int amount = BrightenAmount(mode);
    if (!scaled || amount == 0)
        return scaled;
    const std::string file = PictureFileKey(path, stamp);
    const PicturePart shown =
        part.whole.x > 0 ? part : PicturePart{scaled->GetSize(), wxRect(scaled->GetSize())};
    const std::string key = "look " + std::to_string(mode) + ' ' + shown.Name() + ' ' + file;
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

SharedImage KeptPictures::Covering(const std::string& file, const wxSize& fitWithin)
{
    std::lock_guard<std::mutex> lock(m_lock);
    auto best = m_entries.end();
    for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
        if (!entry->decoded || entry->reduced || entry->file != file || !entry->image ||
            !Serves(*entry->image, entry->wholeWidth, entry->wholeHeight, fitWithin))
            continue;
        if (best == m_entries.end() || entry->bytes < best->bytes)
            best = entry;
    }
    if (best == m_entries.end())
        return nullptr;
    m_entries.splice(m_entries.begin(), m_entries, best);
    return best->image;
}

void KeptPictures::Keep(const std::string& key, const wxString& path, const std::string& file,
                        const SharedImage& image, const wxString& refusal, bool decoded, bool reduced,
                        bool wholeWidth, bool wholeHeight)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const std::string pathText = path.utf8_string();
    for (auto entry = m_entries.begin(); entry != m_entries.end();) {
        // The same key was made meanwhile on the other thread; another stamp of the path is gone by.
        if (entry->key == key || (entry->path == pathText && entry->file != file))
            entry = Erase(entry);
        else
            ++entry;
    }
    const std::size_t bytes =
        ImageBytes(image) + EntryOverhead + key.size() + refusal.length() * sizeof(wxChar);
    m_entries.push_front(
        Entry{key, pathText, file, image, refusal, bytes, decoded, reduced, wholeWidth, wholeHeight});
    m_index[key] = m_entries.begin();
    m_bytes += bytes;
    Trim();
}

std::list<KeptPictures::Entry>::iterator KeptPictures::Erase(std::list<Entry>::iterator entry)
{
    m_bytes -= entry->bytes;
    m_index.erase(entry->key);
    return m_entries.erase(entry);
}

void KeptPictures::Trim()
{
    for (auto entry = m_entries.end(); m_bytes > m_bound && entry != m_entries.begin();) {
        --entry;
        if (entry->image.use_count() <= 1) // held by nothing but the store
            entry = Erase(entry);
    }
}

bool KeptPictures::ReleaseUnused()
{
    bool released = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto entry = m_entries.begin(); entry != m_entries.end();) {
            if (entry->image && entry->image.use_count() == 1) {
                entry = Erase(entry);
                released = true;
            } else
                ++entry;
        }
    }
    if (released)
        malloc_trim(0); // freed pages go back to the system, whose free memory the check reads
    return released;
}
