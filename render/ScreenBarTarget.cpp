#include <wx/brush.h>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "render/BarTarget.h"

double ScreenTextHeight(wxGraphicsContext* gc, const CBarcode& barcode, const wxString& text)
{
    CTruetypeFont measure(LabelPoint(0, 0), barcode.m_fontFace, static_cast<float>(barcode.m_fontSize), text);
    return measure.GetTextExtent(gc).height;
}

ScreenBarTarget::ScreenBarTarget(wxGraphicsContext* gc, double cellX, double cellY, const CBarcode& barcode)
    : BarTarget(barcode), m_gc(gc), m_cellX(cellX), m_cellY(cellY)
{
}

ScreenBarTarget::~ScreenBarTarget()
{
    if (m_turned)
        m_gc->PopState();
}

void ScreenBarTarget::BeginTurned()
{
    const double s = dScreenPixelsPerUnit;
    m_gc->PushState();
    m_turned = true;
    TurnContextAbout(m_gc, s * m_barcode.m_pivot.x + dCanvasOriginX + m_cellX,
                     s * m_barcode.m_pivot.y + dCanvasOriginY + m_cellY, m_barcode.m_angle);
    // Bars are filled only: an outline would widen every bar against its spaces.
    m_gc->SetPen(*wxTRANSPARENT_PEN);
    m_gc->SetBrush(wxBrush(StateColour(m_barcode.m_state)));
}

void ScreenBarTarget::DevicePosition(const BarRect& bar, double& px, double& py, double& pw, double& ph) const
{
    const double s = dScreenPixelsPerUnit;
    px = s * bar.x + dCanvasOriginX + m_cellX;
    pw = s * bar.w;
    py = s * bar.y + dCanvasOriginY + m_cellY;
    ph = s * bar.h;
    // The label view shows crisp bars; the small sheet view keeps the true proportions.
    if (bLabelView) {
        SnapSpanToPixels(px, pw);
        SnapSpanToPixels(py, ph);
    }
}

void ScreenBarTarget::Bar(double x, double y, double w, double h)
{
    double px, py, pw, ph;
    DevicePosition(BarRect{x, y, w, h}, px, py, pw, ph);
    m_gc->DrawRectangle(px, py, pw, ph);
}

void ScreenBarTarget::Bars(const std::vector<BarRect>& bars)
{
    if (bars.empty())
        return;
    wxGraphicsPath path = m_gc->CreatePath();
    for (const BarRect& bar : bars) {
        double px, py, pw, ph;
        DevicePosition(bar, px, py, pw, ph);
        path.AddRectangle(px, py, pw, ph);
    }
    // Winding rule: touching or overlapping bars make one dark area, never a hole.
    m_gc->FillPath(path, wxWINDING_RULE);
}

void ScreenBarTarget::Text(const wxString& text, double x, double y, double spreadWidth, bool turned)
{
    const CTruetypeFont label = BarcodeTextObject(m_barcode, text, x, y, turned);
    label.DrawOnGraphicsContext(m_gc, m_cellX, m_cellY, spreadWidth, turned);
}
