// Fitting the sheet or the label into the canvas.
#include <algorithm>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>

#include "app/Frame.h"
#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"

namespace
{
// Room the palette and properties area take beside the canvas, and toolbar and status strip above it.
constexpr int SideRoom = 368;
constexpr int TopRoom = 150;
} // namespace

void wxCorvinaFrame::RecalcLayout()
{
    // The palette, the properties area and the two strips may take more than the room the fit keeps for
    // them (their controls' sizes on this toolkit, the panel shown): the canvas has that much less.
    int sideWidth = 0, stripHeight = 0;
    for (wxWindow* side :
         {static_cast<wxWindow*>(m_palettePanel), static_cast<wxWindow*>(m_propertyScroller)})
        if (side)
            sideWidth += side->GetEffectiveMinSize().GetWidth();
    for (wxWindow* strip : {static_cast<wxWindow*>(m_toolbarPanel), static_cast<wxWindow*>(m_statusPanel)})
        if (strip)
            stripHeight += strip->GetEffectiveMinSize().GetHeight();
    FrameView view;
    view.displayWidth = m_displayWidth - std::max(0, sideWidth - SideRoom);
    view.displayHeight = m_displayHeight - std::max(0, stripHeight - TopRoom);
    // GTK reports no caption height before the window manager decorates the frame.
    view.captionHeight = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this));
    view.zoom = m_zoom;
    view.labelView = bLabelView;
    const CanvasFit fit = RepairAndFitLayout(view);
    m_fittedWidth = fit.fittedWidth;
    m_fittedHeight = fit.fittedHeight;
    m_canvasAreaWidth = fit.canvasAreaWidth;
    m_canvasAreaHeight = fit.canvasAreaHeight;
    dScreenPixelsPerUnit = fit.pixelsPerUnit;
    dCanvasOriginX = fit.originX;
    dCanvasOriginY = fit.originY;
}

void wxCorvinaFrame::OnSize(wxSizeEvent& event)
{
    m_displayWidth = event.GetSize().GetWidth();
    m_displayHeight = event.GetSize().GetHeight();
    RecalcLayout();
    if (m_canvas) {
        m_canvas->SetSize(std::max(0, m_displayWidth - SideRoom), std::max(0, m_displayHeight - TopRoom));
        m_canvas->Refresh(true);
    }
    event.Skip();
}

void wxCorvinaFrame::OnFrameDoubleClick(wxMouseEvent& event)
{
    event.Skip();
}

int wxCorvinaFrame::CurrentLabelRecord() const
{
    return static_cast<int>(RecordOfCell(0, 0, nCurrentPage) + m_currentRecord);
}
