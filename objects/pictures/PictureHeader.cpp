#include "objects/pictures/PictureHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <wx/stream.h>

#include "objects/pictures/JpegCoefficients.h"
#include "objects/pictures/PictureDecoding.h"
#include "objects/pictures/PictureFile.h"
#include "objects/pictures/PictureReader.h"

namespace
{
constexpr std::uint64_t Saturated = std::numeric_limits<std::uint64_t>::max();

// Sums and products of sizes saturate: a hostile header must not wrap to a small number.
std::uint64_t Plus(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t sum;
    return __builtin_add_overflow(a, b, &sum) ? Saturated : sum;
}

std::uint64_t Times(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t product;
    return __builtin_mul_overflow(a, b, &product) ? Saturated : product;
}

std::uint64_t RoundUp(std::uint64_t value, std::uint64_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

std::uint32_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int k = 0; k < bytes; ++k)
        value = value << 8 | p[k];
    return value;
}

std::uint32_t LittleEndian(const unsigned char* p, int bytes)
{
    std::uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | p[k];
    return value;
}

// The work of the walks over a file, in DecodeBudget's units, besides its reading (ReadUnits): each PNG
// chunk's header read and its data passed, each 0xFF that may start a JPEG marker, each code of a BMP's
// runs. Measured here, each is a few nanoseconds.
constexpr std::uint64_t ChunkWalkUnits = 16, MarkerWalkUnits = 2, RunCodeWalkUnits = 8;

// What every decode holds besides what grows with the picture: the decoder's state and tables, its
// input buffer, the image and stream objects, the decoder's code as it is paged in.
constexpr std::uint64_t DecoderBaseBytes = std::uint64_t{4} << 20;

void SetSize(std::uint64_t width, std::uint64_t height, PictureHeader* header)
{
    header->width = header->decodedWidth = width;
    header->height = header->decodedHeight = height;
    header->pixels = Times(width, height);
}

// The size a reduction by boxes of the factors makes.
void SetBoxed(BoxFactors factors, PictureHeader* header)
{
    header->decodedWidth = BoxedSide(header->decodedWidth, factors.x);
    header->decodedHeight = BoxedSide(header->decodedHeight, factors.y);
}

// A decoded picture is 3 bytes of red, green and blue a pixel, and one of alpha when it has one.
std::uint64_t ImageBytes(const PictureHeader& header, bool alpha)
{
    return Times(Times(header.decodedWidth, header.decodedHeight), alpha ? 4 : 3);
}

// What a reduction by boxes of the factors keeps besides the image: a row of sums, 4 bytes a channel,
// and a count a reduced column for each of a PNG's seven passes.
std::uint64_t BoxRowBytes(const PictureHeader& header, BoxFactors factors, int channels)
{
    if (factors.x == 1 && factors.y == 1)
        return 0;
    return Times(header.decodedWidth, 4 * channels + 4 * 7);
}

// The bytes a PNG's rows take once inflated, a filter byte and the samples of each, pass by pass when it
// is interlaced (Adam7).
std::uint64_t PngRowBytes(std::uint64_t width, std::uint64_t height, std::uint64_t bitsPerPixel,
                          bool interlaced)
{
    static const int PassX[7] = {0, 4, 0, 2, 0, 1, 0}, StepX[7] = {8, 8, 4, 4, 2, 2, 1};
    static const int PassY[7] = {0, 0, 4, 0, 2, 0, 1}, StepY[7] = {8, 8, 8, 4, 4, 2, 2};
    const auto rows = [bitsPerPixel](std::uint64_t wide, std::uint64_t high) {
        return wide == 0 ? 0 : Times(high, Plus(1, (Times(wide, bitsPerPixel) + 7) / 8));
    };
    if (!interlaced)
        return rows(width, height);
    std::uint64_t bytes = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const auto side = [](std::uint64_t all, int start, int step) {
            return all > std::uint64_t(start) ? (all - start + step - 1) / step : 0;
        };
        bytes =
            Plus(bytes, rows(side(width, PassX[pass], StepX[pass]), side(height, PassY[pass], StepY[pass])));
    }
    return bytes;
}

// The most a byte of zlib data inflates to: a match of 258 bytes costs at least two bits.
constexpr std::uint64_t MaxInflation = 1032;

