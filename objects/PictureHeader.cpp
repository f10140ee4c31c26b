#include "objects/PictureHeader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "platform/AvailableMemory.h"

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

std::uint64_t Megabytes(std::uint64_t bytes)
{
    return bytes / (1 << 20) + (bytes % (1 << 20) != 0);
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

// What every decode holds besides what grows with the picture: the decoder's state and tables, the
// toolkit's image and stream objects, the decoder's code as it is paged in. Measured peaks of 36-megapixel
// decodes stay within 1 MB of the estimates below without it (progressive JPEG sampled 4:4:4: 311 MB, of
// which 206 MB coefficients; 16-bit RGBA PNG: 277 MB; 24-bit BMP: 104 MB).
constexpr std::uint64_t DecoderBaseBytes = std::uint64_t{4} << 20;

// Reads a stream forward from its start through a buffer of its own, so that walking a file's segments
// or skipping stray bytes costs no call into the stream per byte.
class ForwardReader
{
  public:
    explicit ForwardReader(wxInputStream& stream) : m_stream(stream), m_ok(stream.SeekI(0) == 0) {}

    // The next bytes; false at the end of the stream.
    bool Next(unsigned char* into, size_t bytes)
    {
        while (bytes > 0) {
            if (m_at == m_end && !Fill())
                return false;
            const size_t piece = std::min(bytes, m_end - m_at);
            std::memcpy(into, m_buffer + m_at, piece);
            m_at += piece;
            into += piece;
            bytes -= piece;
        }
        return true;
    }
    bool Byte(unsigned char* into) { return Next(into, 1); }
    // Moves on by the count of bytes; a move past the end shows at the next read.
    bool Skip(std::uint64_t bytes)
    {
        if (bytes <= m_end - m_at) {
            m_at += static_cast<size_t>(bytes);
            return true;
        }
        const std::uint64_t target = Plus(m_start + m_at, bytes);
        if (!m_ok || target > static_cast<std::uint64_t>(std::numeric_limits<wxFileOffset>::max()) ||
            m_stream.SeekI(static_cast<wxFileOffset>(target)) == wxInvalidOffset)
            return false;
        m_start = target;
        m_at = m_end = 0;
        return true;
    }

  private:
    bool Fill()
    {
        if (!m_ok)
            return false;
        m_start += m_end;
        m_at = 0;
        m_end = m_stream.Read(m_buffer, sizeof m_buffer).LastRead();
        return m_end > 0;
    }

    wxInputStream& m_stream;
    bool m_ok;
    unsigned char m_buffer[16384];
    std::uint64_t m_start = 0; // the stream position of m_buffer[0]
    size_t m_at = 0;
    size_t m_end = 0;
};

void SetSize(std::uint64_t width, std::uint64_t height, PictureHeader* header)
{
    header->width = width;
    header->height = height;
    header->pixels = Times(width, height);
}

// The toolkit's decoder always makes 3 bytes of red, green and blue a pixel.
std::uint64_t ImageBytes(const PictureHeader& header)
{
    return Times(header.pixels, 3);
}

// PNG, as libpng reads it for the toolkit: the signature, then chunks up to IEND. The size is the first
// IHDR's; unknown chunks before it are skipped. The decoder keeps the image and a row pointer a line, and
// for a picture with an alpha channel or a transparent colour (tRNS before the image data) also reads
// every row at 4 bytes a pixel into a second buffer and adds an alpha plane: 8 bytes a pixel in all,
// whatever the depth (16-bit samples are reduced a row at a time). Texts and colour profiles are kept
// until the decode ends: compressed ones (zTXt, iTXt, iCCP) expand to at most libpng's chunk limit of
// 8,000,000 bytes each, for at most its 1000 cached chunks. A file cut short before IEND is refused:
// the toolkit's stream reader then hands libpng stale bytes.
ImageHeader ReadPng(ForwardReader& in, PictureHeader* header)
{
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    constexpr std::uint64_t ChunkLimit = 8000000;
    constexpr std::uint64_t CachedChunks = 1000;
    unsigned char b[13];
    if (!in.Next(b, 8) || !std::equal(Signature, Signature + 8, b))
        return ImageHeader::Unread;
    bool sawHeader = false, sawData = false, transparency = false;
    int colourType = 0;
    std::uint64_t compressedTexts = 0, keptTextBytes = 0;
    for (;;) {
        unsigned char chunk[8];
        if (!in.Next(chunk, 8))
            return ImageHeader::Unread;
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
            colourType = b[9];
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
        } else if (named("tRNS"))
            transparency = transparency || !sawData;
        else if (named("zTXt") || named("iTXt") || named("iCCP"))
            ++compressedTexts;
        else if (named("tEXt") || named("sPLT") || named("eXIf"))
            keptTextBytes = Plus(keptTextBytes, length);
        if (!in.Skip(std::uint64_t{length} + 4))
            return ImageHeader::Unread;
    }
    if (!sawHeader || !sawData)
        return ImageHeader::Unread;
    header->type = wxBITMAP_TYPE_PNG;
    const bool alpha = (colourType & 4) != 0 || transparency;
    std::uint64_t bytes = Plus(ImageBytes(*header), Times(header->height, sizeof(void*)));
    if (alpha)
        bytes = Plus(bytes, Times(header->pixels, 5));
    // libpng's current and previous rows, at most 8 bytes a pixel
    bytes = Plus(bytes, Times(header->width, 16));
    // The texts, and the buffer the last compressed one was expanded in
    const std::uint64_t expanded = std::min(compressedTexts, CachedChunks);
    bytes = Plus(bytes, Times(Plus(expanded, expanded > 0), ChunkLimit));
    bytes = Plus(bytes, Times(keptTextBytes, 2));
    header->decodeBytes = Plus(bytes, DecoderBaseBytes);
    return ImageHeader::Read;
}

