#pragma once

#include <cstdint>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "objects/pictures/PictureDecoding.h"

class wxImage;
class wxInputStream;

// Pictures are PNG, JPEG or BMP, the formats the picture panel offers, told by their contents whatever the
// file's name says. Nothing else is ever given to a decoder: the toolkit's other image handlers crash on
// hostile files. The three are decoded by the program's own decoders over libpng and libjpeg, and its
// own BMP decoder.
//
// Pictures of more pixels are refused before they are decoded: a 108-megapixel phone photo loads, a page
// scanned at 2400 pixels per inch does not. Within the bound a picture also needs the memory to decode it
// (PictureHeader::decodeBytes).
constexpr std::uint64_t MaxPicturePixels = 250000000;

enum class ImageHeader {
    Read,          // a PNG, JPEG or BMP whose size and decoding needs are known
    NotOffered,    // not a PNG, JPEG or BMP by its contents
    Unread,        // a PNG, JPEG or BMP by its signature whose header is damaged or cut short: its decoder
                   // fails on it, or would have to guess
    Unsupported,   // a JPEG of a kind libjpeg does not decode (lossless, hierarchical, samples of other
                   // than 8 bits, a height given after the first scan (DNL), a count of components other
                   // than 1, 3 or 4), or a BMP of a kind BmpDecoder does not decode (pixels coded as a JPEG
                   // or PNG, OS/2's Huffman or RLE24 coding, alpha bit fields, 2 or 64 bits a pixel)
                   // (PictureHeader::unsupported names it)
    CutShort,      // a BMP whose pixel data ends before its picture does; a PNG that ends before IEND once
                   // its image data began
    Damaged,       // a BMP whose coded pixels go outside the picture; a whole PNG whose image data is too
                   // short to fill the rows it states, however well compressed
    OverBudget,    // the check alone passed the budget of the decode it is for (millions of chunks, runs
                   // or markers in the file)
    TooLittleData, // an arithmetic-coded JPEG smaller than a Huffman coding of its frame could be, whose
                   // decoding would cost more than so small a file may
    Unopened,      // the file does not exist or cannot be opened: there is nothing to check, and the
                   // loader fails on it
    NotRegular,    // a folder, named pipe, device or socket: never opened as a picture
    NoPermission,  // a file the user may not read
    ReadFailed,    // opening or reading the file failed for another cause (PictureHeader::readFailure): a
                   // loop of links, an error of the disk or share it is on
};

struct PictureHeader {
    wxBitmapType type = wxBITMAP_TYPE_INVALID; // PNG, JPEG or BMP once read
    std::uint64_t width = 0;                   // the size the decoder makes, 1 to 2^31
    std::uint64_t height = 0;
    std::uint64_t pixels = 0; // width x height
    // The size the decode asked for makes: width x height, or less when a fitWithin lets it reduce.
    std::uint64_t decodedWidth = 0;
    std::uint64_t decodedHeight = 0;
    // The most memory the decoder holds at once for the decode asked for, measured per format and depth:
    // the decoded image, and the decoder's own buffers (a progressive JPEG keeps every coefficient at the
    // file's own size, however much it is scaled; a PNG two rows at the file's width). Saturates at the
    // largest number rather than wrapping.
    std::uint64_t decodeBytes = 0;
    // The most pixels a side its decoder takes (libjpeg's 65500, libpng's limit MaxPngSide); 0: no limit
    // beyond the width and height the header reads.
    std::uint64_t sideLimit = 0;
    // When Unsupported, the kind of JPEG ("lossless", "hierarchical", "12-bit", "DNL", "2-component") or
    // what the BMP is with ("a JPEG inside", "alpha bit fields"...); type is then JPEG or BMP.
    wxString unsupported;
    // When ReadFailed, the errno of the failure.
    int readFailure = 0;
};

// Reads the format, size and decoding needs of the picture in a seekable stream, from its start, exactly as
// its decoder will read them (a JPEG's stray bytes before a marker are skipped and its first frame header
// is the size; a PNG's first IHDR; a BMP's info header, a negative height being a picture stored top
// down), without decoding pixels. A BMP's pixel data is checked to reach its last row. The decoding
// needs are those of a decode reduced toward fitWithin when one of positive width and height is given
// (LoadPictureFile). A picture file's stream whose read fails is ReadFailed, whatever the bytes read
// before it were. The check reads and walks the file within the budget of its decode, given or fixed by
// the fit (PlacedDecodeBudget), and is OverBudget where it would pass it. A JPEG's scans are left to its
// decoder, which counts them as it reads them. The stream's position is left anywhere.
ImageHeader ReadPictureHeader(wxInputStream& stream, PictureHeader* header,
                              const wxSize& fitWithin = wxSize());
