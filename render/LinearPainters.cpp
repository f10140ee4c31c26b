/*
 * Turns a linear pattern into bar rectangles and hands them to one back end. Patterns become
 * element widths in modules, alternately bar and space and starting with a bar. PaintLinearPattern
 * places the bar area and text band from the barcode's origin and size, scales each element by
 * m_moduleWidth, fills all bars in one Bars call and then writes the text. The six CBarcode draw
 * methods only pair a target (screen, output or PDF) with a pattern form.
 */
#include "render/LinearPainters.h"

#include <cwctype>

#include "objects/CBarcode.h"
#include "render/BarTarget.h"

std::vector<double> ElementsOfNWPattern(const wxString& pattern, double ratio)
{
    std::vector<double> elements;
    elements.reserve(pattern.length());
    for (const wxUniChar c : pattern) {
        // Upper-cased so 'n' and 'w' read as N and W.
        const wxUniChar letter = std::towupper(static_cast<wint_t>(c));
        // Every character takes a slot, so bar/space alternation follows position; "NWN" at ratio
        // 3 gives {1, 3, 1}.
        elements.push_back(letter == 'N' ? 1.0 : letter == 'W' ? ratio : 0.0);
    }
    return elements;
}

std::vector<double> ElementsOfWidthPattern(const wxString& pattern)
{
    std::vector<double> elements;
    elements.reserve(pattern.length());
    for (const wxUniChar c : pattern)
        elements.push_back(c >= '0' && c <= '9' ? static_cast<double>(c - '0') : 0.0);
    return elements;
}

double ElementsWidth(const std::vector<double>& elements)
{
    float sum = 0;
    for (const double w : elements)
        sum += static_cast<float>(w);
    return sum;
}

double LinearModuleWidth(const CBarcode& barcode, double patternModules, double h)
{
    // Any position other than below or above counts as beside, including values PaintLinearPattern
    // then refuses to draw.
    const bool textBeside = barcode.m_textPosition != TEXT_BELOW && barcode.m_textPosition != TEXT_ABOVE;
    // Width 40 with h 3 and side text leaves 34; over a 68-module pattern that is 0.5 per module.
    const double width = barcode.m_showText && textBeside ? barcode.m_width - 2 * h : barcode.m_width;
    return width / patternModules;
}

void PaintLinearPattern(const CBarcode& barcode, BarTarget& target, const std::vector<double>& elements,
                        double h)
{
    const double X = barcode.m_origin.x, Y = barcode.m_origin.y;
    const double W = barcode.m_width, H = barcode.m_height;
    // The band is kept even for an empty text, so the bars do not jump when the text empties.
    const double band = barcode.m_showText ? 2 * h : 0.0;
    double left = X, top = Y, height = H;
    double textX = X, textY = Y, spread = W;
    bool turned = false;
    switch (barcode.m_textPosition) {
    case TEXT_BELOW:
        height = H - band;
        textY = Y + H - h;
        break;
    case TEXT_ABOVE:
        top = Y + band;
        height = H - band;
        break;
    // Turned text lies left of its point, so both side texts sit in their band next to the bars.
    case TEXT_LEFT:
        left = X + band;
        textX = X + band;
        turned = true;
        spread = H;
        break;
    case TEXT_RIGHT:
        // The bars start at X and the module width already left 2h free, so this band lies right
        // of the bars.
        textX = X + W - h;
        turned = true;
        spread = H;
        break;
    default:
        // Returns before BeginTurned, so neither the context nor the PDF is turned and no bar is
        // emitted.
        return;
    }
    // The turn must start before the first bar, so every bar and the text share it.
    target.BeginTurned();
    const double m = barcode.m_moduleWidth;
    double u = 0;
    std::vector<BarRect> bars;
    bars.reserve(elements.size() / 2 + 1);
    for (size_t i = 0; i < elements.size(); ++i) {
        const double w = elements[i] * m;
        // Even indices are bars, odd ones spaces; a zero-width bar adds no rectangle but keeps its
        // slot.
        if (i % 2 == 0 && w > 0)
            bars.push_back(BarRect{left + u, top, w, height});
        // Advances for spaces as well as bars, so each bar starts at the sum of all earlier
        // elements.
        u += w;
    }
    // One call so a back end can fill all bars as a single shape; an empty list is passed through
    // as is.
    target.Bars(bars);
    // Text is skipped for empty text even though its band was reserved above.
    if (barcode.m_showText && !barcode.m_text.empty())
        target.Text(barcode.m_text, textX, textY, spread, turned);
}

void CBarcode::DrawNWPattern(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern,
                             double h)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfNWPattern(pattern, m_ratio), h);
}

void CBarcode::DrawNWPatternForOutput(wxGraphicsContext* gc, double cellX, double cellY,
                                      const wxString& pattern, double h)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfNWPattern(pattern, m_ratio), h);
}

void CBarcode::DrawNWPatternToPdf(PdfDocument* pdf, double cellX, double cellY, const wxString& pattern,
                                  double h)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfNWPattern(pattern, m_ratio), h);
}

void CBarcode::DrawWidthPattern(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern,
                                double h)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfWidthPattern(pattern), h);
}

void CBarcode::DrawWidthPatternForOutput(wxGraphicsContext* gc, double cellX, double cellY,
                                         const wxString& pattern, double h)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfWidthPattern(pattern), h);
}

void CBarcode::DrawWidthPatternToPdf(PdfDocument* pdf, double cellX, double cellY, const wxString& pattern,
                                     double h)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    PaintLinearPattern(*this, target, ElementsOfWidthPattern(pattern), h);
}