// The next marker as libjpeg finds it: bytes other than 0xFF before it are skipped, a run of 0xFF is one,
// and 0xFF 0x00 is no marker. -1 at the end of the file.
int NextJpegMarker(ForwardReader& in)
{
    unsigned char c;
    for (;;) {
        do {
            if (!in.Byte(&c))
                return -1;
        } while (c != 0xFF);
        do {
            if (!in.Byte(&c))
                return -1;
        } while (c == 0xFF);
        if (c != 0)
            return c;
    }
}

struct JpegComponent {
    int horizontal = 1; // sampling factors, 1 to 4
    int vertical = 1;
};

// The memory libjpeg and the toolkit hold for a JPEG: the image at 3 bytes a pixel; for a progressive
// file, or one whose first scan leaves components out, every component's coefficients (128 bytes a
// block of 8 x 8 samples, padded to whole sampling units), which a progressive photo sampled 4:4:4 holds
// at 6 bytes a pixel; and rows of samples a few sampling units high.
std::uint64_t JpegDecodeBytes(const PictureHeader& header, const JpegComponent* components, int count,
                              bool multipleScans)
{
    int maxH = 1, maxV = 1;
    for (int k = 0; k < count; ++k) {
        maxH = std::max(maxH, components[k].horizontal);
        maxV = std::max(maxV, components[k].vertical);
    }
    std::uint64_t bytes = ImageBytes(header);
    for (int k = 0; k < count; ++k) {
        const JpegComponent& c = components[k];
        const std::uint64_t blocksWide =
            RoundUp((header.width * c.horizontal + 8 * maxH - 1) / (8 * maxH), c.horizontal);
        const std::uint64_t blocksHigh =
            RoundUp((header.height * c.vertical + 8 * maxV - 1) / (8 * maxV), c.vertical);
        if (multipleScans)
            bytes = Plus(bytes, Times(Times(blocksWide, blocksHigh), 128));
        // The main buffer of ten block rows with context, and the upsampler's rows
        bytes = Plus(bytes, Times(blocksWide * 8, 10 * 8 * c.vertical));
        bytes = Plus(bytes, Times(RoundUp(header.width, 8 * maxH), maxV));
    }
    // The output row and the toolkit's row copy, at 4 bytes a pixel for CMYK
    bytes = Plus(bytes, Times(header.width, 8));
    return Plus(bytes, DecoderBaseBytes);
}

