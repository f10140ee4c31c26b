/*
 * Draws barcode bars and text onto the screen's graphics context. Each position maps from label
 * units to canvas pixels by scaling with dScreenPixelsPerUnit, then adding the canvas origin and
 * this cell's offset. BeginTurned pushes the context state and turns it, and the destructor pops
 * that state, so a turned target must stay alive until all its bars are drawn.
 */
#include <wx/brush.h>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "render/BarTarget.h"

ScreenBarTarget::ScreenBarTarget(wxGraphicsContext* gc, double cellX, double cellY, const CBarcode& barcode)
    : ContextBarTarget(gc, barcode), m_cellX(cellX), m_cellY(cellY)
{
}

ScreenBarTarget::~ScreenBarTarget()
{
    // Pops only the state that BeginTurned pushed, which keeps the context's state stack balanced.
    if (m_turned)
        m_gc->PopState();
}

void ScreenBarTarget::BeginTurned()
{
    const double s = dScreenPixelsPerUnit;
    m_gc->PushState();
    m_turned = true;
    // The pivot goes through the same mapping as DevicePosition, so bars turn about their own
    // on-screen point.
    TurnAbout(s * m_barcode.m_pivot.x + dCanvasOriginX + m_cellX,
              s * m_barcode.m_pivot.y + dCanvasOriginY + m_cellY);
    // Bars are filled only: an outline would widen every bar against its spaces.
    m_gc->SetPen(*wxTRANSPARENT_PEN);
    m_gc->SetBrush(wxBrush(StateColour(m_barcode.m_state)));
}

BarRect ScreenBarTarget::DevicePosition(const BarRect& bar) const
{
    const double s = dScreenPixelsPerUnit;
    // For example, with a scale of 2, bar.x of 10, an origin of 5 and a cell of 100, the device x
    // is 125.
    BarRect device{s * bar.x + dCanvasOriginX + m_cellX, s * bar.y + dCanvasOriginY + m_cellY, s * bar.w,
                   s * bar.h};
    // The label view shows crisp bars; the small sheet view keeps the true proportions.
    return bLabelView ? OnWholePixels(device) : device;
}

void ScreenBarTarget::Text(const wxString& text, double x, double y, double spreadWidth, bool turned)
{
    const CTruetypeFont label = BarcodeTextObject(m_barcode, text, x, y, turned);
    // The cell offset is passed again here, so the font object applies it itself.
    label.DrawOnGraphicsContext(m_gc, m_cellX, m_cellY, spreadWidth, turned);
}
