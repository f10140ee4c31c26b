/*
 * Builds the wizard's window and the helpers its steps use. The constructor makes every control,
 * then lays them all out in one vertical sizer and hides the file, server and query groups; the
 * Show*Screen methods reveal a group per step. Each field row carries a flag in m_fieldFlags that
 * is also its image index, tick for 0 and cross for 1, and GetSelectedFieldIndices reads those
 * flags back.
 */
#include "dialogs/DBWizardDlg.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "data/wizard/WizardSource.h"
#include "objects/InterfaceImages.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

namespace
{
// Fixed ids given to the execute and clear buttons once they exist, whether they were made from a
// picture or from art.
constexpr int ExecuteButtonId = 121;
constexpr int ClearButtonId = 122;

// Stands in for a missing interface picture, so that the wizard keeps its execute and clear buttons.
wxBitmapButton* MakeArtButton(wxWindow* parent, const wxArtID& art)
{
    // The art bitmap is taken at ButtonIconSize and the button is that size, the same as a picture
    // button from CreateImageButton.
    return new wxBitmapButton(parent, wxID_ANY, wxArtProvider::GetBitmap(art, wxART_BUTTON, ButtonIconSize),
                              wxDefaultPosition, ButtonIconSize, wxBU_AUTODRAW);
}
} // namespace

DBWizardDlg::DBWizardDlg(wxWindow* parent, std::vector<ColumnBinding>& columnBindings)
    : wxDialog(parent, wxID_ANY, wxT("Database Connection Wizard"), wxDefaultPosition, wxSize(800, 495),
               wxDEFAULT_DIALOG_STYLE),
      m_columnBindings(columnBindings)
{
    // MakeControls must run first: LayOutControls adds and hides the controls it made.
    MakeControls();
    LayOutControls();
}

// The source closes on its own thread: at once when idle, once its call returns when it was given up.
DBWizardDlg::~DBWizardDlg() = default;

void DBWizardDlg::MakeControls()
{
    // Entry 0 is a prompt rather than a type, and the choice starts on it.
    const wxString types[] = {wxT("Select a database type"),
                              wxT("Microsoft Access file"),
                              wxT("SQLite file"),
                              wxT("MySQL"),
                              wxT("Microsoft SQL Server"),
                              wxT("PostgreSQL"),
                              wxT("MySQL (UID and PWD)")};
    m_typeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxSize(200, -1), WXSIZEOF(types), types);
    m_typeChoice->SetSelection(0);
    m_typeChoice->Bind(wxEVT_CHOICE, &DBWizardDlg::OnTypeChoice, this);
    m_typeLabel = new wxStaticText(this, wxID_ANY, wxT("Select Database Type:"));
    m_fileLabel = new wxStaticText(this, wxID_ANY, wxT("Path and name of database file:"));
    m_fileText = new wxTextCtrl(this, wxID_ANY);
    m_fileStatus = new wxStaticText(this, wxID_ANY, wxString());
    m_browseButton = new wxButton(this, wxID_OK, wxT("Browse"));
    m_browseButton->Bind(wxEVT_BUTTON, &DBWizardDlg::OnBrowseFile, this);

    m_dataSourceLabel = new wxStaticText(this, wxID_ANY, wxT("Data Source:"));
    m_dataSourceText = new wxTextCtrl(this, wxID_ANY);
    m_separatorLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 2), wxLI_HORIZONTAL);
    m_hostLabel = new wxStaticText(this, wxID_ANY, wxT("Host Server:"));
    m_hostText = new wxTextCtrl(this, wxID_ANY);
    m_portLabel = new wxStaticText(this, wxID_ANY, wxT("Port:"));
    m_portText = new wxTextCtrl(this, wxID_ANY);
    m_databaseLabel = new wxStaticText(this, wxID_ANY, wxT("Database:"));
    m_databaseText = new wxTextCtrl(this, wxID_ANY);
    m_userLabel = new wxStaticText(this, wxID_ANY, wxT("Username:"));
    m_userText = new wxTextCtrl(this, wxID_ANY);
    m_passwordLabel = new wxStaticText(this, wxID_ANY, wxT("Password:"));
    m_passwordText =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);

    m_tableList =
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(150, 270), wxLC_REPORT | wxLC_SINGLE_SEL);

    // Each picture button falls back to a stock art button when its file is missing or unreadable;
    // CreateImageButton has then already shown its message and left the pointer null.
    CreateImageButton(this, wxT("\\image\\execute.png"), &m_executeButton);
    if (!m_executeButton)
        m_executeButton = MakeArtButton(this, wxART_GO_FORWARD);
    CreateImageButton(this, wxT("\\image\\clear.png"), &m_clearButton);
    if (!m_clearButton)
        m_clearButton = MakeArtButton(this, wxART_UNDO);
    // Ids are set after creation because both ways of making the buttons give wxID_ANY.
    m_executeButton->SetId(ExecuteButtonId);
    m_clearButton->SetId(ClearButtonId);
    m_executeButton->Bind(wxEVT_BUTTON, &DBWizardDlg::OnExecuteSql, this);
    m_clearButton->Bind(wxEVT_BUTTON, &DBWizardDlg::OnClearButton, this);
    for (wxBitmapButton* button : {m_executeButton, m_clearButton}) {
        button->Bind(wxEVT_ENTER_WINDOW, &DBWizardDlg::OnImageButtonEnter, this);
        button->Bind(wxEVT_LEAVE_WINDOW, &DBWizardDlg::OnImageButtonLeave, this);
    }

    m_sqlText =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(450, 90), wxTE_MULTILINE);

    // Image index 0 is the tick and 1 the cross, matching the field flags (0 chosen, 1 left out),
    // so SetFieldFlag can pass a flag straight as the image.
    auto* images = new wxImageList(16, 16, true);
    images->Add(wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_BUTTON, wxSize(16, 16)));
    images->Add(wxArtProvider::GetBitmap(wxART_CROSS_MARK, wxART_BUTTON, wxSize(16, 16)));
    m_fieldList =
        new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(450, 150), wxLC_REPORT | wxLC_SINGLE_SEL);
    // AssignImageList gives the list ownership of the images, so they are deleted with it.
    m_fieldList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    m_fieldList->InsertColumn(0, wxT("Selected"), wxLIST_FORMAT_LEFT, 99);
    m_fieldList->InsertColumn(1, wxT("Field Name"), wxLIST_FORMAT_LEFT, 99);
    m_fieldList->Bind(wxEVT_LIST_ITEM_SELECTED, &DBWizardDlg::OnFieldToggled, this);

    // Next carries the DBWIZARD_FIELDS_LOADED id rather than a stock one and starts disabled.
    m_nextButton = new wxButton(this, DBWIZARD_FIELDS_LOADED, wxT("Next"));
    m_nextButton->Disable();
    m_nextButton->Bind(wxEVT_BUTTON, &DBWizardDlg::OnNext, this);
    m_closeButton = new wxButton(this, wxID_CANCEL, wxT("Close"));
    m_closeButton->Bind(wxEVT_BUTTON, &DBWizardDlg::OnClose, this);
}

