#pragma once

#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/vector.h>

#include "data/ColumnBinding.h"
#include "data/wizard/DatabasePathCheck.h"
#include "data/wizard/WizardBindings.h"

class WizardSource;
struct SourceAnswer;
class wxBitmapButton;
class wxButton;
class wxChoice;
class wxCommandEvent;
class wxListCtrl;
class wxListEvent;
class wxMouseEvent;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

// The modal "Database Connection Wizard": choose the kind of database, give its file or server, pick a
// table or type a query, run it, tick the result columns and load them into the column bindings of the
// main window (given here explicitly) and their stores. On any failure the bindings hold either what
// they held before or the complete result of the last successful step, never a half-loaded state.
class DBWizardDlg : public wxDialog
{
  public:
    DBWizardDlg(wxWindow* parent, std::vector<ColumnBinding>& columnBindings);
    ~DBWizardDlg() override;

    // Shows the names in the list, in order, and remembers them for the query proposal.
    void FillTableList(wxListCtrl* list, const wxArrayString& tableNames);
    // The rows whose flag is 0 (chosen), ascending; their field names go to `names`, emptied first.
    wxVector<long long> GetSelectedFieldIndices(wxArrayString& names) const;
    // A 32 x 32 image button from the PNG at the path (relative to the working directory, beginning with
    // a separator); null after a message when the file is missing or not a PNG.
    static void CreateImageButton(wxWindow* parent, const wxString& relativePath, wxBitmapButton** button);

    void OnTypeChoice(wxCommandEvent& event);
    void OnBrowseFile(wxCommandEvent& event);
    void OnFilePathChanged(wxCommandEvent& event);
    void OnDataSourceChanged(wxCommandEvent& event);
    void OnServerFieldChanged(wxCommandEvent& event);
    void OnExecuteSql(wxCommandEvent& event);
    void OnClearButton(wxCommandEvent& event);
    void OnImageButtonEnter(wxMouseEvent& event);
    void OnImageButtonLeave(wxMouseEvent& event);
    void OnTableSelected(wxListEvent& event);
    void OnFieldToggled(wxListEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);

    // The source from step 1 on, whatever its type, on a thread of its own: a server stays connected, an
    // SQLite file open (its schema read once). Null until then, and after it was given up.
    std::unique_ptr<WizardSource> m_pSource;
    wxChoice* m_typeChoice = nullptr;
    wxStaticText* m_fileLabel = nullptr;
    wxStaticText* m_typeLabel = nullptr;
    wxTextCtrl* m_fileText = nullptr;
    wxStaticText* m_fileStatus = nullptr; // why the typed path is no database file; hidden when it is one
    wxButton* m_browseButton = nullptr;
    wxBitmapButton* m_executeButton = nullptr;
    wxBitmapButton* m_clearButton = nullptr;
    wxStaticText* m_hostLabel = nullptr;
    wxStaticText* m_portLabel = nullptr;
    wxStaticText* m_userLabel = nullptr;
    wxStaticText* m_passwordLabel = nullptr;
    wxStaticText* m_dataSourceLabel = nullptr;
    wxStaticText* m_databaseLabel = nullptr;
    wxTextCtrl* m_hostText = nullptr;
    wxTextCtrl* m_portText = nullptr;
    wxTextCtrl* m_userText = nullptr;
    wxTextCtrl* m_passwordText = nullptr;
    wxTextCtrl* m_dataSourceText = nullptr;
    wxTextCtrl* m_databaseText = nullptr;
    wxStaticLine* m_separatorLine = nullptr;
    wxButton* m_nextButton = nullptr;
    wxButton* m_closeButton = nullptr;
    wxListCtrl* m_tableList = nullptr;
    wxTextCtrl* m_sqlText = nullptr;
    wxListCtrl* m_fieldList = nullptr;
    int m_nStep = 0; // 0 choose the type, 1 connect and list tables, 2 load the chosen fields
    int m_nDatabaseType = 0;
    wxString m_strDataSource;
    wxString m_strAccessPath;
    wxString m_strSQLitePath;
    wxVector<int> m_fieldFlags; // per field row: 0 chosen, 1 left out
    wxArrayString m_chosenFieldNames;
    int m_nRowCount = 0;
    wxArrayString m_tableNames;

  private:
    void MakeControls();
    void LayOutControls();
    void ShowFileScreen(bool show);
    void ShowServerScreen(bool show);
    void ShowQueryScreen(bool show);
    void SetFieldFlag(long row, int flag);
    // Shows under the path why it cannot be opened, and offers Next only for a regular file.
    void ShowPathStatus();
    // The path's status anew, while the path is still shown.
    void OnLatePathAnswer();
    // True when the current step has what it needs from the inputs: a type, a regular file, the server
    // fields or a data-source text.
    bool InputsComplete() const;
    // Shows a message over the wizard and notes that the step told the user itself.
    void TellUser(const wxString& message, const wxString& caption, long style);
    // Ends the modal loop with the code; outside a modal loop (tests) it only records the code.
    void Finish(int code);

    // The steps behind Next; each returns false when it failed and Next stays disabled.
    bool RunTypeStep();
    bool RunConnectStep();
    bool ConnectFile();
    bool ConnectServer();
    bool RunLoadStep();
    // The source held; for a file type, a new one when none is (it was given up).
    WizardSource* Source();
    // True when the operation finished; otherwise it was cancelled (nothing is said) or given up (the
    // source is dropped and the user told).
    bool Answered(const SourceAnswer& answer);
    void DropGivenUpSource();
    // Tells why a load failed, by the source's type.
    void TellLoadFailed(const SourceAnswer& answer);

    std::vector<ColumnBinding>& m_columnBindings;
    bool m_bToldUser = false; // the running step has shown a message of its own
    // Looks at the typed path on a thread of its own; a late answer shows the path's status anew.
    // Reached through a pointer from const checks too.
    const std::unique_ptr<DatabasePathCheck> m_pathCheck =
        std::make_unique<DatabasePathCheck>([this] { CallAfter(&DBWizardDlg::OnLatePathAnswer); });
};
