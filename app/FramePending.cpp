// Commands and canvas mouse handlers that their own files take over: until then each one leaves the
// design and the layout as they are.
#include <wx/event.h>
#include <wx/panel.h>

#include "app/Frame.h"

void wxCorvinaFrame::OnLoadSettings(wxCommandEvent&) {}

void wxCorvinaFrame::OnSaveSettings(wxCommandEvent&) {}

void wxCorvinaFrame::OnSettings(wxCommandEvent&) {}

void wxCorvinaFrame::BuildSheetPanel() {}

void wxCorvinaFrame::ShowTableProperties() {}

// Empties the properties area whatever object is given.
void wxCorvinaFrame::ShowObjectPanel(CObject*)
{
    EmptyPropertyPanel();
}

// Empties the area first, then replaces the first entry holding that address, or erases it when
// the replacement is null; it returns right after the erase so the invalidated iterator is never
// advanced, and an address not in the list changes nothing.
void wxCorvinaFrame::ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement)
{
    EmptyPropertyPanel();
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (it->get() != object)
            continue;
        if (replacement)
            *it = std::move(replacement);
        else
            m_objects.erase(it);
        return;
    }
}

void wxCorvinaFrame::ConvertSelectedTextToBarcode() {}

void wxCorvinaFrame::ConvertSelectedBarcodeToText() {}

// Saves the pointer in pixels and repaints without erasing, so the paint pass redraws the pointer
// ticks at the new place.
void wxCorvinaFrame::OnCanvasMotion(wxMouseEvent& event)
{
    m_pointerX = static_cast<float>(event.GetX());
    m_pointerY = static_cast<float>(event.GetY());
    m_canvas->Refresh(false);
}

// F35 hands the event on to default handling, as do the three handlers below it.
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