// PNG, as libpng reads it: the signature, then chunks up to IEND. The size is the first IHDR's; unknown
// chunks before it are skipped. The decoder (PngDecoder) holds the image, with an alpha plane for a
// picture with an alpha channel or a transparent colour (tRNS before the image data), and libpng's current
// and previous rows at the file's width, at most 8 bytes a pixel each; reducing, the sums of a reduced
// row, an interlaced picture's passes one after another. Texts and profiles are never read. A file cut
// short before IEND is refused: as cut short once its image data began. A side beyond MaxPngSide is
// refused for its size; a whole file whose image data, inflated as far as zlib can, would still not fill
// the rows its header states is damaged, which the decoder would find only after inflating all of it.
ImageHeader ReadPng(PictureReader& in, const wxSize& fitWithin, PictureHeader* header)
{
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char b[13];
    if (!in.Next(b, 8) || !std::equal(Signature, Signature + 8, b))
        return ImageHeader::Unread;
    bool sawHeader = false, sawData = false, transparency = false, interlaced = false;
    int colourType = 0, bitDepth = 0;
    std::uint64_t dataBytes = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.Budget().Spend(ChunkWalkUnits))
            return ImageHeader::Unread;
        if (!in.Next(chunk, 8)) // the file ends before IEND: in or after the image data, it is cut short
            return sawData ? ImageHeader::CutShort : ImageHeader::Unread;
        const std::uint32_t length = BigEndian(chunk, 4);
        if (length > 0x7FFFFFFF) // libpng's limit of every PNG number
            return ImageHeader::Unread;
        const auto named = [&chunk](const char* name) { return std::memcmp(chunk + 4, name, 4) == 0; };
        if (named("IHDR")) {
            if (sawHeader || length != 13 || !in.Next(b, 13))
                return ImageHeader::Unread;
            const std::uint32_t width = BigEndian(b, 4), height = BigEndian(b + 4, 4);
            if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
                return ImageHeader::Unread;
            SetSize(width, height, header);
            bitDepth = b[8];
            colourType = b[9];
            interlaced = b[12] != 0;
            sawHeader = true;
            if (!in.Skip(4))
                return ImageHeader::Unread;
            continue;
        }
        if (named("IEND"))
            break;
        if (named("IDAT")) {
            if (!sawHeader)
                return ImageHeader::Unread;
            sawData = true;
            dataBytes = Plus(dataBytes, length);
        } else if (named("tRNS"))
            transparency = transparency || !sawData;
        if (!in.Skip(std::uint64_t{length} + 4))
            return sawData ? ImageHeader::CutShort : ImageHeader::Unread;
    }
    if (!sawHeader || !sawData)
        return ImageHeader::Unread;
    header->type = wxBITMAP_TYPE_PNG;
    header->sideLimit = MaxPngSide;
    if (header->width > MaxPngSide || header->height > MaxPngSide || header->pixels > MaxPicturePixels)
        return ImageHeader::Read; // refused for its size, which says more than its data being short
    static const int Channels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
    const int channels = colourType < 7 ? Channels[colourType] : 0;
    if (channels > 0 &&
        Times(dataBytes, MaxInflation) <
            PngRowBytes(header->width, header->height, std::uint64_t(channels) * bitDepth, interlaced))
        return ImageHeader::Damaged;
    const bool alpha = (colourType & 4) != 0 || transparency;
    const BoxFactors factors = BoxFactorsFor(header->width, header->height, fitWithin);
    SetBoxed(factors, header);
    std::uint64_t bytes = ImageBytes(*header, alpha);
    bytes = Plus(bytes, BoxRowBytes(*header, factors, alpha ? 4 : 3));
    bytes = Plus(bytes, Times(header->width, 16));
    header->decodeBytes = Plus(bytes, DecoderBaseBytes);
    return ImageHeader::Read;
}

// The next marker as libjpeg finds it: bytes other than 0xFF before it are skipped, a run of 0xFF is one,
// and 0xFF 0x00 is no marker. -1 at the end of the file.
int NextJpegMarker(PictureReader& in)
{
    unsigned char c;
    for (;;) {
        if (!in.SkipPast(0xFF) || !in.Budget().Spend(MarkerWalkUnits))
            return -1;
        do {
            if (!in.Byte(&c))
                return -1;
        } while (c == 0xFF);
        if (c != 0)
            return c;
    }
}

