// The small handlers of the database wizard: the inputs that enable Next, the file browser, the table and
// field lists, the image buttons and Close.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "data/DatabaseType.h"
#include "dialogs/ButtonImages.h"
#include "dialogs/DBWizardDlg.h"
#include "dialogs/WrappedText.h"
#include "platform/Prompts.h"

namespace
{
// Each entry ties a bitmap button's id to the image it shows and the tooltip it gets on hover.
struct ImageButtonInfo {
    int id;
    const wxChar* image;
    const wxChar* tooltip;
};
// Buttons whose id is not listed here get neither the brightened image nor a tooltip from the
// enter and leave handlers.
const ImageButtonInfo ImageButtons[] = {
    {121, wxT("\\image\\execute.png"), wxT("Run the query and list its fields")},
    {122, wxT("\\image\\clear.png"), wxT("Choose every field again")},
};

// Linear search of the static table; returns a pointer into it, or nullptr for an unknown id.
const ImageButtonInfo* FindImageButton(int id)
{
    for (const ImageButtonInfo& info : ImageButtons)
        if (info.id == id)
            return &info;
    return nullptr;
}
} // namespace

void DBWizardDlg::OnTypeChoice(wxCommandEvent&)
{
    // Selection 0 counts as no type chosen, so Next needs an index above 0.
    m_nextButton->Enable(m_typeChoice->GetSelection() > 0);
}

// The path is checked as it is typed, and the reason it cannot be opened stands under it, wrapped to the
// dialog's width: Next is offered only for a regular file.
void DBWizardDlg::OnFilePathChanged(wxCommandEvent&)
{
    ShowPathStatus();
}

void DBWizardDlg::OnLatePathAnswer()
{
    // A check answer that arrives after the wizard moved on, or while the file box is hidden,
    // leaves the screen alone.
    if (m_nStep == 1 && m_fileText->IsShown())
        ShowPathStatus();
}

void DBWizardDlg::ShowPathStatus()
{
    // An empty reason means the path can be opened.
    const wxString reason = m_pathCheck->WhyNot(m_fileText->GetValue());
    // The wrap width leaves the text box's left offset on both sides: a 400 px client with the box
    // at x 12 wraps at 376 px.
    m_fileStatus->SetLabel(
        WrapToWidth(*m_fileStatus, reason, GetClientSize().GetWidth() - 2 * m_fileText->GetPosition().x));
    // The status line shows only when there is a reason and the file box is on screen.
    m_fileStatus->Show(!reason.empty() && m_fileText->IsShown());
    Layout();
    m_nextButton->Enable(reason.empty());
}

void DBWizardDlg::OnDataSourceChanged(wxCommandEvent&)
{
    // The typed data source is kept as it changes, since an empty one means the separate fields
    // are used instead.
    m_strDataSource = m_dataSourceText->GetValue();
    m_nextButton->Enable(InputsComplete());
}

void DBWizardDlg::OnServerFieldChanged(wxCommandEvent&)
{
    m_nextButton->Enable(InputsComplete());
}

bool DBWizardDlg::InputsComplete() const
{
    // Step 2 is always complete, step 0 needs a type, and step 1 depends on whether the database
    // is a file or a server.
    if (m_nStep == 2)
        return true;
    if (m_nStep != 1)
        return m_typeChoice->GetSelection() > 0;
    if (IsFileDatabase(m_nDatabaseType))
        return m_pathCheck->WhyNot(m_fileText->GetValue()).empty();
    // A data source on its own is enough; only without one must all five server fields be filled.
    if (!m_dataSourceText->GetValue().empty())
        return true;
    // With host, port, database and user filled but no password, this returns false.
    for (wxTextCtrl* field : {m_hostText, m_portText, m_databaseText, m_userText, m_passwordText})
        if (field->GetValue().empty())
            return false;
    return true;
}

void DBWizardDlg::OnBrowseFile(wxCommandEvent&)
{
    wxString filter;
    // Only the Access and SQLite types have a file filter; any other selection warns and opens no
    // dialog.
    switch (m_typeChoice->GetSelection()) {
    case DB_ACCESS:
        filter = wxT("Access Database (*.accdb;*.mdb)|*.accdb;*.mdb|All Files (*.*)|*.*");
        break;
    case DB_SQLITE:
        filter = wxT("SQLite Database (*.db;*.sqlite)|*.db;*.sqlite|All Files (*.*)|*.*");
        break;
    default:
        ShowMessage(wxT("Please select a valid database type."), wxT("Warning"), wxICON_EXCLAMATION);
        return;
    }
    wxFileDialog dialog(this, wxT("Select Database File"), wxString(), wxString(), filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize, wxT("filedlg"));
    // Cancelling the dialog leaves the path and Next as they were.
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_fileText->SetValue(dialog.GetPath());
    m_nextButton->Enable();
}

void DBWizardDlg::OnTableSelected(wxListEvent& event)
{
    const long row = event.GetIndex();
    // An index outside the stored names is ignored, so the list and m_tableNames must hold the
    // same rows.
    if (row < 0 || static_cast<size_t>(row) >= m_tableNames.size())
        return;
    // Names come from the database: quoted as identifiers of its dialect, they can only name a table.
    if (m_nDatabaseType >= DB_ACCESS && m_nDatabaseType <= DB_ORACLE)
        m_sqlText->SetValue(wxT("SELECT * FROM ") + QuoteTableName(m_nDatabaseType, m_tableNames[row]));
    else
        m_sqlText->SetValue(wxString());
}

void DBWizardDlg::OnFieldToggled(wxListEvent& event)
{
    const long row = event.GetIndex();
    if (row < 0 || static_cast<size_t>(row) >= m_fieldFlags.size())
        return;
    // The flag flips between 0, chosen, and 1, left out.
    SetFieldFlag(row, m_fieldFlags[row] == 0 ? 1 : 0);
    // The list is redrawn so the row shows its new state.
    m_fieldList->Refresh();
}

// Every row back to chosen: the quickest way to start the choice again.
void DBWizardDlg::OnClearButton(wxCommandEvent&)
{
    // Every flag goes back to 0, chosen.
    for (size_t k = 0; k < m_fieldFlags.size(); ++k)
        SetFieldFlag(static_cast<long>(k), 0);
    m_fieldList->Refresh();
}

void DBWizardDlg::OnImageButtonEnter(wxMouseEvent& event)
{
    // Events from anything but a bitmap button give null here and are ignored.
    auto* button = wxDynamicCast(event.GetEventObject(), wxBitmapButton);
    const ImageButtonInfo* info = button ? FindImageButton(button->GetId()) : nullptr;
    if (!info)
        return;
    // Entering brightens the image and sets the tooltip; leaving restores the plain image.
    SetButtonImageBrightened(info->image, button);
    button->SetToolTip(info->tooltip);
}

void DBWizardDlg::OnImageButtonLeave(wxMouseEvent& event)
{
    auto* button = wxDynamicCast(event.GetEventObject(), wxBitmapButton);
    const ImageButtonInfo* info = button ? FindImageButton(button->GetId()) : nullptr;
    if (info)
        SetButtonImage(info->image, button);
}

void DBWizardDlg::OnClose(wxCommandEvent&)
{
    // Close ends the wizard with wxID_CANCEL.
    Finish(wxID_CANCEL);
}