// JPEG, as libjpeg reads it for the toolkit: SOI, then markers up to the first scan (SOS). Stray bytes
// before a marker are skipped, as libjpeg does; the size is the first frame header's (a second one before
// the scan is an error to libjpeg). Segments are skipped by their lengths as libjpeg skips them. The
// kinds of frame libjpeg does not decode (lossless, hierarchical), a second SOI, the end of the image
// before a scan, and reserved markers are refused, as libjpeg fails on them.
ImageHeader ReadJpeg(ForwardReader& in, PictureHeader* header)
{
    constexpr int MaxComponents = 10;        // libjpeg's MAX_COMPONENTS
    constexpr std::uint32_t MaxSide = 65500; // libjpeg's JPEG_MAX_DIMENSION
    unsigned char b[8];
    if (!in.Next(b, 2) || b[0] != 0xFF || b[1] != 0xD8)
        return ImageHeader::Unread;
    bool sawFrame = false, progressive = false;
    JpegComponent components[MaxComponents];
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
            if (height == 0 || width == 0 || count == 0 ||
                length != 8 + 3 * static_cast<std::uint32_t>(count) || count > MaxComponents ||
                precision != 8 || width > MaxSide || height > MaxSide)
                return ImageHeader::Unread;
            for (int k = 0; k < count; ++k) {
                if (!in.Next(b, 3))
                    return ImageHeader::Unread;
                components[k].horizontal = b[1] >> 4;
                components[k].vertical = b[1] & 15;
                if (components[k].horizontal < 1 || components[k].horizontal > 4 ||
                    components[k].vertical < 1 || components[k].vertical > 4)
                    return ImageHeader::Unread;
            }
            SetSize(width, height, header);
            progressive = marker == 0xC2 || marker == 0xCA;
            sawFrame = true;
            break;
        }
        case 0xDA: { // the first scan: what libjpeg reads of the header ends here
            if (!sawFrame || !in.Next(b, 3))
                return ImageHeader::Unread;
            const int inScan = b[2];
            if (BigEndian(b, 2) != 6 + 2 * static_cast<std::uint32_t>(inScan) || inScan < 1 || inScan > 4)
                return ImageHeader::Unread;
            header->type = wxBITMAP_TYPE_JPEG;
            header->decodeBytes = JpegDecodeBytes(*header, components, count, progressive || inScan < count);
            return ImageHeader::Read;
        }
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

// BMP, as the toolkit reads it: "BM", the file header, then an info header: the old 12-byte form with
// 16-bit signed sizes, any other with 32-bit signed ones, whatever size it states. A negative height is a
// picture stored top down. The toolkit takes widths of 1 to 32767 and heights of up to 32767 stored
// bottom up, and of any size top down; 1, 4, 8, 16, 24 or 32 bits a pixel. It decodes into the image,
// with an alpha plane at 32 bits a pixel.
ImageHeader ReadBmp(ForwardReader& in, PictureHeader* header)
{
    unsigned char b[30];
    if (!in.Next(b, 18) || b[0] != 'B' || b[1] != 'M')
        return ImageHeader::Unread;
    std::int64_t width, height;
    unsigned bitsPerPixel;
    if (LittleEndian(b + 14, 4) == 12) {
        if (!in.Next(b + 18, 8))
            return ImageHeader::Unread;
        width = static_cast<std::int16_t>(LittleEndian(b + 18, 2));
        height = static_cast<std::int16_t>(LittleEndian(b + 20, 2));
        bitsPerPixel = LittleEndian(b + 24, 2);
    } else {
        if (!in.Next(b + 18, 12))
            return ImageHeader::Unread;
        width = static_cast<std::int32_t>(LittleEndian(b + 18, 4));
        height = static_cast<std::int32_t>(LittleEndian(b + 22, 4));
        bitsPerPixel = LittleEndian(b + 28, 2);
    }
    static const unsigned Depths[] = {1, 4, 8, 16, 24, 32};
    if (width < 1 || width > 32767 || height == 0 || height > 32767 ||
        std::find(std::begin(Depths), std::end(Depths), bitsPerPixel) == std::end(Depths))
        return ImageHeader::Unread;
    SetSize(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height < 0 ? -height : height),
            header);
    header->type = wxBITMAP_TYPE_BMP;
    std::uint64_t bytes = ImageBytes(*header);
    if (bitsPerPixel == 32)
        bytes = Plus(bytes, header->pixels);
    header->decodeBytes = Plus(bytes, DecoderBaseBytes);
    return ImageHeader::Read;
}
} // namespace

