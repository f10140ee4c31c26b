// The database wizard's steps behind Next (type, connect, load), and the query run of the execute button.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "data/DatabaseType.h"
#include "data/query/SelectQuery.h"
#include "data/wizard/WizardBindings.h"
#include "data/wizard/WizardSource.h"
#include "dialogs/DBWizardDlg.h"
#include "dialogs/LoadProgressDialog.h"
#include "dialogs/WizardStepLog.h"
#include "objects/LayoutSettings.h"
#include "platform/Prompts.h"

namespace
{
// The wizard's own words, then the cause the source gave: the user reads it in the message itself,
// not only among the details of the log.
wxString WithCause(const wxString& failed, const wxString& cause)
{
    return cause.empty() ? failed : failed + wxT("\n\n") + cause;
}

wxString ConnectionFailed(const wxString& cause = wxString())
{
    return WithCause(wxT("Connection to database failed."), cause);
}

void LogSQLiteFailed(const SourceAnswer& answer)
{
    wxLogError(wxT("%s"), WithCause(wxT("Failed to connect to SQLite database."), answer.failure));
}

void LogAccessNotOpened(const SourceAnswer& answer)
{
    wxLogError(wxT("%s"), WithCause(wxT("Failed to connect to MS Access database."), answer.failure));
}

// A column whose values cannot be held: the store's reason and what the user can do.
wxString ColumnDoesNotFit(const wxString& reason, const wxString& column)
{
    return wxString::Format(wxT("%s\nThe values of the field \"%s\" do not fit in memory. Leave out ")
                                wxT("some fields and press the button again."),
                            reason, column);
}
} // namespace

void DBWizardDlg::OnNext(wxCommandEvent& event)
{
    if (auto* button = wxDynamicCast(event.GetEventObject(), wxButton))
        button->Disable();
    m_bToldUser = false;
    bool enableNext = false;
    wxString failure;
    {
        WizardStepLog stepLog;
        switch (m_nStep) {
        case 0:
            enableNext = RunTypeStep();
            break;
        case 1:
            enableNext = RunConnectStep();
            break;
        case 2:
            enableNext = RunLoadStep();
            break;
        default:
            break;
        }
        failure = stepLog.Message();
    }
    if (!failure.empty() && !m_bToldUser)
        TellUser(failure, wxT("Error"), wxOK | wxICON_ERROR);
    // A step that failed stays where it is: Next is offered again as soon as its inputs are complete
    // (at once when the cause lies elsewhere, a file in use, a server down), and runs the same step.
    if (!enableNext && m_nStep == 1 && IsFileDatabase(m_nDatabaseType)) {
        wxCommandEvent pathChecked; // the path may have gone since it was typed: its line says so
        OnFilePathChanged(pathChecked);
        return;
    }
    m_nextButton->Enable(enableNext || InputsComplete());
}

void DBWizardDlg::TellUser(const wxString& message, const wxString& caption, long style)
{
    m_bToldUser = true;
    ShowMessage(message, caption, style, this);
}

bool DBWizardDlg::RunTypeStep()
{
    m_nDatabaseType = m_typeChoice->GetSelection();
    m_typeChoice->Hide();
    m_typeLabel->Hide();
    // This step runs again after a failure: unbinding first keeps one handler per event.
    if (IsFileDatabase(m_nDatabaseType)) {
        ShowFileScreen(true);
        m_fileText->Unbind(wxEVT_TEXT, &DBWizardDlg::OnFilePathChanged, this);
        m_fileText->Bind(wxEVT_TEXT, &DBWizardDlg::OnFilePathChanged, this);
    } else {
        ShowServerScreen(true);
        m_dataSourceText->Unbind(wxEVT_TEXT, &DBWizardDlg::OnDataSourceChanged, this);
        m_dataSourceText->Bind(wxEVT_TEXT, &DBWizardDlg::OnDataSourceChanged, this);
        for (wxTextCtrl* field : {m_hostText, m_portText, m_databaseText, m_userText, m_passwordText}) {
            field->Unbind(wxEVT_TEXT, &DBWizardDlg::OnServerFieldChanged, this);
            field->Bind(wxEVT_TEXT, &DBWizardDlg::OnServerFieldChanged, this);
        }
    }
    Layout();
    m_nStep = 1;
    return true;
}

bool DBWizardDlg::RunConnectStep()
{
    if (IsFileDatabase(m_nDatabaseType)) {
        if (!ConnectFile())
            return false;
    } else if (IsServerDatabase(m_nDatabaseType)) {
        if (!ConnectServer())
            return false;
    }
    m_nStep = 2;
    Layout();
    return true;
}