// Whether the first scan, from the reader's position after its header, is followed by a DNL marker (the
// number of lines of a frame that gave none), past the scan's data and its restart markers.
bool IsDnlNext(PictureReader& in)
{
    for (;;) {
        const int marker = NextJpegMarker(in);
        if (marker < 0xD0 || marker > 0xD7)
            return marker == 0xDC;
    }
}

constexpr int MaxJpegComponents = 10; // libjpeg's MAX_COMPONENTS

struct JpegComponent {
    int id = 0;
    int horizontal = 1; // sampling factors, 1 to 4
    int vertical = 1;
};

// Each component's blocks, as libjpeg counts them, into blocks; the sum of them.
std::uint64_t JpegBlocks(const JpegComponent* components, int count, const PictureHeader& header,
                         std::uint64_t* blocks)
{
    int maxH = 1, maxV = 1;
    for (int k = 0; k < count; ++k) {
        maxH = std::max(maxH, components[k].horizontal);
        maxV = std::max(maxV, components[k].vertical);
    }
    std::uint64_t allBlocks = 0;
    for (int k = 0; k < count; ++k) {
        blocks[k] = (header.width * components[k].horizontal + 8 * maxH - 1) / (8 * maxH) *
                    ((header.height * components[k].vertical + 8 * maxV - 1) / (8 * maxV));
        allBlocks = Plus(allBlocks, blocks[k]);
    }
    return allBlocks;
}

// The memory libjpeg and the decoder (JpegDecoder) hold for a JPEG: the image at 3 bytes a pixel at the
// size decoded; for a progressive file, or one whose first scan leaves components out, every component's
// coefficients at the file's size, whatever the scale (128 bytes a block of 8 x 8 samples, padded to
// whole sampling units), which a progressive photo sampled 4:4:4 holds at 6 bytes a pixel; rows of
// samples a few sampling units high, and the output rows, counted at the file's size; a reduction's sums.
std::uint64_t JpegDecodeBytes(const PictureHeader& header, const JpegComponent* components, int count,
                              bool progressive, bool multipleScans, int eighths, BoxFactors factors)
{
    int maxH = 1, maxV = 1;
    for (int k = 0; k < count; ++k) {
        maxH = std::max(maxH, components[k].horizontal);
        maxV = std::max(maxV, components[k].vertical);
    }
    // Scaled, at most the coefficients the inverse DCT reads and a map of the others (JpegCoefficients), and
    // whole blocks for the rows libjpeg works on: at most five sampling units high in a progressive file.
    bool compact = false;
    for (int k = 0; k < count; ++k)
        compact = compact || JpegComponentDctSize(eighths, maxH, maxV, components[k].horizontal,
                                                  components[k].vertical) < 8;
    std::uint64_t bytes = Plus(ImageBytes(header, false), BoxRowBytes(header, factors, 3));
    for (int k = 0; k < count; ++k) {
        const JpegComponent& c = components[k];
        const std::uint64_t blocksWide =
            RoundUp((header.width * c.horizontal + 8 * maxH - 1) / (8 * maxH), c.horizontal);
        const std::uint64_t blocksHigh =
            RoundUp((header.height * c.vertical + 8 * maxV - 1) / (8 * maxV), c.vertical);
        if (multipleScans && compact) {
            const int size = JpegComponentDctSize(eighths, maxH, maxV, c.horizontal, c.vertical);
            bytes = Plus(bytes, Times(Times(blocksWide, blocksHigh), JpegKeptBlockBytes(size)));
            bytes = Plus(bytes, Times(blocksWide, 128 * c.vertical * (progressive ? 5 : 1)));
        } else if (multipleScans)
            bytes = Plus(bytes, Times(Times(blocksWide, blocksHigh), 128));
        // The main buffer of ten block rows with context, and the upsampler's rows
        bytes = Plus(bytes, Times(blocksWide * 8, 10 * 8 * c.vertical));
        bytes = Plus(bytes, Times(RoundUp(header.width, 8 * maxH), maxV));
    }
    // The output row, at 4 bytes a pixel for CMYK, and its conversion to RGB
    bytes = Plus(bytes, Times(header.width, 8));
    return Plus(bytes, DecoderBaseBytes);
}

