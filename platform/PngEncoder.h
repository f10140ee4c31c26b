#pragma once

#include <vector>
#include <wx/string.h>

class LabelRaster;

// How hard zlib works on a PNG's pixels: 1 (fastest) to 9 (smallest).
constexpr int FastPngCompression = 1;

// Encodes the raster's pixels as a PNG file in memory (8-bit RGB, not interlaced). Each row is written
// as the difference to the row above, which suits labels: long runs of equal rows and columns compress
// well at a fast level. Safe to call on any thread for a raster no context draws on any more. False
// with a message in error when libpng fails.
bool EncodePng(const LabelRaster& raster, int compressionLevel, std::vector<unsigned char>* png,
               wxString* error);