ImageHeader ReadPictureHeader(wxInputStream& stream, PictureHeader* header)
{
    *header = PictureHeader();
    // The signatures the image handlers of the three formats look for
    unsigned char start[4] = {0, 0, 0, 0};
    if (stream.SeekI(0) == 0)
        stream.Read(start, sizeof start);
    ForwardReader in(stream);
    if (std::memcmp(start, "\x89PNG", 4) == 0)
        return ReadPng(in, header);
    if (start[0] == 0xFF && start[1] == 0xD8)
        return ReadJpeg(in, header);
    if (start[0] == 'B' && start[1] == 'M')
        return ReadBmp(in, header);
    return ImageHeader::NotOffered;
}

ImageHeader ReadPictureHeader(const wxString& path, PictureHeader* header)
{
    *header = PictureHeader();
    wxLogNull quiet; // a file that cannot be opened is the loader's to report
    wxFFileInputStream stream(path);
    if (!stream.IsOk())
        return ImageHeader::Unopened;
    return ReadPictureHeader(stream, header);
}

bool IsPictureRefused(ImageHeader read, const PictureHeader& header, const wxString& path,
                      std::uint64_t availableBytes, wxString* reason)
{
    wxString why;
    switch (read) {
    case ImageHeader::Unopened:
        return false;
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
    case ImageHeader::Read: {
        const unsigned long long width = header.width, height = header.height;
        if (header.pixels > MaxPicturePixels) {
            why = wxString::Format(
                wxT("The picture '%s' is too large: %llu x %llu pixels, more than %llu million "
                    "in all. Scale it down in an image editor and choose it again."),
                path, width, height, static_cast<unsigned long long>(MaxPicturePixels / 1000000));
            break;
        }
        const std::uint64_t available = availableBytes > 0 ? availableBytes : AvailablePhysicalMemory();
        if (available == 0 || header.decodeBytes <= available)
            return false;
        why = wxString::Format(
            wxT("The picture '%s' is too large for the memory available: %llu x %llu pixels "
                "need about %llu MB to decode, and %llu MB are free. Close other programs, or "
                "scale it down in an image editor and choose it again."),
            path, width, height, static_cast<unsigned long long>(Megabytes(header.decodeBytes)),
            static_cast<unsigned long long>(Megabytes(available)));
        break;
    }
    }
    if (reason)
        *reason = why;
    return true;
}

bool IsPictureTooLarge(const wxString& path, wxString* reason, std::uint64_t availableBytes,
                       wxBitmapType* type, PictureRefusal* cause)
{
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(path, &header);
    const bool refused = IsPictureRefused(read, header, path, availableBytes, reason);
    if (type)
        *type = refused || read != ImageHeader::Read ? wxBITMAP_TYPE_INVALID : header.type;
    if (cause) {
        const bool forMemory = refused && read == ImageHeader::Read && header.pixels <= MaxPicturePixels;
        *cause = !refused    ? PictureRefusal::None
                 : forMemory ? PictureRefusal::Passing
                             : PictureRefusal::Content;
    }
    return refused;
}

bool DecodePicture(wxInputStream& stream, wxBitmapType type, wxImage* image, std::uint64_t availableBytes)
{
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(stream, &header);
    if (read != ImageHeader::Read || header.type != type ||
        IsPictureRefused(read, header, wxString(), availableBytes, nullptr) || stream.SeekI(0) != 0)
        return false;
    // The decoders' own warnings are not the user's; a failure is reported by the caller.
    image->SetLoadFlags(image->GetLoadFlags() & ~wxImage::Load_Verbose);
    return image->LoadFile(stream, type) && image->IsOk();
}

bool LoadPictureFile(const wxString& path, wxBitmapType type, wxImage* image, std::uint64_t availableBytes,
                     const wxSize& fitWithin)
{
    wxLogNull quiet;
    wxFFileInputStream stream(path);
    if (!stream.IsOk() || !DecodePicture(stream, type, image, availableBytes))
        return false;
    if (fitWithin.x > 0 && fitWithin.y > 0) {
        // The smallest size of the picture's aspect that still covers fitWithin
        const double scale =
            std::max(double(fitWithin.x) / image->GetWidth(), double(fitWithin.y) / image->GetHeight());
        if (scale < 1.0)
            image->Rescale(std::max(1, int(std::ceil(image->GetWidth() * scale))),
                           std::max(1, int(std::ceil(image->GetHeight() * scale))), wxIMAGE_QUALITY_HIGH);
    }
    return true;
}
