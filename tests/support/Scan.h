#pragma once

// Reader-side test helpers: turn what a builder made into a grey image with a quiet zone and decode it
// with zxing-cpp, the way a scanner would see it.

#include <cstdint>
#include <string>
#include <vector>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>

// 8-bit grey image, 0 black, 255 white, rows top to bottom.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

struct ScanResult {
    bool ok = false;
    std::string text;           // UTF-8 as zxing-cpp returns it
    std::string symbologyId;    // for example "]C1", "]Q3", "]d2"
    std::vector<uint8_t> bytes; // raw content bytes
    std::string format;         // zxing-cpp's format name
    std::string ecLevel;        // error-correction level the reader found ("L", "M", "Q", "H" for QR Code)
    bool readerInit = false;    // a reader initialisation (programming) symbol
    bool hasEci = false;        // the symbol carries an ECI
    int sequenceIndex = -1;     // structured append: position from 0 and count, -1 when not a part
    int sequenceSize = -1;
    std::string sequenceId;
};

// Element widths in modules, alternating bar and space, starting with a bar.
using ElementWidths = std::vector<int>;

// Width digits '1'..'9' per element.
ElementWidths ElementsFromWidthDigits(const std::wstring& pattern);
// N/W letters (either case): N one module, W `ratio` modules (whole modules only).
ElementWidths ElementsFromNW(const std::wstring& pattern, int ratio);
// A module string, '1' dark and '0' light, made into runs; it must start with a dark module.
ElementWidths ElementsFromModules(const std::wstring& modules);

// Draws the elements as a linear symbol: `moduleWidth` pixels per module, `height` pixels tall,
// `quietModules` light modules on each side.
GreyImage RasteriseLinear(const ElementWidths& elements, int moduleWidth = 2, int height = 60,
                          int quietModules = 12);

// Draws a module matrix (rows of 0/1, row 0 at the top) with `modulePixels` per module and a quiet zone.
GreyImage RasteriseMatrix(const std::vector<std::vector<uint8_t>>& modules, int modulePixels = 4,
                          int quietModules = 4);

// Decodes the image, restricted to the given formats (None: every format). With `requireEanAddOn` an
// EAN/UPC symbol only counts with its EAN-2 or EAN-5 add-on, whose digits follow the main digits in
// `text` after a space.
ScanResult Decode(const GreyImage& image, ZXing::BarcodeFormats formats = ZXing::BarcodeFormat::None,
                  bool tryHarder = true, bool requireEanAddOn = false);
// Decodes the image with the caller's hints (check-digit validation, Codabar start and stop, ...).
ScanResult Decode(const GreyImage& image, const ZXing::DecodeHints& hints);

// Reads an 8-bit or 24/32-bit PNG file into a grey image (empty image when it cannot be read).
GreyImage LoadPngAsGrey(const std::string& path);
