#pragma once

#include <cstdint>
#include <wx/gdicmn.h>
#include <wx/string.h>

// Pictures of more pixels are refused before they are decoded: a 108-megapixel phone photo loads, a page
// scanned at 2400 pixels per inch does not. Within the bound a picture also needs the memory to decode it,
// about DecodedBytesPerPixel for each pixel.
constexpr long long MaxPicturePixels = 250000000;
constexpr long long DecodedBytesPerPixel = 4;

enum class ImageHeader {
    Read,      // the size is known
    NoPicture, // no image handler takes the file; the loader fails on it without decoding anything
    Unread,    // a handler takes the file but its size could not be read: a format whose header is not
               // read here, or a header cut short
};

struct ImageFileSize {
    long long width = 0;
    long long height = 0;
    long long pixels = 0; // what decoding holds: width x height, or every frame of an animated GIF
};

// The format of the file, as the first registered image handler that takes it sees it in the contents
// (whatever the file's name says), and the size its header states, read without decoding the pixels: PNG,
// JPEG, BMP, GIF, TIFF, PNM, TGA, PCX, ICO, CUR, IFF and XPM. Decode the file as that type: given any type,
// the loader would try the other handlers that take it after a failure, and their sizes are not read.
ImageHeader ReadImageFileSize(const wxString& path, ImageFileSize* size, wxBitmapType* type = nullptr);

// True when the file must not be decoded: more than MaxPicturePixels, more than the memory can decode
// (availableBytes, or what the system reports when 0), or a size that could not be read. The reason then
// names the file and what to do. A file that no handler takes is left to the loader, which fails on it.
// The type, when given, receives the file's format (wxBITMAP_TYPE_INVALID for none).
bool IsPictureTooLarge(const wxString& path, wxString* reason, std::uint64_t availableBytes = 0,
                       wxBitmapType* type = nullptr);
