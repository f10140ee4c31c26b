#include "objects/ImageFileDimensions.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "platform/AvailableMemory.h"

namespace
{
// Segments walked in search of a JPEG's frame header; real files have a handful before it.
constexpr int MaxJpegSegments = 1000;
// How far into an XPM file its values line is looked for; it follows a short declaration.
constexpr long long XpmHeadBytes = 65536;
// Chunks walked in search of an IFF picture's bitmap header, which comes first in real files.
constexpr int MaxIffChunks = 1000;

// Reads pieces of the file at given offsets; a piece beyond the end is not read.
class HeaderFile
{
  public:
    explicit HeaderFile(const wxString& path) : m_file(path, wxT("rb")) {}
    bool IsOpened() const { return m_file.IsOpened(); }
    bool Read(long long at, size_t bytes, unsigned char* into)
    {
        return at >= 0 && m_file.Seek(at) && m_file.Read(into, bytes) == bytes;
    }
    long long Length() const { return m_file.Length(); }

  private:
    wxFFile m_file;
};

std::uint64_t BigEndian(const unsigned char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int k = 0; k < bytes; ++k)
        value = value << 8 | p[k];
    return value;
}

std::uint64_t LittleEndian(const unsigned char* p, int bytes)
{
    std::uint64_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | p[k];
    return value;
}

bool Sized(long long width, long long height, ImageFileSize* size)
{
    size->width = width;
    size->height = height;
    size->pixels = width * height;
    return true;
}

// PNG: the signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
bool PngSizeAt(HeaderFile& file, long long at, ImageFileSize* size)
{
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char b[24];
    if (!file.Read(at, sizeof b, b) || !std::equal(Signature, Signature + 8, b) ||
        !std::equal(b + 12, b + 16, "IHDR"))
        return false;
    return Sized(BigEndian(b + 16, 4), BigEndian(b + 20, 4), size);
}

// BMP: "BM", then the info header; the old 12-byte form holds 16-bit sizes, the later ones 32-bit signed
// sizes (a negative height is a top-down picture).
bool BmpSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[26];
    if (!file.Read(0, sizeof b, b) || b[0] != 'B' || b[1] != 'M')
        return false;
    if (LittleEndian(b + 14, 4) == 12)
        return Sized(LittleEndian(b + 18, 2), LittleEndian(b + 20, 2), size);
    return Sized(std::llabs(static_cast<std::int32_t>(LittleEndian(b + 18, 4))),
                 std::llabs(static_cast<std::int32_t>(LittleEndian(b + 22, 4))), size);
}

// JPEG: the segments after the start marker, walked by their lengths up to the first frame header
// (SOF0 to SOF15 but DHT, JPG and DAC), which holds the height and then the width as 16-bit big-endian
// numbers. Metadata before it (thumbnails, colour profiles) is skipped, not read.
bool JpegSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[9];
    if (!file.Read(0, 2, b) || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    long long at = 2;
    for (int segments = 0; segments < MaxJpegSegments; ++segments) {
        if (!file.Read(at, 2, b) || b[0] != 0xFF)
            return false;
        const unsigned char marker = b[1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a segment
            at += 2;
            continue;
        }
        if (marker == 0xDA) // image data before any frame header
            return false;
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!file.Read(at + 2, frame ? 7 : 2, b + 2))
            return false;
        if (frame)
            return Sized(BigEndian(b + 7, 2), BigEndian(b + 5, 2), size);
        const long long length = BigEndian(b + 2, 2);
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}

