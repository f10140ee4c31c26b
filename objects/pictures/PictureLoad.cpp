// The checks and messages of loading a picture file, and the decoding by format (the declarations are in
// objects/pictures/PictureHeader.h).

#include <cerrno>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

#include "objects/pictures/BmpDecoder.h"
#include "objects/pictures/DecodeBudget.h"
#include "objects/pictures/JpegDecoder.h"
#include "objects/pictures/PictureFile.h"
#include "objects/pictures/PictureHeader.h"
#include "objects/pictures/PngDecoder.h"
#include "platform/AvailableMemory.h"

namespace
{
// What a decode needs whatever the picture's size; with less free, scaling the picture down cannot help.
constexpr std::uint64_t LeastDecodeBytes = std::uint64_t{4} << 20;

// Rounds up, so a need is never shown as less than it is: 1 byte gives 0 + 1 = 1 MB, exactly 5 MB
// gives 5, and 5 MB plus one byte gives 6.
unsigned long long Megabytes(std::uint64_t bytes)
{
    return bytes / (1 << 20) + (bytes % (1 << 20) != 0);
}

// Free memory as it reads best, rounded down: "1 byte is free", "512 KB are free", "5 MB are free".
wxString FreeMemory(std::uint64_t bytes)
{
    // Cast once so each %llu below gets an unsigned long long, whatever std::uint64_t is on the
    // platform.
    const auto count = static_cast<unsigned long long>(bytes);
    if (bytes == 1)
        return wxT("1 byte is free");
    // Every branch below rounds down by shifting, the opposite of Megabytes: 1536 bytes reads "1
    // KB", and 1,572,864 bytes (1.5 MB) reads "1 MB". A zero would read "0 bytes are free", but
    // IsPictureRefused never passes zero here, since it accepts when the memory free is 0.
    if (bytes < 1024)
        return wxString::Format(wxT("%llu bytes are free"), count);
    if (bytes < (1 << 20))
        return wxString::Format(wxT("%llu KB are free"), count >> 10);
    return wxString::Format(wxT("%llu MB are free"), count >> 20);
}

// Any type other than PNG or JPEG, wxBITMAP_TYPE_INVALID included, is named BMP.
const wxChar* FormatName(wxBitmapType type)
{
    return type == wxBITMAP_TYPE_PNG ? wxT("PNG") : type == wxBITMAP_TYPE_JPEG ? wxT("JPEG") : wxT("BMP");
}

// Shared by a header read as CutShort and a decode ending as DecodeOutcome::CutShort, so both say
// the same thing.
wxString CutShortReason(const wxString& path)
{
    return wxString::Format(wxT("The picture '%s' cannot be read: its data ends before the picture does, so "
                                "the file is cut short. Copy or save it again whole and choose it again."),
                            path);
}

// A JPEG of the kind ("12-bit"), or a BMP with what it is with ("a PNG inside").
wxString UnsupportedReason(const wxString& path, wxBitmapType type, const wxString& kind)
{
    // A BMP's kind is a phrase to follow "with" ("a JPEG inside"); a JPEG's kind is an adjective
    // placed before "JPEG".
    if (type == wxBITMAP_TYPE_BMP)
        return wxString::Format(wxT("The picture '%s' is a BMP with %s, a kind of BMP that cannot be read "
                                    "here. Save it as PNG or JPEG in an image editor and choose it again."),
                                path, kind);
    // The article follows the first letter alone: "arithmetic-coded" gives "an arithmetic-coded
    // JPEG", while "12-bit", "lossless" and "hierarchical" give "a". An empty kind gets "a".
    const bool vowel = !kind.empty() && wxString(wxT("aeiouAEIOU")).Find(kind[0]) != wxNOT_FOUND;
    const wxString article = vowel ? wxT("an") : wxT("a");
    return wxString::Format(wxT("The picture '%s' is %s %s JPEG, a kind of JPEG that cannot be read here. "
                                "Save it as an ordinary 8-bit JPEG or as PNG in an image editor and choose "
                                "it again."),
                            path, article, kind);
}

// Opening or reading the file failed: a loop of links, or the disk or share it is on.
wxString ReadFailedReason(const wxString& path, int failure)
{
    // ELOOP gets its own advice, about the link; any other errno is shown through the system's own
    // message for it.
    if (failure == ELOOP)
        return wxString::Format(wxT("'%s' is a link that leads round a loop of links and never to a file. "
                                    "Choose the picture file itself, or mend the link, and choose it again."),
                                path);
    return wxString::Format(
        wxT("The picture file '%s' cannot be read: reading it failed (%s). Check the disk "
            "or share it is on, or copy it to another disk, and choose it again."),
        path, wxSysErrorMsgStr(unsigned(failure)));
}

// A side beyond what the format's decoder takes (PictureHeader::sideLimit).
bool IsBeyondSideLimit(const PictureHeader& header)
{
    // A sideLimit of 0 means the header's own width and height bound the sides, so nothing is
    // beyond it.
    return header.sideLimit > 0 && (header.width > header.sideLimit || header.height > header.sideLimit);
}

// The size is passed in already formatted ("W x H pixels"); needed is shown rounded up and
// available rounded down, so the gap the message shows is never smaller than the real one.
wxString MemoryReason(const wxString& path, const wxString& size, std::uint64_t needed,
                      std::uint64_t available)
{
    // Scaling down helps only where a smaller picture would fit in what is free.
    const wxString advice = available > LeastDecodeBytes
                                ? wxT("Close other programs, or scale it down in an image editor and choose "
                                      "it again.")
                                : wxT("Close other programs and choose it again.");
    // Advice example: with 3 MB free, which is not above LeastDecodeBytes (4 MB), only closing
    // programs is offered, because no scaled-down picture would decode in that little.
    return wxString::Format(wxT("The picture '%s' is too large for the memory available: %s need about "
                                "%llu MB to decode, and %s. %s"),
                            path, size, Megabytes(needed), FreeMemory(available), advice);
}

// Used both for a header check that passed its budget and for a decode that did, since they share
// one budget.
wxString OverBudgetReason(const wxString& path)
{
    return wxString::Format(
        wxT("The picture '%s' cannot be read: decoding it takes far more work or memory "
            "than a picture of its size on the label needs. Save it again smaller, as PNG "
            "or as an ordinary JPEG, in an image editor and choose it again."),
        path);
}

wxString TooLittleDataReason(const wxString& path, const PictureHeader& header)
{
    // Names the size the header read, so the header must have been read up to the frame for the
    // numbers to be filled in.
    return wxString::Format(wxT("The picture '%s' is an arithmetic-coded JPEG of %llu x %llu pixels with too "
                                "little data to be read here. Save it again as PNG or as an ordinary JPEG "
                                "in an image editor and choose it again."),
                            path, static_cast<unsigned long long>(header.width),
                            static_cast<unsigned long long>(header.height));
}

// Whether a refusal by IsPictureRefused can pass without the file changing: no permission to read it, or
// too little free memory for a picture within the pixel bounds.
PictureRefusal RefusalCause(ImageHeader read, const PictureHeader& header)
{
    // A Read that is refused while within MaxPicturePixels and the side limit can only have been
    // refused for memory, so it may pass; a Read over either bound is Content. Called only for a
    // refusal, so Unopened, which is never refused, does not reach here.
    const bool passing =
        read == ImageHeader::NoPermission || read == ImageHeader::ReadFailed ||
        (read == ImageHeader::Read && header.pixels <= MaxPicturePixels && !IsBeyondSideLimit(header));
    return passing ? PictureRefusal::Passing : PictureRefusal::Content;
}

// Lets every caller pass a null cause without checking it first.
void Tell(PictureRefusal* cause, PictureRefusal why)
{
    if (cause)
        *cause = why;
}
} // namespace

