#include "objects/CTruetypeFont.h"

#include <cmath>
#include <cstdlib>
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
    const double advance = n > 1 ? width * scale * 0.95 / (n - 1) : 0.0;
    for (size_t i = 0; i < n; ++i)
        drawString(wxString(text[i]), x0 + i * advance, y0);
}
} // namespace

double OutputPointSize(double pointSize)
{
    const double outputPixelsPerInch = bUseMetric ? dPrintPixelsPerUnit * 25.4 : dPrintPixelsPerUnit;
    return pointSize * outputPixelsPerInch / TextLayoutPixelsPerInch();
}

CTruetypeFont::CTruetypeFont(const LabelPoint& position, const wxString& face, float pointSize,
                             const wxString& text)
    : m_faceName(face), m_pointSize(pointSize), m_text(text)
{
    m_name = wxT("text");
    SetKind(KIND_TEXT);
    m_scaleDirection = 0.0;
    m_position = LabelPoint(position.x, position.y);
    const wxSize pixels = MeasureText();
    m_centre = LabelPoint(m_position.x + pixels.x / (2 * dScreenPixelsPerUnit),
                          m_position.y + pixels.y / (2 * dScreenPixelsPerUnit));
    m_pivot = m_centre;
}

wxFont CTruetypeFont::MakeDrawingFont(double pointSize) const
{
    return FontCache::DrawingFont(m_faceName, pointSize, m_bold, m_italic);
}

// The sheet view shows labels small, so texts are drawn larger there by the inverse of the zoom.
double CTruetypeFont::ScreenPointSize() const
{
    return bLabelView ? m_pointSize : m_pointSize * 2 / dLabelViewZoom;
}

void CTruetypeFont::DrawOnGraphicsContext(wxGraphicsContext* gc, double originX, double originY, double width,
                                          bool rotate) const
{
    if (!gc)
        return;
    const double s = dScreenPixelsPerUnit;
    if (rotate) {
        gc->PushState();
        RotateAbout(gc, s * m_pivot.x + dCanvasOriginX + originX, s * m_pivot.y + dCanvasOriginY + originY,
                    m_angle);
    }
    gc->SetFont(MakeDrawingFont(ScreenPointSize()), StateColour(m_state));
    DrawLetters(m_text, s * m_position.x + dCanvasOriginX + originX,
                s * m_position.y + dCanvasOriginY + originY, width, s,
                [gc](const wxString& piece, double x, double y) { gc->DrawText(piece, x, y); });
    if (rotate)
        gc->PopState();
}

void CTruetypeFont::DrawOnDC(wxGraphicsContext* gc, double originX, double originY, double width,
                             bool rotate) const
{
    if (!gc || m_text.empty())
        return;
    const double s = dPrintPixelsPerUnit;
    if (rotate) {
        gc->PushState();
        RotateAbout(gc, s * m_pivot.x + originX, s * m_pivot.y + originY, m_angle);
    }
    const wxFont font = MakeDrawingFont(OutputPointSize(m_pointSize));
    DrawLetters(m_text, s * m_position.x + originX, s * m_position.y + originY, width, s,
                [gc, &font](const wxString& piece, double x, double y) {
                    DrawOutputText(gc, font, *wxBLACK, piece, x, y);
                });
    if (rotate)
        gc->PopState();
}

void CTruetypeFont::Draw(wxGraphicsContext* gc, double originX, double originY) const
{
    if (!gc || m_text.empty())
        return;
    const double s = dPrintPixelsPerUnit;
    gc->PushState();
    RotateAbout(gc, s * m_pivot.x + originX, s * m_pivot.y + originY, m_angle);
    const wxFont font = MakeDrawingFont(OutputPointSize(m_pointSize));
    DrawOutputText(gc, font, *wxBLACK, m_text, s * m_position.x + originX, s * m_position.y + originY);
    gc->PopState();
}

void CTruetypeFont::PDFCharsGlyph(PdfDocument* pdf, double originX, double originY, double width,
                                  bool rotate) const
{
    if (!pdf || m_text.empty())
        return;
    const double x = originX + m_position.x;
    double y = originY + m_position.y;
    const double spread = 0.95 * width;
    pdf->StartTransform();
    if (rotate)
        pdf->Rotate(-m_angle, originX + m_pivot.x, originY + m_pivot.y);
    wxString style;
    if (m_bold)
        style += wxT("B");
    if (m_italic)
        style += wxT("I");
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
        const double advance = n > 1 ? spread / (n - 1) : 0.0;
        for (size_t i = 0; i < n; ++i)
            pdf->Text(x + i * advance, y, wxString(m_text[i]));
    }
    pdf->StopTransform();
}

TextExtent CTruetypeFont::GetTextExtent(wxGraphicsContext* gc)
{
    const wxFont font = MakeDrawingFont(ScreenPointSize());
    double w = 0, h = 0;
    if (!gc) {
        FontCache::MeasureOnGraphicsContext(font, m_text, &w, &h);
    } else if (!m_text.empty()) {
        gc->SetFont(font, *wxBLACK);
        gc->GetTextExtent(m_text, &w, &h);
    }
    m_pivot = LabelPoint(m_position.x + w / (2 * dScreenPixelsPerUnit),
                         m_position.y + h / (2 * dScreenPixelsPerUnit));
    return TextExtent{w / dScreenPixelsPerUnit, h / dScreenPixelsPerUnit};
}

wxSize CTruetypeFont::MeasureText() const
{
    const FontCache::DcMeasure measure = FontCache::MeasureOnMemoryDC(
        m_faceName, static_cast<int>(m_pointSize), m_bold, m_italic, m_underline, m_strikeThrough, m_text);
    return wxSize(measure.extent.x + std::abs(measure.averageCharWidth) / 4, measure.extent.y);
}

std::vector<LabelPoint> CTruetypeFont::GetOutline()
{
    const double s = dScreenPixelsPerUnit;
    const double w = std::trunc(m_boxPixelWidth) / s;
    const double h = 3 * std::trunc(m_boxPixelHeight) / s;
    m_pivot = LabelPoint(m_position.x + w / 2, m_position.y + h / 2);
    return TurnedRectangleOnCanvas(m_position.x, m_position.y, w, h, m_pivot, m_angle);
}
