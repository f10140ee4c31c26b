#pragma once

#include <cstdint>
#include <wx/string.h>

// Writes a valid white PNG of side x side pixels at one bit a pixel: a few kilobytes on disk however many
// pixels it has, for tests of pictures too large to decode. False when the file cannot be written.
bool WriteWhitePng(const wxString& path, std::uint32_t side);