// Each refusing case only sets why and breaks to the shared tail, which writes the reason and
// returns true. Only Unopened, and a Read that fits every bound, return false early, leaving the
// reason untouched.
bool IsPictureRefused(ImageHeader read, const PictureHeader& header, const wxString& path,
                      std::uint64_t availableBytes, wxString* reason)
{
    wxString why;
    switch (read) {
    case ImageHeader::Unopened:
        return false;
    case ImageHeader::NotRegular:
        // wxDirExists separates a folder from the other kinds of non-regular file, so each gets
        // its own advice.
        why = wxString::Format(wxDirExists(path) ? wxT("'%s' is a folder, not a picture file. Choose a PNG, "
                                                       "JPEG or BMP file.")
                                                 : wxT("'%s' is not a regular file (it is a named pipe, a "
                                                       "device or a socket), and pictures are read only "
                                                       "from files. Choose a PNG, JPEG or BMP file."),
                               path);
        break;
    case ImageHeader::NoPermission:
        why = wxString::Format(wxT("The picture file '%s' cannot be read: you have no permission to read "
                                   "it. Allow reading it, or copy it to a folder of your own, and choose it "
                                   "again."),
                               path);
        break;
    case ImageHeader::NotOffered:
        why =
            wxString::Format(wxT("The file '%s' is not a PNG, JPEG or BMP picture, and pictures can only be "
                                 "one of these. Save it as PNG or JPEG in an image editor and choose it "
                                 "again."),
                             path);
        break;
    case ImageHeader::Unread:
        why =
            wxString::Format(wxT("The picture '%s' cannot be read: its PNG, JPEG or BMP header is damaged or "
                                 "cut short. Save it again as PNG or JPEG in an image editor and choose it "
                                 "again."),
                             path);
        break;
    case ImageHeader::ReadFailed:
        why = ReadFailedReason(path, header.readFailure);
        break;
    case ImageHeader::Unsupported:
        why = UnsupportedReason(path, header.type, header.unsupported);
        break;
    case ImageHeader::CutShort:
        why = CutShortReason(path);
        break;
    case ImageHeader::Damaged:
        // A header found Damaged gets the same message as a decode that was, naming the format
        // from header.type.
        why = DecodeFailureReason(DecodeOutcome::Damaged, header, path);
        break;
    case ImageHeader::OverBudget:
        why = OverBudgetReason(path);
        break;
    case ImageHeader::TooLittleData:
        why = TooLittleDataReason(path, header);
        break;
    case ImageHeader::Read: {
        // Copied into unsigned long long for the %llu conversions below.
        const unsigned long long width = header.width, height = header.height;
        // The checks run in a fixed order (total pixels, then the side limit, then memory), so an
        // oversized picture is named for its size and not for the memory it would need.
        if (header.pixels > MaxPicturePixels) {
            why = wxString::Format(
                wxT("The picture '%s' is too large: %llu x %llu pixels, more than %llu million "
                    "in all. Scale it down in an image editor and choose it again."),
                path, width, height, static_cast<unsigned long long>(MaxPicturePixels / 1000000));
            break;
        }
        if (IsBeyondSideLimit(header)) {
            why =
                wxString::Format(wxT("The picture '%s' is too large: %llu x %llu pixels, more than %llu on a "
                                     "side. Scale it down in an image editor and choose it again."),
                                 path, width, height, static_cast<unsigned long long>(header.sideLimit));
            break;
        }
        // An availableBytes of 0 means "ask the system". If the system also reports 0, the memory
        // is unknown and the picture is not refused for it.
        const std::uint64_t available = availableBytes > 0 ? availableBytes : AvailablePhysicalMemory();
        if (available == 0 || header.decodeBytes <= available)
            return false;
        why = MemoryReason(path, wxString::Format(wxT("%llu x %llu pixels"), width, height),
                           header.decodeBytes, available);
        break;
    }
    }
    if (reason)
        *reason = why;
    return true;
}

