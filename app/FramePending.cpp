// Commands and canvas mouse handlers that their own files take over: until then each one leaves the
// design and the layout as they are.
#include <wx/event.h>
#include <wx/panel.h>

#include "app/Frame.h"

void wxCorvinaFrame::OnPrint(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportPdf(wxCommandEvent&) {}

void wxCorvinaFrame::OnExportImages(wxCommandEvent&) {}

void wxCorvinaFrame::BuildExportPanel() {}

