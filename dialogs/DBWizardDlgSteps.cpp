// The database wizard's steps behind Next (type, connect, load), and the query run of the execute button.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "data/CAccessDB.h"
#include "data/CRelationalDB.h"
#include "data/CSQLServer.h"
#include "data/CSQLiteDB.h"
#include "data/DatabaseType.h"
#include "data/SelectQuery.h"
#include "data/WizardBindings.h"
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

void LogSQLiteFailed(const CSQLiteDB& db, const wxString& path)
{
    const wxString cause =
        db.LastFailure().empty() ? wxString::Format(wxT("\"%s\" holds no table."), path) : db.LastFailure();
    wxLogError(wxT("%s"), WithCause(wxT("Failed to connect to SQLite database."), cause));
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
    wxArrayString names;
    if (m_nDatabaseType == DB_ACCESS) {
        m_strAccessPath = m_fileText->GetValue();
        CAccessDB db(m_strAccessPath);
        if (!db.Connect()) {
            wxLogError(wxT("%s"),
                       WithCause(wxT("Failed to connect to MS Access database."), db.LastFailure()));
            return false;
        }
        db.GetTableNames(names);
        if (!db.LastFailure().empty()) {
            wxLogError(wxT("%s"),
                       WithCause(wxT("Failed to connect to MS Access database."), db.LastFailure()));
            return false;
        }
    } else {
        m_strSQLitePath = m_fileText->GetValue();
        CSQLiteDB& db = SQLiteSource();
        if (!db.GetTables(names) || names.empty()) {
            LogSQLiteFailed(db, m_strSQLitePath);
            return false;
        }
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
    const wxString host = m_hostText->GetValue(), port = m_portText->GetValue(),
                   database = m_databaseText->GetValue(), user = m_userText->GetValue(),
                   password = m_passwordText->GetValue();
    bool connected = false;
    wxString cause;
    wxArrayString names;
    if (m_nDatabaseType == DB_SQLSERVER) {
        auto source = fromFields ? std::make_unique<CSQLServer>(host, port, database, user, password)
                                 : std::make_unique<CSQLServer>(m_strDataSource);
        connected = source->m_hDbc != SQL_NULL_HDBC;
        cause = source->m_strFailure;
        if (connected) {
            names = source->m_tableNames;
            m_pSQLServer = std::move(source);
        }
    } else {
        auto source = fromFields ? std::make_unique<CRelationalDB>(host, port, database, user, password,
                                                                   m_nDatabaseType)
                                 : std::make_unique<CRelationalDB>(m_strDataSource, m_nDatabaseType);
        source->m_nDatabaseType = m_nDatabaseType;
        connected = source->m_hDbc != SQL_NULL_HDBC;
        cause = source->m_strFailure;
        if (connected) {
            names = source->m_tableNames;
            m_pRelationalDB = std::move(source);
        }
    }
    if (!connected) {
        if (!fromFields)
            TellUser(ConnectionFailed(cause), wxT("Warning"), wxOK | wxICON_INFORMATION);
        else if (m_nDatabaseType == DB_SQLSERVER)
            wxLogError(wxT("%s"), WithCause(wxT("Failed to connect to SQL Server database."), cause));
        else
            wxLogError(wxT("%s"), WithCause(wxT("Failed to connect to SQL series database."), cause));
        return false;
    }
    if (!names.empty())
        FillTableList(m_tableList, names);
    ShowServerScreen(false);
    ShowQueryScreen(true);
    return true;
}

bool DBWizardDlg::ListColumns(const wxString& sql, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                              int& rowCount, LoadProgressDialog& progress)
{
    switch (m_nDatabaseType) {
    case DB_ACCESS: {
        CAccessDB db(m_strAccessPath);
        return db.Connect() && db.GetColumnNames(sql, names, bindings, rowCount, &progress);
    }
    case DB_SQLITE:
        return SQLiteSource().GetSQLiteColumnNames(sql, names, bindings, rowCount, &progress);
    case DB_SQLSERVER:
        return m_pSQLServer && m_pSQLServer->GetColumnNames(sql, names, bindings, rowCount, &progress);
    case DB_MYSQL:
    case DB_POSTGRESQL:
    case DB_MYSQL_UID:
        return m_pRelationalDB && m_pRelationalDB->GetColumnNames(sql, names, bindings, rowCount, &progress);
    default:
        return false;
    }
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
    wxArrayString names;
    std::vector<ColumnBinding> listed;
    int rowCount = 0;
    bool described = false;
    wxString failure;
    {
        WizardStepLog stepLog;
        LoadProgressDialog progress(this, wxT("Counting the records of the query."), 0);
        described = ListColumns(sql, names, listed, rowCount, progress);
        failure = stepLog.Message();
    }
    // A run the user cancelled logged nothing: no message.
    if (!failure.empty())
        TellUser(failure, wxT("Error"), wxOK | wxICON_ERROR);
    if (described) {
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

    wxString failedColumn, reason;
    if (!MakeChosenStores(m_columnBindings, indices, m_nRowCount, failedColumn, reason)) {
        TellUser(ColumnDoesNotFit(reason, failedColumn), wxT("Error"), wxOK | wxICON_ERROR);
        return true;
    }
    bool loaded = false;
    {
        LoadProgressDialog progress(this, wxT("Loading the chosen fields."),
                                    static_cast<std::uint64_t>(std::max(m_nRowCount, 0)));
        loaded = LoadChosenColumns(sql, progress);
    }
    // A cancelled load leaves the chosen bindings as the query run left them: no store, not selected.
    if (!loaded) {
        DropChosenStores(m_columnBindings, indices);
        return m_nStep == 2;
    }
    // A store that could not grow for a value has left out that row and the rest: no partial load is kept.
    if (const ColumnBinding* full = FirstBindingWithDroppedValues(m_columnBindings)) {
        DropChosenStores(m_columnBindings, indices);
        TellUser(ColumnDoesNotFit(wxT("Not enough available memory for allocation."), full->strColumnName),
                 wxT("Error"), wxOK | wxICON_ERROR);
        return true;
    }
    wxString changed;
    if (!LoadedRowsMatchCount(m_columnBindings, m_nRowCount, &changed)) {
        DropChosenStores(m_columnBindings, indices);
        TellUser(changed, wxT("Warning"), wxOK | wxICON_EXCLAMATION);
        return true;
    }
    Finish(DBWIZARD_FIELDS_LOADED);
    return true;
}

// A load that fails stays at this step after its message, so that it can be tried again; one the user
// cancelled stays there without a word.
bool DBWizardDlg::LoadChosenColumns(const wxString& sql, LoadProgressDialog& progress)
{
    switch (m_nDatabaseType) {
    case DB_ACCESS: {
        CAccessDB db(m_strAccessPath);
        if (!db.Connect()) {
            wxLogError(wxT("%s"),
                       WithCause(wxT("Failed to connect to MS Access database."), db.LastFailure()));
            return false;
        }
        if (!db.GetDBData(sql, m_columnBindings, &progress)) {
            if (!progress.Cancelled())
                TellUser(ConnectionFailed(db.LastFailure()), wxT("Warning"), wxOK | wxICON_INFORMATION);
            return false;
        }
        return true;
    }
    case DB_SQLITE: {
        CSQLiteDB& db = SQLiteSource();
        if (!db.GetSQLiteData(sql, m_columnBindings, &progress)) {
            if (db.Cancelled())
                return false;
            LogSQLiteFailed(db, m_strSQLitePath);
            return false;
        }
        return true;
    }
    case DB_SQLSERVER:
    case DB_MYSQL:
    case DB_POSTGRESQL:
    case DB_MYSQL_UID: {
        const bool loaded =
            m_nDatabaseType == DB_SQLSERVER
                ? m_pSQLServer && m_pSQLServer->GetDBData(sql, m_columnBindings, &progress)
                : m_pRelationalDB && m_pRelationalDB->GetDBData(sql, m_columnBindings, &progress);
        if (!loaded && !progress.Cancelled())
            TellUser(ConnectionFailed(), wxT("Warning"), wxOK | wxICON_INFORMATION);
        return loaded;
    }
    default:
        return true;
    }
}

CSQLiteDB& DBWizardDlg::SQLiteSource()
{
    if (!m_pSQLiteDB || m_pSQLiteDB->Path() != m_strSQLitePath)
        m_pSQLiteDB = std::make_unique<CSQLiteDB>(m_strSQLitePath);
    return *m_pSQLiteDB;
}