// Reads the header by path and hands it to IsPictureRefused. The type and size are filled in only
// when the header was Read and not refused; the cause is set on every call.
bool IsPictureTooLarge(const wxString& path, wxString* reason, std::uint64_t availableBytes,
                       wxBitmapType* type, PictureRefusal* cause, const wxSize& fitWithin, wxSize* size)
{
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(path, &header, fitWithin);
    const bool refused = IsPictureRefused(read, header, path, availableBytes, reason);
    if (type)
        *type = refused || read != ImageHeader::Read ? wxBITMAP_TYPE_INVALID : header.type;
    Tell(cause, refused ? RefusalCause(read, header) : PictureRefusal::None);
    if (size && !refused && read == ImageHeader::Read)
        *size = wxSize(int(header.width), int(header.height));
    return refused;
}

bool DecodePicture(wxInputStream& stream, wxBitmapType type, wxImage* image, std::uint64_t availableBytes,
                   const wxSize& fitWithin, wxString* reason, const wxString& path, PictureRefusal* cause,
                   DecodeBudget* givenBudget)
{
    // The placed budget is always built, but it is used only when none is given. The header check
    // and the decode draw on the same reference, so what the check spent counts against the
    // decode.
    DecodeBudget placedBudget = PlacedDecodeBudget(fitWithin);
    DecodeBudget& budget = givenBudget ? *givenBudget : placedBudget;
    wxString why;
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(stream, &header, fitWithin, budget);
    const bool refused = IsPictureRefused(read, header, path, availableBytes, &why);
    // The decoders read from the stream's start, so a stream that cannot seek back to 0 fails here
    // too. For Unopened or a failed seek, nothing was refused: why stays empty and the cause is
    // Content.
    if (refused || read != ImageHeader::Read || stream.SeekI(0) != 0) {
        if (reason)
            *reason = why;
        Tell(cause, refused ? RefusalCause(read, header) : PictureRefusal::Content);
        return false;
    }
    // The check just made is of the same stream the decoder will read, so a mismatch means the
    // contents changed after the caller's own check; the cause is Passing because choosing the
    // file again checks it afresh.
    if (header.type != type) { // the file was replaced since it was checked: the next check sees it anew
        if (reason)
            *reason =
                wxString::Format(wxT("The picture file '%s' was replaced while it was being read, and is "
                                     "now a %s file. Choose it again."),
                                 path, FormatName(header.type));
        Tell(cause, PictureRefusal::Passing);
        return false;
    }
    // Only the JPEG decoder is given the memory free; the PNG and BMP decoders get only the fit
    // and the budget.
    const std::uint64_t available = availableBytes > 0 ? availableBytes : AvailablePhysicalMemory();
    const DecodeOutcome outcome = type == wxBITMAP_TYPE_PNG ? DecodePng(stream, fitWithin, budget, image)
                                  : type == wxBITMAP_TYPE_JPEG
                                      ? DecodeJpeg(stream, fitWithin, available, budget, image)
                                      : DecodeBmp(stream, fitWithin, budget, image);
    // A read that failed ended the data early, whatever the decoder made of it
    if (const int failure = ReadFailure(stream)) {
        if (reason)
            *reason = ReadFailedReason(path, failure);
        Tell(cause, PictureRefusal::Passing);
        return false;
    }
    // A read failure was handled above, so any outcome left that is not Decoded comes from the
    // data itself, and is described with the header read from this same stream.
    if (outcome != DecodeOutcome::Decoded && reason)
        *reason = DecodeFailureReason(outcome, header, path);
    // Only OutOfMemory can pass without the file changing; every other failure is held against the
    // file's contents.
    Tell(cause, outcome == DecodeOutcome::Decoded       ? PictureRefusal::None
                : outcome == DecodeOutcome::OutOfMemory ? PictureRefusal::Passing
                                                        : PictureRefusal::Content);
    // Decoded alone is not enough: the image must also be valid.
    return outcome == DecodeOutcome::Decoded && image->IsOk();
}