// JPEG, as libjpeg reads it: SOI, then markers up to the first scan (SOS). Stray bytes before a marker
// are skipped, as libjpeg does; the size is the first frame header's (a second one before the scan is an
// error to libjpeg). Segments are skipped by their lengths as libjpeg skips them. The kinds of frame
// libjpeg does not decode (lossless, hierarchical, samples of 12 or 16 bits, a height of 0 given after
// the first scan by a DNL marker, components other than 1, 3 or 4) are Unsupported, and a side beyond
// libjpeg's largest is refused for its size; a second SOI, the end of the image before a scan, and
// reserved markers are refused, as libjpeg fails on them. An arithmetic-coded file of too little data for
// its work is TooLittleData (IsTooLittleArithmeticData).
ImageHeader ReadJpeg(PictureReader& in, const wxSize& fitWithin, PictureHeader* header)
{
    constexpr std::uint32_t MaxSide = 65500; // libjpeg's JPEG_MAX_DIMENSION
    unsigned char b[8];
    if (!in.Next(b, 2) || b[0] != 0xFF || b[1] != 0xD8)
        return ImageHeader::Unread;
    bool sawFrame = false, progressive = false, arithmetic = false, linesLater = false;
    JpegComponent components[MaxJpegComponents];
    int count = 0;
    for (;;) {
        const int marker = NextJpegMarker(in);
        switch (marker) {
        case 0xC0: // baseline, extended, progressive; Huffman or arithmetic
        case 0xC1:
        case 0xC2:
        case 0xC9:
        case 0xCA: {
            if (sawFrame || !in.Next(b, 8))
                return ImageHeader::Unread;
            const std::uint32_t length = BigEndian(b, 2), precision = b[2];
            const std::uint32_t height = BigEndian(b + 3, 2), width = BigEndian(b + 5, 2);
            count = b[7];
            if (width == 0 || count == 0 || length != 8 + 3 * static_cast<std::uint32_t>(count) ||
                (precision != 8 && precision != 12 && precision != 16))
                return ImageHeader::Unread;
            if (precision != 8) {
                header->unsupported = wxString::Format(wxT("%u-bit"), precision);
                return ImageHeader::Unsupported;
            }
            // Grey, YCbCr or RGB, CMYK or YCCK: the colours the decoder makes RGB of
            if (count != 1 && count != 3 && count != 4) {
                header->unsupported = wxString::Format(wxT("%d-component"), count);
                return ImageHeader::Unsupported;
            }
            SetSize(width, height, header);
            header->sideLimit = MaxSide;
            if (width > MaxSide || height > MaxSide) { // refused for its size
                header->type = wxBITMAP_TYPE_JPEG;
                return ImageHeader::Read;
            }
            for (int k = 0; k < count; ++k) {
                if (!in.Next(b, 3))
                    return ImageHeader::Unread;
                components[k].id = b[0];
                components[k].horizontal = b[1] >> 4;
                components[k].vertical = b[1] & 15;
                if (components[k].horizontal < 1 || components[k].horizontal > 4 ||
                    components[k].vertical < 1 || components[k].vertical > 4)
                    return ImageHeader::Unread;
            }
            linesLater = height == 0;
            progressive = marker == 0xC2 || marker == 0xCA;
            arithmetic = marker == 0xC9 || marker == 0xCA;
            sawFrame = true;
            break;
        }
        case 0xDA: { // the first scan: what libjpeg reads of the header ends here
            if (!sawFrame || !in.Next(b, 3))
                return ImageHeader::Unread;
            const int inScan = b[2];
            if (BigEndian(b, 2) != 6 + 2 * static_cast<std::uint32_t>(inScan) || inScan < 1 || inScan > 4)
                return ImageHeader::Unread;
            if (linesLater) {
                if (!in.Skip(BigEndian(b, 2) - 3) || !IsDnlNext(in))
                    return ImageHeader::Unread;
                header->unsupported = wxT("DNL");
                return ImageHeader::Unsupported;
            }
            header->type = wxBITMAP_TYPE_JPEG;
            if (header->pixels > MaxPicturePixels) // refused for its size, which says more than its scans
                return ImageHeader::Read;
            const int eighths = JpegScaleEighths(header->width, header->height, fitWithin);
            header->decodedWidth = JpegScaledSide(header->width, eighths);
            header->decodedHeight = JpegScaledSide(header->height, eighths);
            const BoxFactors factors = BoxFactorsFor(header->decodedWidth, header->decodedHeight, fitWithin);
            SetBoxed(factors, header);
            header->decodeBytes = JpegDecodeBytes(*header, components, count, progressive,
                                                  progressive || inScan < count, eighths, factors);
            // The scans are walked by the decoder alone, which counts them as it reads them: here, the
            // work of the scans is at least a pass over every block.
            std::uint64_t blocks[MaxJpegComponents];
            const std::uint64_t allBlocks = JpegBlocks(components, count, *header, blocks);
            const wxFileOffset length = in.Length();
            return arithmetic &&
                           IsTooLittleArithmeticData(length == wxInvalidOffset ? 0 : std::uint64_t(length),
                                                     allBlocks, header->pixels, Times(allBlocks, 64))
                       ? ImageHeader::TooLittleData
                       : ImageHeader::Read;
        }
        case 0xC3: // lossless
        case 0xC7:
        case 0xCB:
        case 0xCF:
            header->unsupported = wxT("lossless");
            return ImageHeader::Unsupported;
        case 0xC5: // hierarchical: its frames, and the markers that come only with them
        case 0xC6:
        case 0xCD:
        case 0xCE:
        case 0xDE:
        case 0xDF:
            header->unsupported = wxT("hierarchical");
            return ImageHeader::Unsupported;
        case 0xC4: // tables, restart interval, application data, comments, number of lines
        case 0xCC:
        case 0xDB:
        case 0xDC:
        case 0xDD:
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE4:
        case 0xE5:
        case 0xE6:
        case 0xE7:
        case 0xE8:
        case 0xE9:
        case 0xEA:
        case 0xEB:
        case 0xEC:
        case 0xED:
        case 0xEE:
        case 0xEF:
        case 0xFE: {
            // The length counts its own two bytes; libjpeg skips nothing more for a shorter one.
            if (!in.Next(b, 2))
                return ImageHeader::Unread;
            const std::uint32_t length = BigEndian(b, 2);
            if (length > 2 && !in.Skip(length - 2))
                return ImageHeader::Unread;
            break;
        }
        case 0x01: // markers without a segment
        case 0xD0:
        case 0xD1:
        case 0xD2:
        case 0xD3:
        case 0xD4:
        case 0xD5:
        case 0xD6:
        case 0xD7:
            break;
        default: // the end of the file or of the image, a second SOI, frames libjpeg does not decode
            return ImageHeader::Unread;
        }
    }
}

