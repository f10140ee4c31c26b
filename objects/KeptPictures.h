#pragma once

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <wx/image.h>
#include <wx/string.h>

#include "platform/FileStamp.h"

// An image that is never changed once made, shared between pictures, their undo copies and threads.
using SharedImage = std::shared_ptr<const wxImage>;

// What kept pictures may hold together: a decoded 108-megapixel photo (about 330 MB) and the screen images
// of a sheet of other pictures. A single picture larger than this is still kept, alone.
constexpr std::size_t KeptPictureBytes = std::size_t{512} << 20;

// Names one version of a file's contents: its path and stamp.
std::string PictureFileKey(const wxString& path, const FileStamp& stamp);

// Decoded picture files and the images made from them (scaled to a size, and the screen's brightened
// looks), keyed by the file's path and stamp, so that a file is checked and decoded again only when it
// changed on disk. The least recently used go first when the bytes exceed the bound, and what was made
// from a file's earlier contents goes when its new contents are kept. One lock guards the store; the
// images are shared read-only, never copied by value across threads (wxImage counts its references
// without a lock).
class KeptPictures
{
  public:
    explicit KeptPictures(std::size_t boundBytes = KeptPictureBytes);
    // The store every picture of the program uses.
    static KeptPictures& Shared();
    // Changes the bound, letting go at once of the least recently used beyond it.
    void SetBound(std::size_t boundBytes);

    // The file as the stamp finds it, decoded. Null when it is refused from its header (the reason then
    // says why, IsPictureTooLarge) or cannot be decoded (the reason stays empty). Either answer is kept
    // like a picture, until the file changes.
    SharedImage Decoded(const wxString& path, const FileStamp& stamp, wxString* reason);
    // The file's decoded picture (what Decoded gave for the path and stamp) scaled with high quality to
    // width x height; the decoded picture itself at its own size. Made from the decoded picture given, so
    // a picture that holds its decoded image is not decoded again when the store has let it go.
    SharedImage Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp, int width,
                       int height);
    // A look of the file's picture on the screen, made from its scaled image: brightened by the mode's
    // amount (1 by 50, 2 by 100); mode 0 is the scaled image itself.
    SharedImage Look(const SharedImage& scaled, const wxString& path, const FileStamp& stamp, int mode);

    // Files checked from their header and files decoded by this store so far.
    long long Checks() const { return m_checks; }
    long long Decodes() const { return m_decodes; }
    // Pixels brightened for looks so far.
    long long BrightenedPixels() const { return m_brightenedPixels; }
    std::size_t Bytes() const;

  private:
    struct Entry {
        std::string key;
        std::string path; // the file it was made from, and that file's path and stamp
        std::string file;
        SharedImage image; // null: the file was refused or could not be decoded
        wxString refusal;  // why it was refused from its header
        std::size_t bytes;
    };
    bool Find(const std::string& key, SharedImage* image, wxString* refusal = nullptr);
    // Keeps the image, dropping what was made from earlier contents of the same path.
    void Keep(const std::string& key, const wxString& path, const std::string& file, const SharedImage& image,
              const wxString& refusal = wxString());

    // Lets go of the least recently used until the bytes are within the bound, keeping at least one.
    void Trim();

    std::size_t m_bound;
    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
    std::atomic<long long> m_checks{0};
    std::atomic<long long> m_decodes{0};
    std::atomic<long long> m_brightenedPixels{0};
};
