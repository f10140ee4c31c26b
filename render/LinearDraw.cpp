/*
 * Runs the steps shared between a built linear pattern and its painter, for a graphics context or
 * a PDF document. The text band is measured first, the module width is derived from it and stored
 * on the barcode, GetOutline then refreshes the pivot, and only then does the painter of the
 * pattern's form run, since the targets turn about that pivot.
 */
#include "render/LinearDraw.h"

#include "objects/CBarcode.h"
#include "render/BarTarget.h"
#include "render/LinearPainters.h"

namespace
{
double PatternModules(const CBarcode& barcode, const wxString& pattern, PatternForm form)
{
    // Sums the same element widths the painter later draws, so a W counts as m_ratio modules here
    // too.
    return ElementsWidth(form == PatternForm::NWLetters ? ElementsOfNWPattern(pattern, barcode.m_ratio)
                                                        : ElementsOfWidthPattern(pattern));
}
} // namespace

void DrawLinearOnContext(CBarcode& barcode, wxGraphicsContext* gc, double cellX, double cellY, bool forOutput,
                         const wxString& pattern, PatternForm form)
{
    // Measured first because side text takes 2h off the width the modules share.
    const double h = TextBandHeight(barcode, barcode.m_text);
    barcode.m_moduleWidth = LinearModuleWidth(barcode, PatternModules(barcode, pattern, form), h);
    // Called after the module width is stored and before painting, as BeginTurned requires a fresh
    // pivot.
    barcode.GetOutline();
    if (form == PatternForm::NWLetters) {
        if (forOutput)
            barcode.DrawNWPatternForOutput(gc, cellX, cellY, pattern, h);
        else
            barcode.DrawNWPattern(gc, cellX, cellY, pattern, h);
    } else {
        if (forOutput)
            barcode.DrawWidthPatternForOutput(gc, cellX, cellY, pattern, h);
        else
            barcode.DrawWidthPattern(gc, cellX, cellY, pattern, h);
    }
}

void DrawLinearToPdf(CBarcode& barcode, PdfDocument* pdf, double cellX, double cellY, const wxString& pattern,
                     PatternForm form)
{
    const double h = TextBandHeight(barcode, barcode.m_text);
    barcode.m_moduleWidth = LinearModuleWidth(barcode, PatternModules(barcode, pattern, form), h);
    barcode.GetOutline();
    if (form == PatternForm::NWLetters)
        barcode.DrawNWPatternToPdf(pdf, cellX, cellY, pattern, h);
    else
        barcode.DrawWidthPatternToPdf(pdf, cellX, cellY, pattern, h);
}
