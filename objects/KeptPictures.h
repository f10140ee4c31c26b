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

// Decoded picture files and the screen images made from them, keyed by the file's path and stamp, so
// that a file is decoded again only when it changed on disk. The least recently used go first when the
// bytes exceed the bound, and what was made from a file's earlier contents goes when its new contents are
// kept. One lock guards the store; the images are shared read-only, never copied by
// value across threads (wxImage counts its references without a lock).
class KeptPictures
{
  public:
    explicit KeptPictures(std::size_t boundBytes = KeptPictureBytes);
    // The store every picture of the program uses.
    static KeptPictures& Shared();

    // The file as the stamp finds it, decoded. Null when it is refused from its header (the reason then
    // says why, IsPictureTooLarge) or cannot be decoded (the reason stays empty; that too is kept until
    // the file changes).
    SharedImage Decoded(const wxString& path, const FileStamp& stamp, wxString* reason);
    // The decoded file brightened by the mode's amount (0 none, 1 by 50, 2 by 100), then scaled with high
    // quality to width x height. Null as for Decoded.
    SharedImage Shown(const wxString& path, const FileStamp& stamp, int mode, int width, int height,
                      wxString* reason);

    // Files decoded by this store so far.
    long long Decodes() const { return m_decodes; }
    std::size_t Bytes() const;

  private:
    struct Entry {
        std::string key;
        std::string path; // the file it was made from, and that file's path and stamp
        std::string file;
        SharedImage image; // null: the file could not be decoded
        std::size_t bytes;
    };
    bool Find(const std::string& key, SharedImage* image);
    // Keeps the image, dropping what was made from earlier contents of the same path.
    void Keep(const std::string& key, const wxString& path, const std::string& file,
              const SharedImage& image);

    const std::size_t m_bound;
    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
    std::atomic<long long> m_decodes{0};
};
