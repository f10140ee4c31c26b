// Turns barcode descriptions into black-on-white grey images and reads them back with ZXing. The
// descriptions can be digit widths, N/W patterns, 0/1 module strings or module matrices. Element
// widths alternate bar and space, starting with a bar, because RasteriseLinear paints the even
// indexes black. LoadPngAsGrey flattens a PNG onto white and converts it to grey, for rendered
// pages. ZX_USE_UTF8 is defined before any include so that the ZXing headers see it.
#define ZX_USE_UTF8 1
#include "support/Scan.h"

#include <cairo.h>

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>
#include <ZXing/TextUtfEncoding.h>

// Each digit from 1 to 9 is one element's width; any other character, 0 included, is skipped.
// "211214" gives {2, 1, 1, 2, 1, 4}.
ElementWidths ElementsFromWidthDigits(const std::wstring& pattern)
{
    ElementWidths widths;
    for (wchar_t c : pattern)
        if (c >= L'1' && c <= L'9')
            widths.push_back(c - L'0');
    return widths;
}

// Only N and W count, in either case; N is 1 module and W is ratio modules. "NwN" with ratio 3
// gives {1, 3, 1}.
ElementWidths ElementsFromNW(const std::wstring& pattern, int ratio)
{
    ElementWidths widths;
    for (wchar_t c : pattern) {
        if (c == L'N' || c == L'n')
            widths.push_back(1);
        else if (c == L'W' || c == L'w')
            widths.push_back(ratio);
    }
    return widths;
}

// Each run of equal 0/1 characters becomes one element, and other characters are ignored. The
// empty check makes the first character always start a new element. "1101" gives {2, 1, 1}.
ElementWidths ElementsFromModules(const std::wstring& modules)
{
    ElementWidths widths;
    wchar_t previous = L'0';
    for (wchar_t c : modules) {
        if (c != L'0' && c != L'1')
            continue;
        if (c == previous && !widths.empty())
            ++widths.back();
        else
            widths.push_back(1);
        previous = c;
    }
    return widths;
}

// The width is the quiet zones on both sides plus the element sum. For example, {2, 1, 1} with 10
// quiet modules and a module width of 3 is (20 + 4) * 3 = 72 pixels. Even-index elements are
// painted 0, and odd ones stay white at 255.
GreyImage RasteriseLinear(const ElementWidths& elements, int moduleWidth, int height, int quietModules)
{
    int modules = 2 * quietModules;
    for (int w : elements)
        modules += w;
    GreyImage image;
    image.width = modules * moduleWidth;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(image.width) * height, 255);
    int x = quietModules * moduleWidth;
    for (size_t i = 0; i < elements.size(); ++i) {
        const int w = elements[i] * moduleWidth;
        if (i % 2 == 0)
            for (int y = 0; y < height; ++y)
                for (int dx = 0; dx < w; ++dx)
                    image.pixels[static_cast<size_t>(y) * image.width + x + dx] = 0;
        x += w;
    }
    return image;
}

// The column count comes from the first row. With no rows the image holds only the quiet zones. A
// non-zero module becomes a modulePixels square of black.
GreyImage RasteriseMatrix(const std::vector<std::vector<uint8_t>>& modules, int modulePixels,
                          int quietModules)
{
    const int rows = static_cast<int>(modules.size());
    const int columns = rows ? static_cast<int>(modules[0].size()) : 0;
    GreyImage image;
    image.width = (columns + 2 * quietModules) * modulePixels;
    image.height = (rows + 2 * quietModules) * modulePixels;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 255);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            if (modules[r][c])
                for (int dy = 0; dy < modulePixels; ++dy)
                    for (int dx = 0; dx < modulePixels; ++dx) {
                        const int y = (r + quietModules) * modulePixels + dy;
                        const int x = (c + quietModules) * modulePixels + dx;
                        image.pixels[static_cast<size_t>(y) * image.width + x] = 0;
                    }
    return image;
}

// Rotations are always tried. requireEanAddOn makes ZXing return EAN/UPC results only when an
// add-on symbol is read with them.
ScanResult Decode(const GreyImage& image, ZXing::BarcodeFormats formats, bool tryHarder, bool requireEanAddOn)
{
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    hints.setTryHarder(tryHarder);
    hints.setTryRotate(true);
    if (requireEanAddOn)
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    return Decode(image, hints);
}

// An empty image returns the ScanResult as constructed, without calling ZXing. Lum reads one byte
// per pixel in rows of exactly width bytes.
ScanResult Decode(const GreyImage& image, const ZXing::DecodeHints& hints)
{
    ScanResult scan;
    if (image.width == 0 || image.height == 0)
        return scan;
    const ZXing::ImageView view(image.pixels.data(), image.width, image.height, ZXing::ImageFormat::Lum);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return scan;
    scan.ok = true;
    scan.text = result.text();
    scan.symbologyId = result.symbologyIdentifier();
    scan.bytes.assign(result.bytes().begin(), result.bytes().end());
    scan.format = ZXing::ToString(result.format());
    scan.ecLevel = result.ecLevel();
    scan.readerInit = result.readerInit();
    scan.hasEci = result.hasECI();
    scan.sequenceIndex = result.sequenceIndex();
    scan.sequenceSize = result.sequenceSize();
    scan.sequenceId = result.sequenceId();
    return scan;
}

// cairo returns an error surface, not null, on failure, hence the status check and the empty
// image. Painting white first flattens any transparency onto white.
GreyImage LoadPngAsGrey(const std::string& path)
{
    GreyImage image;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return image;
    }
    cairo_surface_t* rgb = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(rgb);
    image.width = cairo_image_surface_get_width(rgb);
    image.height = cairo_image_surface_get_height(rgb);
    const int stride = cairo_image_surface_get_stride(rgb);
    const unsigned char* data = cairo_image_surface_get_data(rgb);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // An RGB24 pixel is a 32-bit word with red in bits 16 to 23. Grey weights the channels
            // 30, 59 and 11 percent, so pure red 255 gives 76.
            const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                static_cast<uint8_t>((r * 30 + g * 59 + b * 11) / 100);
        }
    cairo_surface_destroy(rgb);
    cairo_surface_destroy(surface);
    return image;
}