// The run-length coded pixels of a BMP (RLE8 or RLE4) from the reader's position, walked as a decoder
// places them, bottom up: Read when they reach the picture's last row (moving there by ends of lines and
// deltas too), CutShort when the data or the file ends before, Damaged when a run goes outside the
// picture, as no encoder writes it (the toolkit's decoder wrote outside its image for it).
ImageHeader WalkRuns(PictureReader& in, std::uint64_t width, std::uint64_t rows, unsigned bitsPerPixel)
{
    std::uint64_t x = 0, row = 0;
    unsigned char code[2];
    for (;;) {
        if (!in.Budget().Spend(RunCodeWalkUnits))
            return ImageHeader::Unread;
        if (!in.Next(code, 2) || (code[0] == 0 && code[1] == 1)) // the end of the data or of the picture
            return row + 1 >= rows ? ImageHeader::Read : ImageHeader::CutShort;
        if (code[0] == 0 && code[1] == 0) { // the end of a line
            ++row;
            x = 0;
            continue;
        }
        if (code[0] == 0 && code[1] == 2) { // a move right and up
            if (!in.Next(code, 2))
                return row + 1 >= rows ? ImageHeader::Read : ImageHeader::CutShort;
            x += code[0];
            row += code[1];
            continue;
        }
        // A run of one colour, or that many pixels as they are, padded to whole 16-bit words
        const std::uint64_t pixels = code[0] > 0 ? code[0] : code[1];
        if (row >= rows || x + pixels > width)
            return ImageHeader::Damaged;
        x += pixels;
        if (code[0] == 0 && !in.Skip(RoundUp((pixels * bitsPerPixel + 7) / 8, 2)))
            return row + 1 >= rows ? ImageHeader::Read : ImageHeader::CutShort;
    }
}