// GIF: the logical screen, then blocks up to the trailer; each image descriptor gives a frame's size. The
// loader decodes every frame and widens the screen to the largest, so all of them count.
bool GifSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char screen[13];
    if (!file.Read(0, sizeof screen, screen) || !std::equal(screen, screen + 4, "GIF8"))
        return false;
    size->width = LittleEndian(screen + 6, 2);
    size->height = LittleEndian(screen + 8, 2);
    long long at = 13;
    if (screen[10] & 0x80) // the global colour table
        at += 3LL << ((screen[10] & 7) + 1);
    // Sub-blocks follow each descriptor and extension: a length byte, that many bytes, 0 at the end.
    auto skipSubBlocks = [&file](long long& position) {
        unsigned char length = 0;
        do {
            if (!file.Read(position, 1, &length))
                return false;
            position += 1 + length;
        } while (length != 0);
        return true;
    };
    long long frames = 0;
    bool more = true;
    while (more) {
        unsigned char kind = 0;
        // A file cut short after its frames is decoded as far as it goes.
        if (!file.Read(at, 1, &kind) || kind == 0x3B)
            break;
        if (kind == 0x21) { // extension: its label, then sub-blocks
            at += 2;
            more = skipSubBlocks(at);
        } else if (kind == 0x2C) { // image descriptor: position, size, flags, then the code size
            unsigned char d[9];
            if (!file.Read(at + 1, sizeof d, d))
                break;
            const long long w = LittleEndian(d + 4, 2), h = LittleEndian(d + 6, 2);
            size->width = std::max(size->width, w);
            size->height = std::max(size->height, h);
            frames += w * h;
            at += 10;
            if (d[8] & 0x80) // a local colour table
                at += 3LL << ((d[8] & 7) + 1);
            at += 1;
            more = skipSubBlocks(at);
        } else
            more = false;
    }
    size->pixels = std::max(size->width * size->height, frames);
    return true;
}

// TIFF, classic and BigTIFF: the first directory's ImageWidth (256) and ImageLength (257), each a SHORT,
// LONG or LONG8 held in the entry itself. The loader reads the first page.
bool TiffSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[16];
    if (!file.Read(0, 8, b))
        return false;
    const bool little = b[0] == 'I' && b[1] == 'I';
    if (!little && !(b[0] == 'M' && b[1] == 'M'))
        return false;
    auto number = [little](const unsigned char* p, int bytes) {
        return little ? LittleEndian(p, bytes) : BigEndian(p, bytes);
    };
    const std::uint64_t version = number(b + 2, 2);
    const bool big = version == 43;
    if (version != 42 && !big)
        return false;
    std::uint64_t directory = number(b + 4, 4);
    if (big) {
        if (!file.Read(8, 8, b + 8))
            return false;
        directory = number(b + 8, 8);
    }
    unsigned char countBytes[8];
    if (directory > static_cast<std::uint64_t>(file.Length()) ||
        !file.Read(static_cast<long long>(directory), big ? 8 : 2, countBytes))
        return false;
    const std::uint64_t entries = number(countBytes, big ? 8 : 2);
    const int entrySize = big ? 20 : 12;
    const int valueAt = big ? 12 : 8;
    long long width = -1, height = -1;
    for (std::uint64_t k = 0; k < entries && k < 65536 && (width < 0 || height < 0); ++k) {
        unsigned char e[20];
        if (!file.Read(static_cast<long long>(directory) + (big ? 8 : 2) +
                           static_cast<long long>(k) * entrySize,
                       entrySize, e))
            return false;
        const std::uint64_t tag = number(e, 2), type = number(e + 2, 2);
        if (tag != 256 && tag != 257)
            continue;
        long long value = -1;
        if (type == 3)
            value = static_cast<long long>(number(e + valueAt, 2));
        else if (type == 4)
            value = static_cast<long long>(number(e + valueAt, 4));
        else if (type == 16 && big)
            value = static_cast<long long>(std::min<std::uint64_t>(number(e + valueAt, 8), 1ULL << 40));
        else
            return false;
        (tag == 256 ? width : height) = value;
    }
    return width >= 0 && height >= 0 && Sized(width, height, size);
}

// PNM: "P", the kind's digit, then width and height as decimal numbers among blanks and # comments.
bool PnmSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char head[512];
    const long long available = std::min<long long>(sizeof head, file.Length());
    if (available < 3 || !file.Read(0, static_cast<size_t>(available), head) || head[0] != 'P' ||
        head[1] < '1' || head[1] > '6')
        return false;
    long long values[2] = {-1, -1};
    long long at = 2;
    for (long long& value : values) {
        while (at < available && (std::isspace(head[at]) || head[at] == '#')) {
            if (head[at] == '#')
                while (at < available && head[at] != '\n')
                    ++at;
            else
                ++at;
        }
        if (at >= available || !std::isdigit(head[at]))
            return false;
        value = 0;
        while (at < available && std::isdigit(head[at]) && value < (1LL << 40))
            value = value * 10 + (head[at++] - '0');
    }
    return Sized(values[0], values[1], size);
}

