#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
#include <wx/string.h>

// jpeglib.h needs size_t and FILE declared first
#include <jpeglib.h>

// Pictures made in the tests with libpng and libjpeg, of smooth content (gradients and a soft bump) that a
// reduction by any filter keeps close.

using PictureBytes = std::vector<unsigned char>;

// The test content: a sample of 0 to 255 for channel 0 to 3 at (x, y) of a width x height picture.
int SampleAt(int x, int y, int channel, int width, int height);

struct PngSpec {
    int width = 64;
    int height = 48;
    int colourType = 2; // libpng's PNG_COLOR_TYPE_*
    int bitDepth = 8;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk: palette alphas, or a transparent grey or colour
};
PictureBytes MakePng(const PngSpec& spec);

struct JpegSpec {
    int width = 64;
    int height = 48;
    int components = 3;   // 1 grey, 3 YCbCr, 4 CMYK (Adobe's inverted, as Photoshop writes it)
    int lumaSampling = 2; // the first component's horizontal and vertical factors: 2 is 4:2:0, 1 is 4:4:4
    bool progressive = false;
    bool arithmetic = false;
    int quality = 95;
    bool flat = false; // every sample mid-grey instead of the test content: all coefficients zero
    // A camera photo's content instead of the test content: soft shapes, edges, a fine texture and the
    // sensor's noise, which a camera's finest qualities keep at 5 to 15 bits a pixel.
    bool photo = false;
    // Progressive: the scans send the AC coefficients up to this one (1 to 63) alone, a scan script of
    // libjpeg's own taking: the DC coefficients of all components, then each component's band.
    int lastCoefficient = 63;
    // Progressive: the scans, in place of libjpeg's own script; none: libjpeg's.
    std::vector<jpeg_scan_info> scans;
};
PictureBytes MakeJpeg(const JpegSpec& spec);

// A camera photo's content in a JPEG of width x height pixels sampled 4:2:0, at the quality given,
// progressive (in libjpeg's own scans) or sequential, arithmetic- or Huffman-coded.
PictureBytes PhotoJpeg(int width, int height, int quality, bool progressive, bool arithmetic);

// Where the first (or the last) 0xFF byte followed by the marker byte stands in the JPEG; its size when
// there is none.
size_t JpegMarkerAt(const PictureBytes& jpeg, unsigned char marker, bool last);

// libjpeg's own decode of the JPEG scaled by eighths (1 to 8), into RGB rows; its size in width and
// height.
std::vector<unsigned char> DecodeJpegScaled(const PictureBytes& jpeg, int eighths, int* width, int* height);

// Writes the bytes into a file of the name in the folder; its path.
wxString WritePictureFile(const wxString& folder, const wxString& name, const PictureBytes& bytes);