// What a BMP of a kind BmpDecoder does not decode is with, by its compression and bits a pixel; null for
// the kinds it decodes, or a header that is merely damaged.
const wxChar* UnsupportedBmpKind(std::uint32_t compression, unsigned bitsPerPixel)
{
    switch (compression) {
    case 3: // bit fields, which have 16 or 32 bits a pixel; OS/2's one-dimensional Huffman coding has 1
        return bitsPerPixel == 1 ? wxT("Huffman-coded pixels") : nullptr;
    case 4: // a JPEG inside; OS/2's runs of 24-bit pixels
        return bitsPerPixel == 24 ? wxT("pixels coded in 24-bit runs (RLE24)") : wxT("a JPEG inside");
    case 5:
        return wxT("a PNG inside");
    case 6:
        return wxT("alpha bit fields");
    default:
        return bitsPerPixel == 2    ? wxT("2 bits a pixel")
               : bitsPerPixel == 64 ? wxT("64 bits a pixel")
                                    : nullptr;
    }
}

// BMP, as the toolkit reads it and BmpDecoder after it: "BM", the file header, then an info header: the
// old 12-byte form with 16-bit signed sizes, any other with 32-bit signed ones, whatever size it states.
// A negative height is a picture stored top down. Sides of 1 to 32767 pixels, stored either way (a larger
// one is refused for its size); 1, 4, 8,
// 16, 24 or 32 bits a pixel (the kinds UnsupportedBmpKind names are Unsupported, told apart from a damaged
// header). Its pixels must reach the last row: a file of a few bytes would otherwise decode into a picture of
// hundreds of megabytes. The decoder reduces the rows as they come: it holds the image at the size decoded,
// with an alpha plane at 32 bits a pixel, a row of the file's pixels, and reducing, the sums of a reduced
// row.
ImageHeader ReadBmp(PictureReader& in, const wxSize& fitWithin, PictureHeader* header)
{
    unsigned char b[34];
    if (!in.Next(b, 18) || b[0] != 'B' || b[1] != 'M')
        return ImageHeader::Unread;
    std::int64_t width, height;
    unsigned bitsPerPixel, compression = 0;
    std::uint64_t at; // the reader's position
    const std::uint32_t infoBytes = LittleEndian(b + 14, 4);
    if (infoBytes == 12) {
        if (!in.Next(b + 18, 8))
            return ImageHeader::Unread;
        width = static_cast<std::int16_t>(LittleEndian(b + 18, 2));
        height = static_cast<std::int16_t>(LittleEndian(b + 20, 2));
        bitsPerPixel = LittleEndian(b + 24, 2);
        at = 26;
    } else {
        if (!in.Next(b + 18, 12))
            return ImageHeader::Unread;
        width = static_cast<std::int32_t>(LittleEndian(b + 18, 4));
        height = static_cast<std::int32_t>(LittleEndian(b + 22, 4));
        bitsPerPixel = LittleEndian(b + 28, 2);
        at = 30;
        if (infoBytes >= 20) {
            if (!in.Next(b + 30, 4))
                return ImageHeader::Unread;
            compression = LittleEndian(b + 30, 4);
            at = 34;
        }
    }
    if (width < 1 || height == 0)
        return ImageHeader::Unread;
    constexpr std::int64_t MaxSide = 32767;
    if (width > MaxSide || height > MaxSide || -height > MaxSide) { // refused for its size
        SetSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height),
                header);
        header->type = wxBITMAP_TYPE_BMP;
        header->sideLimit = MaxSide;
        return ImageHeader::Read;
    }
    if (const wxChar* kind = UnsupportedBmpKind(compression, bitsPerPixel)) {
        header->type = wxBITMAP_TYPE_BMP;
        header->unsupported = kind;
        return ImageHeader::Unsupported;
    }
    static const unsigned Depths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(Depths), std::end(Depths), bitsPerPixel) == std::end(Depths))
        return ImageHeader::Unread;
    SetSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height),
            header);
    header->type = wxBITMAP_TYPE_BMP;
    const std::uint64_t pixelsAt = LittleEndian(b + 10, 4);
    // Refused for its size first, which says more than the pixels being too few
    const bool checked = header->pixels <= MaxPicturePixels;
    const bool uncompressed = compression == 0 || compression == 3; // bit fields too
    const bool runs = (compression == 1 && bitsPerPixel == 8) || (compression == 2 && bitsPerPixel == 4);
    if (checked && uncompressed && in.Length() != wxInvalidOffset) {
        const std::uint64_t rowBytes = (header->width * bitsPerPixel + 7) / 8;
        const std::uint64_t needed =
            Plus(pixelsAt, Plus(Times(RoundUp(rowBytes, 4), header->height - 1), rowBytes));
        if (needed > static_cast<std::uint64_t>(in.Length()))
            return ImageHeader::CutShort;
    } else if (checked && runs) {
        if (height < 0) // runs are coded bottom up only
            return ImageHeader::Damaged;
        // The runs start where the file header says, or after the palette where that is later.
        std::uint64_t colours = 0;
        if (infoBytes >= 36) {
            unsigned char rest[16];
            if (!in.Next(rest, sizeof rest))
                return ImageHeader::CutShort;
            at += sizeof rest;
            colours = LittleEndian(rest + 12, 4);
        }
        colours = colours > 0 ? colours : 1u << bitsPerPixel;
        if (colours > 256)
            return ImageHeader::Damaged;
        const std::uint64_t runsAt = std::max(pixelsAt, 14 + infoBytes + 4 * colours);
        const ImageHeader walked = in.Skip(runsAt - at)
                                       ? WalkRuns(in, header->width, header->height, bitsPerPixel)
                                       : ImageHeader::CutShort;
        if (walked != ImageHeader::Read)
            return walked;
    }
    const bool alpha = bitsPerPixel == 32;
    const BoxFactors factors = BoxFactorsFor(header->width, header->height, fitWithin);
    SetBoxed(factors, header);
    std::uint64_t bytes = ImageBytes(*header, alpha);
    bytes = Plus(bytes, BoxRowBytes(*header, factors, alpha ? 4 : 3));
    bytes = Plus(bytes, Times(header->width, 8));
    header->decodeBytes = Plus(bytes, DecoderBaseBytes);
    return ImageHeader::Read;
}
} // namespace