void DBWizardDlg::LayOutControls()
{
    // Everything sits in one vertical sizer in a fixed order; groups a step does not use are
    // hidden, not removed, so the order never changes.
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_typeLabel, 0, wxALL | wxCENTER, 6);
    main->Add(m_typeChoice, 0, wxALL | wxCENTER, 6);
    for (wxWindow* w :
         std::initializer_list<wxWindow*>{m_dataSourceLabel, m_dataSourceText, m_separatorLine, m_fileLabel})
        main->Add(w, 0, wxEXPAND | wxALL, 5);
    // The path field takes the row's spare width; Browse keeps its own size.
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    fileRow->Add(m_fileText, 1, wxEXPAND | wxRIGHT, 5);
    fileRow->Add(m_browseButton, 0, wxALIGN_CENTER_VERTICAL, 0);
    main->Add(fileRow, 0, wxEXPAND | wxALL, 5);
    main->Add(m_fileStatus, 0, wxEXPAND | wxALL, 5);
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_hostLabel, m_hostText, m_portLabel, m_portText,
                                                        m_databaseLabel, m_databaseText, m_userLabel,
                                                        m_userText, m_passwordLabel, m_passwordText})
        main->Add(w, 0, wxEXPAND | wxALL, 5);

    // Tables get one share of the width and the query column two: in an 800-pixel body roughly a
    // third and two thirds, less borders.
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(m_tableList, 1, wxEXPAND | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* imageRow = new wxBoxSizer(wxHORIZONTAL);
    imageRow->Add(m_executeButton, 0, wxEXPAND | wxALL, 5);
    imageRow->Add(m_clearButton, 0, wxEXPAND | wxALL, 5);
    column->Add(imageRow, 0, wxEXPAND | wxALL, 5);
    column->Add(m_sqlText, 1, wxEXPAND | wxALL, 5);
    column->Add(m_fieldList, 1, wxEXPAND | wxALL, 5);
    body->Add(column, 2, wxEXPAND | wxALL, 5);
    main->Add(body, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_nextButton, 0, wxRIGHT, 9);
    buttons->Add(m_closeButton, 0, wxLEFT, 9);
    main->Add(buttons, 0, wxALL | wxALIGN_CENTER, 9);

    // All three groups start hidden, before the sizer is set, so the first layout shows only the
    // type label and choice and the bottom buttons.
    ShowFileScreen(false);
    ShowServerScreen(false);
    ShowQueryScreen(false);
    SetSizer(main);
    Centre(wxBOTH);
}

