#pragma once

#include <cstdint>
#include <wx/string.h>

// Writes a valid white TIFF of side x side pixels at one bit a pixel, each row packed with PackBits: about
// side * side / 500 bytes on disk (under 1 MB for 20,000 x 20,000), for tests of pictures too large to
// decode. False when the file cannot be written.
bool WriteWhiteTiff(const wxString& path, std::uint32_t side);
