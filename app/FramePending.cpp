// Commands and canvas mouse handlers that their own files take over: until then each one leaves the
// design and the layout as they are.
#include <wx/event.h>
#include <wx/panel.h>

#include "app/Frame.h"

void wxCorvinaFrame::OnPrint(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportPdf(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportImages(wxCommandEvent&) {}

void wxCorvinaFrame::BuildExportPanel() {}

void wxCorvinaFrame::ShowTableProperties() {}

void wxCorvinaFrame::OnCanvasMotion(wxMouseEvent& event)
{
    m_pointerX = static_cast<float>(event.GetX());
    m_pointerY = static_cast<float>(event.GetY());
    m_canvas->Refresh(false);
}

void wxCorvinaFrame::F35(wxMouseEvent& event)
{
    event.Skip();
}

void wxCorvinaFrame::OnCanvasLeftUp(wxMouseEvent& event)
{
    event.Skip();
}

void wxCorvinaFrame::OnCanvasLeftDClick(wxMouseEvent& event)
{
    event.Skip();
}

void wxCorvinaFrame::OnCanvasRightDown(wxMouseEvent& event)
{
    event.Skip();
}
