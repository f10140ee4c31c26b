#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/pictures/PictureHeader.h"
#include "objects/pictures/PictureScaling.h"
#include "platform/FileStamp.h"

// An image that is never changed once made, shared between pictures, their undo copies and threads.
using SharedImage = std::shared_ptr<const wxImage>;

// What the decoded pictures and the images made from them may hold together, those in use included: a
// sheet of pictures at their outputs' resolution, with room for the pictures tried and let go.
constexpr std::size_t KeptPictureBytes = std::size_t{512} << 20;

// Names one version of a file's contents: its path and stamp.
std::string PictureFileKey(const wxString& path, const FileStamp& stamp);

// The size a decoded picture of imageSize pixels is reduced to for fitWithin: the smallest of its aspect
// that covers fitWithin in both directions, never larger than imageSize; imageSize itself when fitWithin
// is empty.
wxSize ReducedPictureSize(const wxSize& imageSize, const wxSize& fitWithin);

// The file decoded as the type toward fitWithin and reduced to the size ReducedPictureSize gives, as the
// kept pictures keep it: LoadPictureFile, then the rest of the reduction (ScalePart), all within the
// budget given, the picture decoded held in it with its reduction. False with the reason and cause of
// LoadPictureFile, or of a reduction that passed the budget (of the file's contents) or found no memory
// (passing); what was spent stays in the budget.
bool LoadKeptPicture(const wxString& path, wxBitmapType type, wxImage* image, std::uint64_t availableBytes,
                     const wxSize& fitWithin, DecodeBudget& budget, wxString* reason = nullptr,
                     PictureRefusal* cause = nullptr);

// Decoded picture files and the images made from them (scaled to a size, and the screen's brightened
// looks), keyed by the file's path and stamp, so that a file is checked and decoded again only when it
// changed on disk. Every image the store made counts in its bytes while it lives: the least recently
// used that nothing else holds go first when the bytes exceed the bound; images held by pictures stay and
// are found again. What was made from a file's earlier contents goes when its new contents are kept. One
// lock guards the store; the images are shared read-only, never copied by value across threads (wxImage
// counts its references without a lock).
class KeptPictures
{
  public:
    explicit KeptPictures(std::size_t boundBytes = KeptPictureBytes);
    // The store every picture of the program uses.
    static KeptPictures& Shared();
    // Changes the bound, letting go at once of the least recently used beyond it.
    void SetBound(std::size_t boundBytes);
    // The free memory the checks take as available, in bytes; 0, the start, reads the system's figure at
    // each check.
    void SetAvailableBytes(std::uint64_t bytes) { m_availableBytes = bytes; }

    // The file as the stamp finds it, decoded at the size ReducedPictureSize gives for fitWithin (the
    // file's own size when fitWithin is empty). An image of the same version held at a size that covers
    // fitWithin is reduced instead, so a file version is decoded once per size while it is held. Null when
    // it is refused (IsPictureTooLarge, with the memory of the decode reduced toward fitWithin) or its
    // decoding fails (LoadPictureFile): the reason then says why, and stays empty only for a file gone
    // since the stamp was read; the cause says whether that can pass without the file changing. Answers
    // from the file's contents are kept until the file changes; passing ones (too little free memory, no
    // permission to read the file) are not, so the next call checks again. Free memory refused for lets go
    // first of every image nothing else holds.
    SharedImage Decoded(const wxString& path, const FileStamp& stamp, wxString* reason,
                        const wxSize& fitWithin = wxSize(), PictureRefusal* cause = nullptr);
    // What Decoded gives from the images held alone, never reading the file: null when no image of that
    // version covers fitWithin.
    SharedImage Held(const wxString& path, const FileStamp& stamp, const wxSize& fitWithin);
    // Lets go at once of an image Held reduced, when nothing else holds it (a picture's earlier size); what
    // was decoded from the file stays for the bound to keep, as further sizes are reduced from it.
    void Release(SharedImage image);
    // Drops the reference given (a picture that leaves the label), keeping the image within the bound
    // while it is among the most recently used, so that undo finds it.
    void LetGo(SharedImage image);
    // The file's decoded picture scaled with the toolkit's high quality to width x height (ScalePart); the
    // decoded picture itself at its own size. Made from the decoded picture given, so a picture that holds
    // its decoded image is not decoded again when the store has let it go. Null when there is no memory
    // for it.
    SharedImage Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp, int width,
                       int height);
    // The same for a part of the scaled picture: only the part is made and kept.
    SharedImage Scaled(const SharedImage& decoded, const wxString& path, const FileStamp& stamp,
                       const PicturePart& part);
    // A look of the file's picture on the screen, made from its scaled image (or the part of it named):
    // brightened by the mode's amount (1 by 50, 2 by 100); mode 0 is the scaled image itself.
    SharedImage Look(const SharedImage& scaled, const wxString& path, const FileStamp& stamp, int mode,
                     const PicturePart& part = PicturePart());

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
        bool decoded;    // the file's picture, as decoded or reduced from that
        bool reduced;    // reduced from a decoded one, not from the file
        bool wholeWidth; // decoded at the file's own width
        bool wholeHeight;
    };
    bool Find(const std::string& key, SharedImage* image, wxString* refusal = nullptr);
    // The smallest image decoded from the file version whose sides cover fitWithin's or are the file's own;
    // images reduced from those are never reduced again, so a picture is resampled once from its file.
    SharedImage Covering(const std::string& file, const wxSize& fitWithin);
    // Keeps the image, dropping what was made from earlier contents of the same path.
    void Keep(const std::string& key, const wxString& path, const std::string& file, const SharedImage& image,
              const wxString& refusal = wxString(), bool decoded = false, bool reduced = false,
              bool wholeWidth = false, bool wholeHeight = false);
    // Removes the entry; the one after it.
    std::list<Entry>::iterator Erase(std::list<Entry>::iterator entry);
    // Lets go of the least recently used that nothing else holds until the bytes are within the bound.
    void Trim();
    // Lets go of every image nothing else holds; true when that freed any.
    bool ReleaseUnused();

    std::size_t m_bound;
    std::atomic<std::uint64_t> m_availableBytes{0};
    mutable std::mutex m_lock;
    std::list<Entry> m_entries; // the most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
    std::size_t m_bytes = 0;
    std::atomic<long long> m_checks{0};
    std::atomic<long long> m_decodes{0};
    std::atomic<long long> m_brightenedPixels{0};
};