bool DBWizardDlg::ConnectFile()
{
    const wxString path = m_fileText->GetValue();
    if (m_nDatabaseType == DB_ACCESS)
        m_strAccessPath = path;
    else
        m_strSQLitePath = path;
    // The SQLite file held open stays so, that its schema is read once: a source is made for another file.
    if (!m_pSource || m_pSource->Type() != m_nDatabaseType || m_pSource->Path() != path)
        m_pSource = std::make_unique<WizardSource>(m_nDatabaseType, path);
    wxArrayString names;
    SourceAnswer answer;
    {
        LoadProgressDialog progress(this, wxT("Reading the tables of the file."), 0, false);
        answer = m_pSource->Connect(names, &progress);
    }
    if (!Answered(answer))
        return false;
    if (!answer.succeeded) {
        if (m_nDatabaseType == DB_ACCESS)
            LogAccessNotOpened(answer);
        else
            LogSQLiteFailed(answer);
        return false;
    }
    FillTableList(m_tableList, names);
    if (!names.empty())
        m_sqlText->SetValue(wxT("SELECT * FROM ") + QuoteTableName(m_nDatabaseType, names[0]));
    ShowFileScreen(false);
    ShowQueryScreen(true);
    return true;
}

// A source that does not connect is dropped: the one held from an earlier step stays as it was.
bool DBWizardDlg::ConnectServer()
{
    m_strDataSource = m_dataSourceText->GetValue();
    const bool fromFields = m_strDataSource.empty();
    const ConnectionSettings settings{m_hostText->GetValue(),     m_portText->GetValue(),
                                      m_databaseText->GetValue(), m_userText->GetValue(),
                                      m_passwordText->GetValue(), m_strDataSource};
    auto source = std::make_unique<WizardSource>(m_nDatabaseType, settings);
    wxArrayString names;
    SourceAnswer answer;
    {
        LoadProgressDialog progress(this, wxT("Connecting to the server."), 0, false);
        answer = source->Connect(names, &progress);
    }
    if (answer.end == SourceWorker::RunEnd::GivenUp)
        TellUser(source->GivenUpMessage(), wxT("Warning"), wxOK | wxICON_EXCLAMATION);
    if (answer.end != SourceWorker::RunEnd::Finished)
        return false;
    if (!answer.succeeded) {
        if (!fromFields)
            TellUser(ConnectionFailed(answer.failure), wxT("Warning"), wxOK | wxICON_INFORMATION);
        else if (m_nDatabaseType == DB_SQLSERVER)
            wxLogError(wxT("%s"),
                       WithCause(wxT("Failed to connect to SQL Server database."), answer.failure));
        else
            wxLogError(wxT("%s"),
                       WithCause(wxT("Failed to connect to SQL series database."), answer.failure));
        return false;
    }
    m_pSource = std::move(source);
    if (!names.empty())
        FillTableList(m_tableList, names);
    ShowServerScreen(false);
    ShowQueryScreen(true);
    return true;
}

bool DBWizardDlg::Answered(const SourceAnswer& answer)
{
    if (answer.end == SourceWorker::RunEnd::Finished)
        return true;
    if (answer.end == SourceWorker::RunEnd::GivenUp)
        DropGivenUpSource();
    return false;
}

// The source is dropped and closes itself once its call returns. A server must be connected again;
// a file's next operation opens it anew.
void DBWizardDlg::DropGivenUpSource()
{
    const wxString message = m_pSource->GivenUpMessage();
    m_pSource.reset();
    if (IsServerDatabase(m_nDatabaseType) && m_nStep == 2) {
        m_nStep = 1;
        m_nextButton->SetLabel(wxT("Next")); // the query run may have named it for the load
        ShowQueryScreen(false);
        ShowServerScreen(true);
        Layout();
    }
    TellUser(message, wxT("Warning"), wxOK | wxICON_EXCLAMATION);
}

WizardSource* DBWizardDlg::Source()
{
    if (!m_pSource && IsFileDatabase(m_nDatabaseType))
        m_pSource = std::make_unique<WizardSource>(
            m_nDatabaseType, m_nDatabaseType == DB_ACCESS ? m_strAccessPath : m_strSQLitePath);
    return m_pSource.get();
}

