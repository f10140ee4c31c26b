// Commands and canvas mouse handlers that their own files take over: until then each one leaves the
// design and the layout as they are.
#include <wx/event.h>
#include <wx/panel.h>

#include "app/Frame.h"

void wxCorvinaFrame::OnLoadSettings(wxCommandEvent&) {}

void wxCorvinaFrame::OnSaveSettings(wxCommandEvent&) {}

void wxCorvinaFrame::OnPrint(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportPdf(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportImages(wxCommandEvent&) {}

void wxCorvinaFrame::OnSettings(wxCommandEvent&) {}

void wxCorvinaFrame::BuildSheetPanel() {}

void wxCorvinaFrame::BuildExportPanel() {}

void wxCorvinaFrame::ShowObjectPanel(CObject*)
{
    EmptyPropertyPanel();
}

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
