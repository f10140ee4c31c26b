/*
 * Draws one line of TrueType text on graphics contexts and in PDF documents, and measures it in
 * label units. The screen, output and placed-object context methods differ only in scale, origin,
 * colour and hinting, and all go through DrawScaled. DrawScaled scales the point size, places the
 * letters and adds the underline and strike-through bars. DrawToPdf turns the text itself, shifts
 * the point from the line's top to its baseline, and hands the rest to PDFCharsGlyph. Every
 * measure comes from FontCache's printed size in points, turned into label units. The constructor,
 * GetTextExtent and GetOutline put the pivot at the centre of that box.
 */
#include "objects/CTruetypeFont.h"

#include <algorithm>
#include <cmath>
#include <wx/graphics.h>
#include <wx/log.h>

#include "objects/FontCache.h"
#include "objects/Geometry.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/OutputText.h"
#include "platform/PdfDocument.h"
#include "platform/TextResolution.h"

namespace
{
constexpr double RadiansPerDegree = M_PI / 180.0;

// Turns the context by angle degrees about (cx, cy), in device pixels.
void RotateAbout(wxGraphicsContext* gc, double cx, double cy, double angleDegrees)
{
    // Moving to the centre, turning, then moving back turns about (cx, cy) instead of the
    // context's origin.
    gc->Translate(cx, cy);
    gc->Rotate(angleDegrees * RadiansPerDegree);
    gc->Translate(-cx, -cy);
}

// Draws text as one string (width 0) or its letters spread over 0.95 of width label units, scale device
// pixels a unit; drawString(piece, x, y) draws one piece with its top-left corner at (x, y).
template <typename DrawString>
void DrawLetters(const wxString& text, double x0, double y0, double width, double scale,
                 DrawString drawString)
{
    if (width <= 0) {
        drawString(text, x0, y0);
        return;
    }
    const size_t n = text.length();
    // There are n - 1 gaps, so the first letter sits at x0 and the last at 0.95 x width x scale to
    // its right; "1234" with width 1 at 100 pixels a unit gives gaps of 95 / 3, about 31.7 pixels.
    // A single letter gets no gap, which also avoids dividing by zero.
    const double advance = n > 1 ? width * scale * 0.95 / (n - 1) : 0.0;
    for (size_t i = 0; i < n; ++i)
        drawString(wxString(text[i]), x0 + i * advance, y0);
}

double LabelUnitsPerPoint()
{
    // One point is 1/72 inch, expressed in label units through InchesInLabelUnits.
    return InchesInLabelUnits(1.0 / 72.0);
}

// The thinnest underline or strike-through on a context, in device pixels: a thinner one would be a
// faint grey on the canvas's small scales.
constexpr double ThinnestContextLine = 1.0;
} // namespace

double PointSizeAtScale(double pointSize, double pixelsPerUnit)
{
    // In metric the scale is pixels a millimetre, so it is multiplied by 25.4 to give pixels an
    // inch. With a text resolution of 96, for example, 10 pt at 300 pixels an inch is laid out at
    // 31.25 pt.
    const double pixelsPerInch = bUseMetric ? pixelsPerUnit * 25.4 : pixelsPerUnit;
    return pointSize * pixelsPerInch / TextLayoutPixelsPerInch();
}

double OutputPointSize(double pointSize)
{
    return PointSizeAtScale(pointSize, dPrintPixelsPerUnit);
}

CTruetypeFont::CTruetypeFont(const LabelPoint& position, const wxString& face, float pointSize,
                             const wxString& text)
    : m_faceName(face), m_pointSize(pointSize), m_text(text)
{
    m_name = wxT("text");
    SetKind(KIND_TEXT);
    m_scaleDirection = 0.0;
    m_position = LabelPoint(position.x, position.y);
    // The centre and pivot start at the middle of the text's printed box.
    const TextExtent extent = PrintedExtent();
    m_centre = LabelPoint(m_position.x + extent.width / 2, m_position.y + extent.height / 2);
    m_pivot = m_centre;
}