// The stream opened here is owned by the unique_ptr, freed on every return, and used for both the
// check and the decode.
bool LoadPictureFile(const wxString& path, wxBitmapType type, wxImage* image, std::uint64_t availableBytes,
                     const wxSize& fitWithin, wxString* reason, PictureRefusal* cause, DecodeBudget* budget)
{
    ImageHeader problem;
    PictureHeader header;
    // A failure to open leaves its errno in header.readFailure, which is where IsPictureRefused
    // reads it from for ReadFailed.
    const std::unique_ptr<wxInputStream> stream = OpenPictureFile(path, &problem, &header.readFailure);
    if (!stream) {
        wxString why;
        // Only Unopened is not refused, and it gets the "does not exist" message.
        if (!IsPictureRefused(problem, header, path, availableBytes, &why))
            why = wxString::Format(wxT("The picture file '%s' does not exist."), path);
        if (reason)
            *reason = why;
        // A file gone may come back, under the same stamp it had
        Tell(cause, problem == ImageHeader::NotRegular ? PictureRefusal::Content : PictureRefusal::Passing);
        return false;
    }
    return DecodePicture(*stream, type, image, availableBytes, fitWithin, reason, path, cause, budget);
}

// Damaged, and any outcome the switch does not return for, falls through to the message naming the
// format.
wxString DecodeFailureReason(DecodeOutcome outcome, const PictureHeader& header, const wxString& path)
{
    switch (outcome) {
    case DecodeOutcome::Decoded:
        return wxString();
    case DecodeOutcome::CutShort:
        return CutShortReason(path);
    case DecodeOutcome::Unsupported:
        // A decode ending as Unsupported is always named an arithmetic-coded JPEG, whatever
        // header.type is.
        return UnsupportedReason(path, wxBITMAP_TYPE_JPEG, wxT("arithmetic-coded"));
    case DecodeOutcome::TooManyScans:
        return wxString::Format(wxT("The picture '%s' cannot be read: its progressive JPEG data has far more "
                                    "scans than any picture needs. Save it again as PNG or JPEG in an image "
                                    "editor and choose it again."),
                                path);
    case DecodeOutcome::OutOfMemory:
        return wxString::Format(wxT("The picture '%s' is too large for the memory available: decoding it "
                                    "needed more than is free. Close other programs and choose it again."),
                                path);
    case DecodeOutcome::OverBudget:
        return OverBudgetReason(path);
    case DecodeOutcome::TooLittleData:
        return TooLittleDataReason(path, header);
    case DecodeOutcome::Damaged:
        break;
    }
    return wxString::Format(wxT("The picture '%s' cannot be read: its %s data is damaged. Save it again as "
                                "PNG or JPEG in an image editor and choose it again."),
                            path, FormatName(header.type));
}