void DBWizardDlg::ShowFileScreen(bool show)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_fileLabel, m_fileText, m_browseButton})
        w->Show(show);
    // The status line shows only when its screen does and it has text, so an empty status takes no
    // room.
    m_fileStatus->Show(show && !m_fileStatus->GetLabel().empty());
}

void DBWizardDlg::ShowServerScreen(bool show)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_dataSourceLabel, m_dataSourceText, m_separatorLine,
                                                        m_hostLabel, m_hostText, m_portLabel, m_portText,
                                                        m_databaseLabel, m_databaseText, m_userLabel,
                                                        m_userText, m_passwordLabel, m_passwordText})
        w->Show(show);
}

void DBWizardDlg::ShowQueryScreen(bool show)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{m_executeButton, m_clearButton, m_tableList,
                                                        m_sqlText, m_fieldList})
        w->Show(show);
}

void DBWizardDlg::CreateImageButton(wxWindow* parent, const wxString& relativePath, wxBitmapButton** button)
{
    *button = nullptr;
    const wxString path = InterfaceFilePath(relativePath);
    // A missing file is told to the user and leaves *button null, which the caller checks.
    if (!wxFileExists(path)) {
        ShowMessage(wxString::Format(wxT("Image file does not exist at path: %s"), path), wxT("Message"),
                    wxOK | wxCENTRE);
        return;
    }
    wxImage image;
    {
        wxLogNull quiet; // the message below says it
        image.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    // A file that exists but is not a readable PNG gets its own message, again with *button null.
    if (!image.IsOk()) {
        ShowMessage(wxT("Failed to load image."), wxT("Message"), wxOK | wxCENTRE);
        return;
    }
    // Scaled to ButtonIconSize whatever the file's size, so a picture button matches an art
    // fallback.
    image = image.Scale(ButtonIconSize.x, ButtonIconSize.y, wxIMAGE_QUALITY_HIGH);
    *button = new wxBitmapButton(parent, wxID_ANY, wxBitmap(image), wxDefaultPosition, ButtonIconSize,
                                 wxBU_AUTODRAW);
}

void DBWizardDlg::FillTableList(wxListCtrl* list, const wxArrayString& tableNames)
{
    // The column is added only on the first fill; later fills reuse it.
    if (list->GetColumnCount() == 0)
        list->InsertColumn(0, wxT("Table Name"), wxLIST_FORMAT_LEFT, 200);
    list->DeleteAllItems();
    for (size_t i = 0; i < tableNames.size(); ++i)
        list->InsertItem(static_cast<long>(i), tableNames[i]);
    // The names are kept as given, in the same order as the rows, so row i shows m_tableNames[i].
    m_tableNames = tableNames;
    // Unbound first, so that filling the list again does not run the handler twice per event.
    list->Unbind(wxEVT_LIST_ITEM_ACTIVATED, &DBWizardDlg::OnTableSelected, this);
    list->Unbind(wxEVT_LIST_ITEM_SELECTED, &DBWizardDlg::OnTableSelected, this);
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &DBWizardDlg::OnTableSelected, this);
    list->Bind(wxEVT_LIST_ITEM_SELECTED, &DBWizardDlg::OnTableSelected, this);
    list->Refresh();
    list->Update();
}

wxVector<long long> DBWizardDlg::GetSelectedFieldIndices(wxArrayString& names) const
{
    // names is emptied first so it holds exactly the chosen rows' names, index for index with the
    // result.
    names.clear();
    wxVector<long long> indices;
    for (size_t k = 0; k < m_fieldFlags.size(); ++k) {
        // Only flag 0 counts as chosen: flags {0, 1, 0} give indices {0, 2} and the texts in
        // column 1 of rows 0 and 2.
        if (m_fieldFlags[k] != 0)
            continue;
        indices.push_back(static_cast<long long>(k));
        names.Add(m_fieldList->GetItemText(static_cast<long>(k), 1));
    }
    return indices;
}

void DBWizardDlg::SetFieldFlag(long row, int flag)
{
    // The row must lie within m_fieldFlags; the flag is written both to the vector and as the
    // row's image, keeping the two in step.
    m_fieldFlags[static_cast<size_t>(row)] = flag;
    m_fieldList->SetItemImage(row, flag);
}

void DBWizardDlg::Finish(int code)
{
    // Outside a modal loop the code is only recorded with SetReturnCode, for the caller to read.
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}
