#include "panels/PicturePanel.h"

#include <wx/button.h>
#include <wx/filedlg.h>

#include "objects/CPicture.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/logic/PanelNumbers.h"
#include "panels/logic/PictureFiles.h"
#include "platform/NumberText.h"
#include "platform/Prompts.h"

namespace
{
void AddSizeRow(wxWindow* area, PanelHost* host, CPicture* picture, const wxString& caption, double* field)
{
    wxBoxSizer* row = AddRowSizer(area);
    AddCaption(area, row, caption);
    wxTextCtrl* box = MakeNumberBox(area, LengthText(*field), 60, wxTE_NOHIDESEL);
    row->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    BindTypedNumber(
        box, host, MinimumPictureSize, MaximumCoordinate, LengthText, [field] { return *field; },
        [picture, field](double v) {
            *field = v;
            picture->LoadBitmap(0);
        });
    const StepButtons steps = AddStepButtons(area, row);
    for (const auto& [button, direction] : {std::make_pair(steps.plus, 1), std::make_pair(steps.minus, -1)}) {
        const int step = direction;
        button->Bind(wxEVT_BUTTON, [host, picture, box, field, step](wxCommandEvent&) {
            *field = StepPictureSize(*field, step);
            box->ChangeValue(LengthText(*field));
            picture->LoadBitmap(0); // the canvas shows the picture at its new size
            host->RepaintFrame();
        });
    }
}
} // namespace

void BuildPicturePanel(PanelHost* host, wxWindow* area, CPicture* picture)
{
    ResetPropertyArea(area);
    AddTitle(area, wxT("Image Properties"));

    // One row each, so that the panel fits the properties area.
    for (const auto& [caption, field] : {std::make_pair("Coordinate X:", &picture->m_position.x),
                                         std::make_pair("Coordinate Y:", &picture->m_position.y)}) {
        wxBoxSizer* positionRow = AddRowSizer(area);
        AddCaption(area, positionRow, caption);
        wxTextCtrl* box = MakeNumberBox(area, LengthText(*field), 60, wxTE_NOHIDESEL);
        positionRow->Add(box, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
        double* value = field;
        BindTypedNumber(
            box, host, 0.0, MaximumCoordinate, LengthText, [value] { return *value; },
            [value](double v) { *value = v; });
    }
    AddSizeRow(area, host, picture, wxT("Width:"), &picture->m_width);
    AddSizeRow(area, host, picture, wxT("Height:"), &picture->m_height);
    AddAngleRow(area, host, picture);

    wxBoxSizer* pathRow = AddRowSizer(area);
    AddCaption(area, pathRow, wxT("Image Path:"));
    // The path takes the width of the row, the button what it needs. A picture is chosen through Browse,
    // which checks the file it loads: the box only shows the path.
    auto* path = AtLeastBestSize(
        new wxTextCtrl(area, wxID_ANY, picture->m_imagePath, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
        wxDefaultSize);
    pathRow->Add(path, 1, wxRIGHT | wxALIGN_CENTER_VERTICAL, 5);
    auto* browse = AtLeastBestSize(new wxButton(area, wxID_ANY, wxT("Browse...")), wxSize(80, -1));
    pathRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    browse->Bind(wxEVT_BUTTON, [host, picture, path](wxCommandEvent&) {
        const wxString chosen = ChooseFile(wxT("Open Image"), wxString(), wxString(), ImageFileFilter,
                                           wxFD_OPEN | wxFD_FILE_MUST_EXIST, host->GetFrameWindow());
        if (chosen.empty())
            return;
        // A file that cannot be read would leave the old picture under the new path: keep both instead.
        wxString reason;
        if (!CanLoadImageFile(chosen, picture->KeptSize(), reason)) {
            ShowMessage(reason, wxT("Error"), wxOK | wxICON_ERROR, host->GetFrameWindow());
            return;
        }
        path->ChangeValue(chosen);
        picture->SetImagePath(chosen);
        host->RepaintFrame();
    });
    area->GetSizer()->Layout();
}
