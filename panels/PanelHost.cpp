/*
 * Shows the toolkit's font dialog over the frame window and, on OK, hands back the chosen font's
 * face name.
 */
#include "panels/PanelHost.h"

#include <wx/fontdlg.h>

bool PanelHost::ChooseFont(const wxFontData& preset, wxString& faceName)
{
    wxFontDialog dialog(GetFrameWindow(), preset);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    faceName = dialog.GetFontData().GetChosenFont().GetFaceName();
    return true;
}
