/*
 * Sizes a page around a barcode turned by its angle, sets the barcode's origin to fit that page,
 * and draws it onto a white image or a one-page PDF. PlaceBarcodeOnPage must run before drawing,
 * because it moves the barcode. DrawBarcodeImage also sets the global dPrintPixelsPerUnit. The
 * grey helpers reduce an image to one byte per pixel, where under 128 counts as dark, for the
 * tests to inspect.
 */
#include "support/BarcodeImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

namespace
{

// Height of what the barcode draws from its top edge, in label units: its rectangle's height, or a
// two-dimensional symbol's rows of square modules (PDF417: each row four modules high).
double DrawnHeight(CBarcode& barcode)
{
    if (barcode.IsLinear())
        return barcode.m_height;
    // Built on a copy with symbols of its own, so that the barcode itself is drawn (and builds, and
    // reports) once, as the program draws it.
    auto copy = std::make_unique<CBarcode>(barcode);
    // Clearing the copied builds makes the copy build its own symbol, and the rows and module
    // width below are read after that drawing.
    copy->m_lastMatrixBuild.reset();
    copy->m_matrixBuilds.reset();
    wxImage scratch(1, 1);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(scratch));
        if (gc)
            copy->DrawForOutput(gc.get(), 0, 0);
    }
    const int rows = copy->m_symbology == SYMBOLOGY_PDF417 ? 4 * copy->m_rows : copy->m_rows;
    // When no rows result, the rectangle's height is used; for example, 21 rows of 0.02-unit
    // modules give 0.42.
    return rows > 0 ? rows * copy->m_moduleWidth : barcode.m_height;
}

} // namespace

void PlaceBarcodeOnPage(CBarcode& barcode, double margin, double& pageWidth, double& pageHeight)
{
    // The drawn box from the pivot, the centre of the barcode's rectangle, turned clockwise by the angle.
    const double a = barcode.m_angle * M_PI / 180.0;
    const double c = std::cos(a), s = std::sin(a);
    // The corners are measured from the rectangle's centre, but the bottom uses the drawn height,
    // so a tall symbol extends the box below the rectangle.
    const double left = -barcode.m_width / 2, top = -barcode.m_height / 2;
    const double right = left + barcode.m_width, bottom = top + DrawnHeight(barcode);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (const double x : {left, right})
        for (const double y : {top, bottom}) {
            // At 90 degrees, c = 0 and s = 1, so a corner (x, y) becomes (−y, x). For a 2 by 1
            // linear barcode, the box is 1 wide and 2 high before the margins are added.
            const double turnedX = x * c - y * s, turnedY = x * s + y * c;
            minX = first ? turnedX : std::min(minX, turnedX);
            maxX = first ? turnedX : std::max(maxX, turnedX);
            minY = first ? turnedY : std::min(minY, turnedY);
            maxY = first ? turnedY : std::max(maxY, turnedY);
            first = false;
        }
    pageWidth = maxX - minX + 2 * margin;
    pageHeight = maxY - minY + 2 * margin;
    // The origin is the rectangle's top-left corner, and its centre is the pivot, so this places
    // the turned box's left and top edges at the margin.
    barcode.m_origin.x = margin - minX - barcode.m_width / 2;
    barcode.m_origin.y = margin - minY - barcode.m_height / 2;
}

wxImage DrawBarcodeImage(CBarcode& barcode, double pixelsPerUnit, double margin)
{
    double pageWidth = 0, pageHeight = 0;
    PlaceBarcodeOnPage(barcode, margin, pageWidth, pageHeight);
    // Rounding up keeps a partial pixel at the far edges.
    wxImage image(static_cast<int>(std::ceil(pageWidth * pixelsPerUnit)),
                  static_cast<int>(std::ceil(pageHeight * pixelsPerUnit)));
    image.Clear(255);
    // Drawing reads this global for the output scale, and it keeps the value after the call.
    dPrintPixelsPerUnit = pixelsPerUnit;
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
            barcode.DrawForOutput(gc.get(), 0, 0);
    }
    return image;
}

bool WriteBarcodePdf(CBarcode& barcode, const wxString& path, double margin, wxString* error,
                     wxString* warning)
{
    double pageWidth = 0, pageHeight = 0;
    PlaceBarcodeOnPage(barcode, margin, pageWidth, pageHeight);
    PdfDocument pdf(pageWidth > pageHeight ? wxLANDSCAPE : wxPORTRAIT, pageWidth, pageHeight,
                    bUseMetric ? wxT("mm") : wxT("in"));
    pdf.AddPage();
    barcode.DrawToPdf(&pdf, 0, 0);
    // A builder's refusal is checked after drawing and before saving, so a refused barcode writes
    // no file and reports the builder's message as the error.
    if (!barcode.m_buildFailure.empty()) {
        if (error)
            *error = barcode.m_buildFailure;
        return false;
    }
    return pdf.SaveAsFile(path, error, warning);
}

GreyImage GreyFromImage(const wxImage& image)
{
    GreyImage grey;
    grey.width = image.GetWidth();
    grey.height = image.GetHeight();
    grey.pixels.resize(static_cast<size_t>(grey.width) * grey.height);
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < grey.pixels.size(); ++i)
        grey.pixels[i] =
            static_cast<uint8_t>((rgb[3 * i] * 30 + rgb[3 * i + 1] * 59 + rgb[3 * i + 2] * 11) / 100);
    return grey;
}

// Gives the lengths of alternating runs from the first dark pixel to the last, starting with a
// dark run; a row with no dark pixel gives an empty list. For example, ". . # # . # . ." gives 2,
// 1, 1.
std::vector<int> DarkLightRuns(const GreyImage& image, int row)
{
    std::vector<int> runs;
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
        if (image.At(x, row) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    if (first < 0)
        return runs;
    bool dark = true;
    int length = 0;
    for (int x = first; x <= last; ++x) {
        if ((image.At(x, row) < 128) != dark) {
            runs.push_back(length);
            dark = !dark;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    return runs;
}

bool HasDarkPixel(const GreyImage& image, int left, int top, int right, int bottom)
{
    // The rectangle is half-open and clipped to the image, so bounds beyond the edges are allowed.
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(image.width, right); ++x)
            if (image.At(x, y) < 128)
                return true;
    return false;
}