wxFont CTruetypeFont::MakeDrawingFont(double pointSize) const
{
    return FontCache::DrawingFont(m_faceName, pointSize, m_bold, m_italic);
}

void CTruetypeFont::DrawScaled(wxGraphicsContext* gc, double scale, double originX, double originY,
                               double width, bool rotate, const wxColour& colour,
                               LetterOutlines outlines) const
{
    // Returning here, before any PushState, leaves the context's state untouched.
    if (!gc || m_text.empty())
        return;
    // The state is pushed only when turning and popped under the same flag, so the rotation does
    // not outlast this text.
    if (rotate) {
        gc->PushState();
        RotateAbout(gc, scale * m_pivot.x + originX, scale * m_pivot.y + originY, m_angle);
    }
    const wxFont font = MakeDrawingFont(PointSizeAtScale(m_pointSize, scale));
    const double left = scale * m_position.x + originX, top = scale * m_position.y + originY;
    DrawLetters(m_text, left, top, width, scale,
                [gc, &font, &colour, outlines](const wxString& piece, double x, double y) {
                    DrawOutputText(gc, font, colour, piece, x, y, outlines);
                });
    // This is empty for spread text, so bars go only under or through text drawn as one string.
    const std::vector<StyleLine> lines = StyleLines(width);
    if (!lines.empty()) {
        double widthPoints = 0, heightPoints = 0, baselinePoints = 0;
        FontCache::PrintedTextSize(m_faceName, m_pointSize, m_bold, m_italic, m_text, &widthPoints,
                                   &heightPoints, &baselinePoints);
        // FontCache gives the baseline's depth in points below the line's top, which is turned
        // into label units and then into device pixels.
        const double baseline = top + scale * baselinePoints * LabelUnitsPerPoint();
        for (const StyleLine& line : lines) {
            // A bar is never thinner than one device pixel, and it stays centred on its own line.
            const double thickness = std::max(scale * line.thickness, ThinnestContextLine);
            FillOutputRectangle(gc, colour, left, baseline + scale * line.centre - thickness / 2,
                                scale * line.length, thickness);
        }
    }
    if (rotate)
        gc->PopState();
}

void CTruetypeFont::DrawOnGraphicsContext(wxGraphicsContext* gc, double originX, double originY, double width,
                                          bool rotate) const
{
    // The screen adds the canvas origin, colours the text by its state and draws unhinted
    // outlines.
    DrawScaled(gc, dScreenPixelsPerUnit, dCanvasOriginX + originX, dCanvasOriginY + originY, width, rotate,
               StateColour(m_state), LetterOutlines::Unhinted);
}

void CTruetypeFont::DrawOnDC(wxGraphicsContext* gc, double originX, double originY, double width,
                             bool rotate) const
{
    // The outputs draw black with device hinting, from the output origin alone.
    DrawScaled(gc, dPrintPixelsPerUnit, originX, originY, width, rotate, DrawingBlack(),
               LetterOutlines::DeviceHinting);
}

void CTruetypeFont::Draw(wxGraphicsContext* gc, double originX, double originY) const
{
    DrawScaled(gc, dPrintPixelsPerUnit, originX, originY, 0.0, true, DrawingBlack(),
               LetterOutlines::DeviceHinting);
}

