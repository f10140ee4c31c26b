/*
 * Draws a barcode's bars and text to a graphics context for output, scaling unit coordinates by
 * dPrintPixelsPerUnit and offsetting them by the cell's position. BeginTurned pushes context state
 * that the destructor pops, so the turn lasts as long as the target.
 */
#include <wx/brush.h>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "render/BarTarget.h"

OutputBarTarget::OutputBarTarget(wxGraphicsContext* gc, double cellX, double cellY, const CBarcode& barcode)
    : ContextBarTarget(gc, barcode), m_cellX(cellX), m_cellY(cellY)
{
}

OutputBarTarget::~OutputBarTarget()
{
    if (m_turned)
        m_gc->PopState();
}

void OutputBarTarget::BeginTurned()
{
    const double s = dPrintPixelsPerUnit;
    m_gc->PushState();
    m_turned = true;
    // The pivot is scaled and offset just as DevicePosition places bars.
    TurnAbout(s * m_barcode.m_pivot.x + m_cellX, s * m_barcode.m_pivot.y + m_cellY);
    // With antialiasing off, bars placed on whole pixels get hard edges.
    m_gc->SetAntialiasMode(wxANTIALIAS_NONE);
    // Filled only: an outline would make every bar one pixel wider than its module.
    m_gc->SetPen(*wxTRANSPARENT_PEN);
    m_gc->SetBrush(wxBrush(DrawingBlack()));
}

BarRect OutputBarTarget::DevicePosition(const BarRect& bar) const
{
    const double s = dPrintPixelsPerUnit;
    // Only the position takes the cell offset; width and height are just scaled.
    return OnWholePixels(BarRect{s * bar.x + m_cellX, s * bar.y + m_cellY, s * bar.w, s * bar.h});
}

void OutputBarTarget::Text(const wxString& text, double x, double y, double spreadWidth, bool turned)
{
    // DrawOnDC gives the text its printed size.
    const CTruetypeFont label = BarcodeTextObject(m_barcode, text, x, y, turned);
    label.DrawOnDC(m_gc, m_cellX, m_cellY, spreadWidth, turned);
}
