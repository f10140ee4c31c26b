#include "panels/PanelHost.h"

#include <wx/filedlg.h>
#include <wx/fontdlg.h>

#include "panels/logic/PictureFiles.h"

bool PanelHost::ChooseFont(const wxFontData& preset, wxString& faceName)
{
    wxFontDialog dialog(GetFrameWindow(), preset);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    faceName = dialog.GetFontData().GetChosenFont().GetFaceName();
    return true;
}

bool PanelHost::ChooseImageFile(wxString& path)
{
    wxFileDialog dialog(GetFrameWindow(), wxT("Open Image"), wxString(), wxString(), ImageFileFilter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    path = dialog.GetPath();
    return true;
}