namespace
{
ImageHeader ReadFormat(wxInputStream& stream, PictureHeader* header, const wxSize& fitWithin,
                       DecodeBudget& budget)
{
    if (stream.SeekI(0) != 0)
        return ImageHeader::NotOffered;
    const auto in = std::make_unique<PictureReader>(stream, budget);
    // The signatures the image handlers of the three formats look for
    unsigned char start[4] = {0, 0, 0, 0};
    std::memcpy(start, in->Peek(), in->Available(sizeof start));
    if (std::memcmp(start, "\x89PNG", 4) == 0)
        return ReadPng(*in, fitWithin, header);
    if (start[0] == 0xFF && start[1] == 0xD8)
        return ReadJpeg(*in, fitWithin, header);
    if (start[0] == 'B' && start[1] == 'M')
        return ReadBmp(*in, fitWithin, header);
    return ImageHeader::NotOffered;
}
} // namespace

ImageHeader ReadPictureHeader(wxInputStream& stream, PictureHeader* header, const wxSize& fitWithin,
                              DecodeBudget& budget)
{
    *header = PictureHeader();
    const ImageHeader read = ReadFormat(stream, header, fitWithin, budget);
    // A read that failed ended the bytes early: what they seemed to be says nothing of the file.
    if (const int failure = ReadFailure(stream)) {
        *header = PictureHeader();
        header->readFailure = failure;
        return ImageHeader::ReadFailed;
    }
    return budget.IsSpent() ? ImageHeader::OverBudget : read;
}

ImageHeader ReadPictureHeader(wxInputStream& stream, PictureHeader* header, const wxSize& fitWithin)
{
    DecodeBudget budget = PlacedDecodeBudget(fitWithin);
    return ReadPictureHeader(stream, header, fitWithin, budget);
}

ImageHeader ReadPictureHeader(const wxString& path, PictureHeader* header, const wxSize& fitWithin)
{
    *header = PictureHeader();
    ImageHeader problem;
    const std::unique_ptr<wxInputStream> stream = OpenPictureFile(path, &problem, &header->readFailure);
    return stream ? ReadPictureHeader(*stream, header, fitWithin) : problem;
}