// The columns are listed into new bindings, which replace the main window's only when the query gives
// rows: a failed or empty run leaves the bindings, the field list and the record count as they were.
void DBWizardDlg::OnExecuteSql(wxCommandEvent&)
{
    const wxString sql = m_sqlText->GetValue();
    if (sql.empty())
        return;
    if (!IsSelectQuery(sql)) {
        m_sqlText->SetBackgroundColour(wxColour(255, 0, 0));
        m_sqlText->Refresh();
        TellUser(wxT("Only a SELECT query can be run."), wxT("Warning"), wxOK | wxICON_EXCLAMATION);
        return;
    }
    WizardSource* source = Source();
    if (!source)
        return;
    wxArrayString names;
    std::vector<ColumnBinding> listed;
    int rowCount = 0;
    SourceAnswer answer;
    wxString failure;
    {
        WizardStepLog stepLog;
        {
            LoadProgressDialog progress(this, wxT("Counting the records of the query."), 0);
            answer = source->ListColumns(sql, names, listed, rowCount, &progress);
        }
        Answered(answer);
        failure = stepLog.Message();
    }
    // A run the user cancelled logged nothing: no message.
    if (!failure.empty())
        TellUser(failure, wxT("Error"), wxOK | wxICON_ERROR);
    if (answer.end == SourceWorker::RunEnd::Finished && answer.succeeded) {
        if (rowCount < 1) {
            TellUser(wxT("There is no data records in this database."), wxT("Warning"),
                     wxOK | wxICON_EXCLAMATION);
        } else {
            m_columnBindings = std::move(listed);
            m_nRowCount = rowCount;
            nTotalRecords = rowCount;
            m_fieldList->DeleteAllItems();
            m_fieldFlags.clear();
            for (size_t i = 0; i < names.size(); ++i) {
                m_fieldFlags.push_back(0);
                m_fieldList->InsertItem(static_cast<long>(i), wxString(), 0);
                m_fieldList->SetItem(static_cast<long>(i), 1, names[i]);
            }
            m_nextButton->Enable();
            m_nextButton->Show();
            m_nextButton->SetLabel(wxT("Load Fields"));
        }
    }
    m_sqlText->SetBackgroundColour(wxColour(255, 255, 255));
    m_sqlText->Refresh();
}

bool DBWizardDlg::RunLoadStep()
{
    const wxVector<long long> indices = GetSelectedFieldIndices(m_chosenFieldNames);
    const wxString sql = m_sqlText->GetValue();
    if (sql.empty()) {
        wxLogError(wxT("Empty SQL command."));
        return false;
    }
    // The box may have been edited since the query ran; what is loaded must pass the same test.
    if (!IsSelectQuery(sql)) {
        m_sqlText->SetBackgroundColour(wxColour(255, 0, 0));
        m_sqlText->Refresh();
        TellUser(wxT("Only a SELECT query can be run."), wxT("Warning"), wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // The load fills stores of its own, handed to the bindings only once it has succeeded whole: a load
    // that fails, is cancelled or given up leaves the bindings as the query run left them.
    std::vector<ColumnBinding> loading = BindingsWithoutStores(m_columnBindings);
    wxString failedColumn, reason;
    if (!MakeChosenStores(loading, indices, m_nRowCount, failedColumn, reason)) {
        TellUser(ColumnDoesNotFit(reason, failedColumn), wxT("Error"), wxOK | wxICON_ERROR);
        return true;
    }
    WizardSource* source = Source();
    if (!source) { // a server given up before: it is connected again in step 1
        TellUser(ConnectionFailed(), wxT("Warning"), wxOK | wxICON_INFORMATION);
        return true;
    }
    SourceAnswer answer;
    {
        LoadProgressDialog progress(this, wxT("Loading the chosen fields."),
                                    static_cast<std::uint64_t>(std::max(m_nRowCount, 0)));
        answer = source->Load(sql, loading, &progress);
    }
    if (!Answered(answer))
        return true;
    if (!answer.succeeded) {
        TellLoadFailed(answer);
        return m_nStep == 2;
    }
    // A store that could not grow for a value has left out that row and the rest: no partial load is kept.
    if (const ColumnBinding* full = FirstBindingWithDroppedValues(loading)) {
        TellUser(ColumnDoesNotFit(wxT("Not enough available memory for allocation."), full->strColumnName),
                 wxT("Error"), wxOK | wxICON_ERROR);
        return true;
    }
    wxString changed;
    if (!LoadedRowsMatchCount(loading, m_nRowCount, &changed)) {
        TellUser(changed, wxT("Warning"), wxOK | wxICON_EXCLAMATION);
        return true;
    }
    TakeLoadedStores(m_columnBindings, loading);
    Finish(DBWIZARD_FIELDS_LOADED);
    return true;
}

// A load that fails stays at this step after its message, so that it can be tried again.
void DBWizardDlg::TellLoadFailed(const SourceAnswer& answer)
{
    switch (m_nDatabaseType) {
    case DB_ACCESS:
        if (answer.notOpened)
            LogAccessNotOpened(answer);
        else
            TellUser(ConnectionFailed(answer.failure), wxT("Warning"), wxOK | wxICON_INFORMATION);
        break;
    case DB_SQLITE:
        LogSQLiteFailed(answer);
        break;
    default:
        TellUser(ConnectionFailed(answer.failure), wxT("Warning"), wxOK | wxICON_INFORMATION);
        break;
    }
}