// TGA: no signature; width and height as 16-bit little-endian numbers at offsets 12 and 14.
bool TgaSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[18];
    return file.Read(0, sizeof b, b) && Sized(LittleEndian(b + 12, 2), LittleEndian(b + 14, 2), size);
}

// PCX: the window's corners (xmin, ymin, xmax, ymax) as 16-bit little-endian numbers from offset 4.
bool PcxSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[12];
    if (!file.Read(0, sizeof b, b) || b[0] != 0x0A)
        return false;
    const long long width = static_cast<long long>(LittleEndian(b + 8, 2)) - LittleEndian(b + 4, 2) + 1;
    const long long height = static_cast<long long>(LittleEndian(b + 10, 2)) - LittleEndian(b + 6, 2) + 1;
    return Sized(std::max(0LL, width), std::max(0LL, height), size);
}

// ICO and CUR: a directory of images, each a PNG or a bitmap whose info header counts the mask's rows in
// its height. The sizes in the directory itself stop at 256, so each image's own header is read.
bool IconSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[6];
    if (!file.Read(0, sizeof b, b) || LittleEndian(b, 2) != 0 ||
        (LittleEndian(b + 2, 2) != 1 && LittleEndian(b + 2, 2) != 2))
        return false;
    const long long count = LittleEndian(b + 4, 2);
    if (count == 0)
        return false;
    *size = ImageFileSize();
    for (long long k = 0; k < count; ++k) {
        unsigned char entry[16];
        if (!file.Read(6 + 16 * k, sizeof entry, entry))
            return false;
        const long long at = LittleEndian(entry + 12, 4);
        ImageFileSize image;
        if (!PngSizeAt(file, at, &image)) {
            unsigned char dib[12];
            if (!file.Read(at, sizeof dib, dib) || LittleEndian(dib, 4) < 12)
                return false;
            Sized(std::llabs(static_cast<std::int32_t>(LittleEndian(dib + 4, 4))),
                  std::llabs(static_cast<std::int32_t>(LittleEndian(dib + 8, 4))) / 2, &image);
        }
        if (image.pixels >= size->pixels)
            *size = image;
    }
    return true;
}