void CTruetypeFont::PDFCharsGlyph(PdfDocument* pdf, double originX, double originY, double width,
                                  bool rotate) const
{
    if (!pdf || m_text.empty())
        return;
    const double x = originX + m_position.x;
    double y = originY + m_position.y;
    const double spread = 0.95 * width;
    // Every return after this point, including the font failure, closes the transform with
    // StopTransform.
    pdf->StartTransform();
    if (rotate)
        pdf->Rotate(-m_angle, originX + m_pivot.x, originY + m_pivot.y);
    const wxString style = PdfStyle();
    // When the face cannot be loaded, the error is logged and nothing of the text is drawn.
    if (!pdf->AddFont(m_faceName, style)) {
        wxLogError(wxT("Failed to load font: %s"), m_faceName);
        pdf->StopTransform();
        return;
    }
    // Point size as in print, so the text has the same size on the label in every output.
    pdf->SetFont(m_faceName, style, m_pointSize);
    if (width <= 0) {
        pdf->Text(x, y, m_text);
    } else {
        if (rotate)
            y += spread;
        const size_t n = m_text.length();
        // This uses the same spacing rule as DrawLetters, in document units with no scale.
        const double advance = n > 1 ? spread / (n - 1) : 0.0;
        for (size_t i = 0; i < n; ++i)
            pdf->Text(x + i * advance, y, wxString(m_text[i]));
    }
    // The bars start at the point the text was written from; spread text gets none, because
    // StyleLines returns nothing for it.
    for (const StyleLine& line : StyleLines(width))
        pdf->Rect(x, y + line.centre - line.thickness / 2, line.length, line.thickness);
    pdf->StopTransform();
}

void CTruetypeFont::DrawToPdf(PdfDocument* pdf, double originX, double originY) const
{
    if (!pdf || m_text.empty())
        return;
    pdf->StartTransform();
    // The text is turned here, and false is passed below so that it is not turned twice.
    pdf->Rotate(-m_angle, originX + m_pivot.x, originY + m_pivot.y);
    // The document writes a text from its baseline: down by the ascent of the line from its top.
    const double ascent = pdf->SetFont(m_faceName, PdfStyle(), m_pointSize) ? pdf->TextAscent(m_text) : 0.0;
    PDFCharsGlyph(pdf, originX, originY + ascent, 0.0, false);
    pdf->StopTransform();
}

wxString CTruetypeFont::PdfStyle() const
{
    // Bold and italic give "BI"; neither gives an empty style.
    return wxString(m_bold ? wxT("B") : wxT("")) + (m_italic ? wxT("I") : wxT(""));
}

std::vector<CTruetypeFont::StyleLine> CTruetypeFont::StyleLines(double width) const
{
    std::vector<StyleLine> lines;
    // There are no bars when neither style is set, when the text is empty or when it is spread.
    if (!(m_underline || m_strikeThrough) || m_text.empty() || width > 0)
        return lines;
    // The bars run the text's whole printed width.
    const double length = PrintedExtent().width;
    const FontLineMetrics metrics = FontCache::LineMetrics(m_faceName, m_bold, m_italic);
    // The face's line metrics are multiplied by the em, the point size in label units; 12 pt in
    // inch mode gives an em of 1/6 inch.
    const double em = m_pointSize * LabelUnitsPerPoint();
    if (m_underline)
        lines.push_back(StyleLine{metrics.underlineCentre * em, metrics.underlineThickness * em, length});
    if (m_strikeThrough)
        lines.push_back(StyleLine{metrics.strikeCentre * em, metrics.strikeThickness * em, length});
    return lines;
}

void CTruetypeFont::BoxAsNewInUnitInForce()
{
    // The box is stored in the unit in force, so it must be set again after a change of unit.
    m_width = InchesInLabelUnits(NewTextBoxWidth);
    m_height = InchesInLabelUnits(NewTextBoxHeight);
}

TextExtent CTruetypeFont::PrintedExtent() const
{
    double widthPoints = 0, heightPoints = 0;
    FontCache::PrintedTextSize(m_faceName, m_pointSize, m_bold, m_italic, m_text, &widthPoints,
                               &heightPoints);
    return TextExtent{widthPoints * LabelUnitsPerPoint(), heightPoints * LabelUnitsPerPoint()};
}

TextExtent CTruetypeFont::GetTextExtent()
{
    const TextExtent extent = PrintedExtent();
    // Each call moves the pivot to the box's centre, so GetOutline turns about that centre.
    m_pivot = LabelPoint(m_position.x + extent.width / 2, m_position.y + extent.height / 2);
    return extent;
}

std::vector<LabelPoint> CTruetypeFont::GetOutline()
{
    const TextExtent extent = GetTextExtent();
    return TurnedRectangleOnCanvas(m_position.x, m_position.y, extent.width, extent.height, m_pivot, m_angle);
}