ImageHeader ReadPictureHeader(wxInputStream& stream, PictureHeader* header, const wxSize& fitWithin,
                              DecodeBudget& budget);
// ReadPictureHeader for the file, which is opened only when it is a regular file the user may read.
ImageHeader ReadPictureHeader(const wxString& path, PictureHeader* header,
                              const wxSize& fitWithin = wxSize());

// True when a picture with this header must not be decoded: not PNG, JPEG or BMP, a damaged or
// unsupported header, data cut short, an arithmetic-coded JPEG of too little data for its work, not a
// regular file, no permission to read it, more than MaxPicturePixels or more pixels a side than its
// decoder takes (PictureHeader::sideLimit), or more than the memory can decode (availableBytes, or what the
// system reports when 0), or a file that could not be read (a loop of links, an error of the disk). The
// reason then names the file, the cause and what to do. A file that does not exist is not refused: the loader
// fails on it.
bool IsPictureRefused(ImageHeader read, const PictureHeader& header, const wxString& path,
                      std::uint64_t availableBytes, wxString* reason);

// Why a picture file was refused. A refusal from the file's contents holds for as long as the file is
// unchanged; one for a cause outside the file (too little free memory now, no permission to read it)
// can pass without the file changing, so it is checked again when the file is chosen again.
enum class PictureRefusal {
    None,    // not refused
    Content, // the file's contents: its format, header or size
    Passing, // free memory or the file's permissions
};

// IsPictureRefused for the file, decoded toward fitWithin when one is given (the memory it needs then is
// that of the reduced decode). The type, when given, receives the format to decode it as (PNG, JPEG or
// BMP), or wxBITMAP_TYPE_INVALID when it must not be decoded or cannot be opened; the cause, when given,
// says why it was refused; the size, when given, receives the file's own size in pixels when it is to be
// decoded.
bool IsPictureTooLarge(const wxString& path, wxString* reason, std::uint64_t availableBytes = 0,
                       wxBitmapType* type = nullptr, PictureRefusal* cause = nullptr,
                       const wxSize& fitWithin = wxSize(), wxSize* size = nullptr);

// Decodes the picture in the stream as the type, with that type's decoder alone (objects/pictures/PngDecoder,
// JpegDecoder, BmpDecoder), after checking its header again from the same stream: false without decoding
// when it is refused (IsPictureRefused) or not of that type (a file replaced since it was checked, which
// the reason names so, with what it now is), and when the decoder fails or the data ends before the
// picture does. A fitWithin of positive width and height lets the decoding reduce the picture to any size
// no smaller than fitWithin in either direction (never larger than the file's own size; each side by its
// own factor, a JPEG's after libjpeg scaled both alike): the image then has that reduced size,
// PictureHeader::decodedWidth x decodedHeight. The check and the decode keep within one budget, the one
// given or else the one the fit fixes (PlacedDecodeBudget), and fail as OverBudget where they would pass
// it; what they spent stays in a budget given. The reason, when given, then says why, naming the picture
// by the path; the cause, when given, says whether that can pass without the file changing (the decoder
// ran out of the memory free, as IsPictureTooLarge's memory refusal; a read of the file failed; the file
// was replaced) or holds for its contents (cut short, damaged, too many scans, a kind not supported, over
// its budget); None when it decoded.
bool DecodePicture(wxInputStream& stream, wxBitmapType type, wxImage* image, std::uint64_t availableBytes = 0,
                   const wxSize& fitWithin = wxSize(), wxString* reason = nullptr,
                   const wxString& path = wxString(), PictureRefusal* cause = nullptr,
                   DecodeBudget* budget = nullptr);
// DecodePicture for the file, opened once for the check and the decoding, so that the file checked is the
// file decoded even when it is replaced meanwhile. A file that cannot be opened now (no permission, or no
// longer there) fails with a cause that passes; one that is no regular file with one of its contents.
bool LoadPictureFile(const wxString& path, wxBitmapType type, wxImage* image,
                     std::uint64_t availableBytes = 0, const wxSize& fitWithin = wxSize(),
                     wxString* reason = nullptr, PictureRefusal* cause = nullptr,
                     DecodeBudget* budget = nullptr);

// Why the decode of the picture whose header was read ended as it did (empty when it decoded), naming it
// by the path: also for the work on what was decoded (its reduction to the kept size), whose budget is
// the decode's.
wxString DecodeFailureReason(DecodeOutcome outcome, const PictureHeader& header, const wxString& path);
