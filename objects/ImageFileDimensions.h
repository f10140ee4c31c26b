#pragma once

#include <wx/string.h>

// Pictures of more pixels are refused before they are decoded. The whole picture is decoded again on
// every paint and every output draw, for every label cell, so its size is what a mouse move costs;
// a full A4 or letter page at 600 pixels per inch is under 35 million pixels, more than any label
// picture can show.
constexpr long long MaxPicturePixels = 36000000;

// The width and height that a PNG, JPEG or BMP file states in its header, read without decoding the
// pixels. False for a file that is none of these or whose header is cut short.
bool ReadImageFileDimensions(const wxString& path, long long* width, long long* height);

// True when the file states more than MaxPicturePixels pixels; the reason then names the file, its size
// and what to do. A file whose size cannot be read from its header is left to the image loader.
bool IsPictureTooLarge(const wxString& path, wxString* reason);
