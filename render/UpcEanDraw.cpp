/*
 * Draws the UPC-A, UPC-E, EAN-13, EAN-8 and Bookland symbols for the screen, for output and for
 * PDF. Every public method hands its barcode to one of two helpers. A helper builds the symbol,
 * works out the module width and the text band height, and stores the module width on the barcode.
 * It then passes a bar target for its back end to PaintUpcEan. Empty data records NoSymbolData and
 * draws nothing.
 */
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/ViewState.h"
#include "render/BarTarget.h"
#include "render/UpcEanLayout.h"

// The fifteen UPC/EAN draw functions share one drawing per back end; the symbology picks the symbol.

namespace
{
// forOutput picks the target: OutputBarTarget keeps m_moduleWidth in label units, while
// ScreenBarTarget stores it scaled to canvas pixels.
void DrawUpcEanOnContext(CBarcode& barcode, wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // An early return leaves m_moduleWidth as an earlier draw set it.
    if (barcode.m_data.empty()) {
        barcode.m_buildFailure = NoSymbolData;
        return;
    }
    const UpcEanSymbol symbol = BuildUpcEanSymbol(barcode);
    barcode.GetOutline();
    const double m = UpcEanModuleWidth(barcode, symbol);
    // Reads the first digit group, so it relies on a built symbol having at least one.
    const double h = TextBandHeight(barcode, symbol.digits.front().text);
    if (forOutput) {
        barcode.m_moduleWidth = m;
        OutputBarTarget target(gc, cellX, cellY, barcode);
        PaintUpcEan(barcode, target, symbol, m, h);
    } else {
        // The screen keeps its module width in canvas pixels.
        barcode.m_moduleWidth = m * dScreenPixelsPerUnit;
        // The target is destroyed when this branch ends, after PaintUpcEan, which restores any
        // turned context state.
        ScreenBarTarget target(gc, cellX, cellY, barcode);
        PaintUpcEan(barcode, target, symbol, m, h);
    }
}

// Works like the output path, with m_moduleWidth kept in label units, but the target is
// PdfBarTarget.
void DrawUpcEanToPdf(CBarcode& barcode, PdfDocument* pdf, double cellX, double cellY)
{
    if (barcode.m_data.empty()) {
        barcode.m_buildFailure = NoSymbolData;
        return;
    }
    const UpcEanSymbol symbol = BuildUpcEanSymbol(barcode);
    barcode.GetOutline();
    const double m = UpcEanModuleWidth(barcode, symbol);
    barcode.m_moduleWidth = m;
    PdfBarTarget target(pdf, cellX, cellY, barcode);
    PaintUpcEan(barcode, target, symbol, m, TextBandHeight(barcode, symbol.digits.front().text));
}
} // namespace

// The barcode's own symbology decides which symbol BuildUpcEanSymbol builds, whichever of these
// methods is called.
void CBarcode::DrawUpcA(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, false);
}

void CBarcode::DrawUpcAForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, true);
}

void CBarcode::DrawUpcAToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawUpcEanToPdf(*this, pdf, cellX, cellY);
}

void CBarcode::DrawUpcE(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, false);
}

void CBarcode::DrawUpcEForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, true);
}

void CBarcode::DrawUpcEToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawUpcEanToPdf(*this, pdf, cellX, cellY);
}

void CBarcode::DrawEan13(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, false);
}

void CBarcode::DrawEan13ForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, true);
}

void CBarcode::DrawEan13ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawUpcEanToPdf(*this, pdf, cellX, cellY);
}

void CBarcode::DrawEan8(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, false);
}

void CBarcode::DrawEan8ForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, true);
}

void CBarcode::DrawEan8ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawUpcEanToPdf(*this, pdf, cellX, cellY);
}

void CBarcode::DrawBookland(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, false);
}

void CBarcode::DrawBooklandForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    DrawUpcEanOnContext(*this, gc, cellX, cellY, true);
}

void CBarcode::DrawBooklandToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawUpcEanToPdf(*this, pdf, cellX, cellY);
}