// IFF: "FORM", its length, the form's kind, then chunks (a name, a 32-bit big-endian length, the data
// padded to an even length) up to the bitmap header BMHD, which starts with width and height.
bool IffSize(HeaderFile& file, ImageFileSize* size)
{
    unsigned char b[8];
    if (!file.Read(0, 4, b) || !std::equal(b, b + 4, "FORM"))
        return false;
    long long at = 12;
    for (int chunks = 0; chunks < MaxIffChunks; ++chunks) {
        if (!file.Read(at, 8, b))
            return false;
        const long long length = BigEndian(b + 4, 4);
        if (std::equal(b, b + 4, "BMHD")) {
            unsigned char header[4];
            return file.Read(at + 8, 4, header) &&
                   Sized(BigEndian(header, 2), BigEndian(header + 2, 2), size);
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

// XPM: C source whose first string after the opening brace starts with width and height.
bool XpmSize(HeaderFile& file, ImageFileSize* size)
{
    const long long available = std::min<long long>(XpmHeadBytes, file.Length());
    std::vector<unsigned char> head(static_cast<size_t>(std::max(0LL, available)));
    if (head.empty() || !file.Read(0, head.size(), head.data()))
        return false;
    const std::string text(head.begin(), head.end());
    const size_t brace = text.find('{');
    const size_t quote = brace == std::string::npos ? brace : text.find('"', brace);
    if (quote == std::string::npos)
        return false;
    long long width = 0, height = 0;
    char* end = nullptr;
    const char* values = text.c_str() + quote + 1;
    width = std::strtoll(values, &end, 10);
    if (end == values)
        return false;
    const char* second = end;
    height = std::strtoll(second, &end, 10);
    return end != second && width >= 0 && height >= 0 && Sized(width, height, size);
}

// The reader of the format an image handler loads; null for a format whose header is not read here.
using SizeReader = bool (*)(HeaderFile&, ImageFileSize*);
SizeReader ReaderOf(wxBitmapType type)
{
    switch (type) {
    case wxBITMAP_TYPE_PNG:
        return [](HeaderFile& file, ImageFileSize* size) { return PngSizeAt(file, 0, size); };
    case wxBITMAP_TYPE_JPEG:
        return JpegSize;
    case wxBITMAP_TYPE_BMP:
        return BmpSize;
    case wxBITMAP_TYPE_GIF:
        return GifSize;
    case wxBITMAP_TYPE_TIFF:
        return TiffSize;
    case wxBITMAP_TYPE_PNM:
        return PnmSize;
    case wxBITMAP_TYPE_TGA:
        return TgaSize;
    case wxBITMAP_TYPE_PCX:
        return PcxSize;
    case wxBITMAP_TYPE_ICO:
    case wxBITMAP_TYPE_CUR:
        return IconSize;
    case wxBITMAP_TYPE_IFF:
        return IffSize;
    case wxBITMAP_TYPE_XPM:
        return XpmSize;
    default:
        return nullptr;
    }
}

long long Megabytes(long long bytes)
{
    return (bytes + (1 << 20) - 1) >> 20;
}
} // namespace

ImageHeader ReadImageFileSize(const wxString& path, ImageFileSize* size, wxBitmapType* type)
{
    wxLogNull quiet; // a file that cannot be opened or read is the loader's to report
    if (type)
        *type = wxBITMAP_TYPE_INVALID;
    HeaderFile file(path);
    wxFFileInputStream stream(path);
    if (!file.IsOpened() || !stream.IsOk())
        return ImageHeader::NoPicture;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext()) {
        wxImageHandler* handler = static_cast<wxImageHandler*>(node->GetData());
        if (!handler->CanRead(stream))
            continue;
        if (type)
            *type = handler->GetType();
        const SizeReader reader = ReaderOf(handler->GetType());
        *size = ImageFileSize();
        return reader && reader(file, size) ? ImageHeader::Read : ImageHeader::Unread;
    }
    return ImageHeader::NoPicture;
}

bool IsPictureTooLarge(const wxString& path, wxString* reason, std::uint64_t availableBytes,
                       wxBitmapType* type)
{
    ImageFileSize size;
    const ImageHeader header = ReadImageFileSize(path, &size, type);
    if (header == ImageHeader::NoPicture)
        return false;
    wxString why;
    if (header == ImageHeader::Unread) {
        why = wxString::Format(
            wxT("The picture '%s' cannot be checked before it is loaded: its size could not ")
                wxT("be read from the file. Save it as PNG or JPEG and choose it again."),
            path);
    } else if (size.pixels > MaxPicturePixels) {
        why = wxString::Format(wxT("The picture '%s' is too large: %lld x %lld pixels, more than %lld ")
                                   wxT("million in all. Scale it down in an image editor and choose it ")
                                       wxT("again."),
                               path, size.width, size.height, MaxPicturePixels / 1000000);
    } else {
        const std::uint64_t available = availableBytes > 0 ? availableBytes : AvailablePhysicalMemory();
        const long long needed = size.pixels * DecodedBytesPerPixel;
        if (available == 0 || static_cast<std::uint64_t>(needed) <= available)
            return false;
        why = wxString::Format(
            wxT("The picture '%s' is too large for the memory available: %lld x %lld pixels ")
                wxT("need about %lld MB to decode, and %lld MB are free. Close other ")
                    wxT("programs, or scale it down in an image editor and choose it again."),
            path, size.width, size.height, Megabytes(needed), Megabytes(static_cast<long long>(available)));
    }
    if (reason)
        *reason = why;
    return true;
}
