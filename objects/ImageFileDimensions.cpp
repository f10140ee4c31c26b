#include "objects/ImageFileDimensions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <wx/ffile.h>
#include <wx/log.h>

namespace
{
// The header bytes that hold a PNG's or BMP's size.
constexpr size_t HeadBytes = 26;
// Segments walked in search of a JPEG's frame header; real files have a handful before it.
constexpr int MaxJpegSegments = 1000;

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

// PNG: the signature, then the IHDR chunk with width and height as 32-bit big-endian numbers.
bool PngDimensions(const std::vector<unsigned char>& b, long long* width, long long* height)
{
    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24 || !std::equal(Signature, Signature + 8, b.begin()) ||
        !std::equal(b.begin() + 12, b.begin() + 16, "IHDR"))
        return false;
    *width = BigEndian(&b[16], 4);
    *height = BigEndian(&b[20], 4);
    return true;
}

// BMP: "BM", then the info header; the old 12-byte form holds 16-bit sizes, the later ones 32-bit signed
// sizes (a negative height is a top-down picture).
bool BmpDimensions(const std::vector<unsigned char>& b, long long* width, long long* height)
{
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M')
        return false;
    if (LittleEndian(&b[14], 4) == 12) {
        *width = LittleEndian(&b[18], 2);
        *height = LittleEndian(&b[20], 2);
        return true;
    }
    *width = std::llabs(static_cast<std::int32_t>(LittleEndian(&b[18], 4)));
    *height = std::llabs(static_cast<std::int32_t>(LittleEndian(&b[22], 4)));
    return true;
}

// JPEG: the segments after the start marker, walked by their lengths up to the first frame header
// (SOF0 to SOF15 but DHT, JPG and DAC), which holds the height and then the width as 16-bit big-endian
// numbers. Metadata before it (thumbnails, colour profiles) is skipped, not read.
bool JpegDimensions(wxFFile& file, long long* width, long long* height)
{
    unsigned char b[9];
    if (!file.Seek(0) || file.Read(b, 2) != 2 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    wxFileOffset at = 2;
    for (int segments = 0; segments < MaxJpegSegments; ++segments) {
        if (!file.Seek(at) || file.Read(b, 2) != 2 || b[0] != 0xFF)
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
        const size_t got = file.Read(b + 2, 7);
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (got < (frame ? 7u : 2u))
            return false;
        if (frame) {
            *height = BigEndian(&b[5], 2);
            *width = BigEndian(&b[7], 2);
            return true;
        }
        const wxFileOffset length = BigEndian(&b[2], 2);
        if (length < 2)
            return false;
        at += 2 + length;
    }
    return false;
}
} // namespace

bool ReadImageFileDimensions(const wxString& path, long long* width, long long* height)
{
    wxLogNull quiet; // a file that cannot be opened is the loader's to report
    wxFFile file(path, wxT("rb"));
    if (!file.IsOpened())
        return false;
    std::vector<unsigned char> head(HeadBytes);
    head.resize(file.Read(head.data(), head.size()));
    return PngDimensions(head, width, height) || BmpDimensions(head, width, height) ||
           JpegDimensions(file, width, height);
}

bool IsPictureTooLarge(const wxString& path, wxString* reason)
{
    long long width = 0, height = 0;
    if (!ReadImageFileDimensions(path, &width, &height) || width * height <= MaxPicturePixels)
        return false;
    if (reason)
        *reason = wxString::Format(wxT("The picture '%s' is too large: %lld x %lld pixels, more than %lld ")
                                       wxT("million in all. Scale it down in an image editor and choose it ")
                                           wxT("again."),
                                   path, width, height, MaxPicturePixels / 1000000);
    return true;
}
