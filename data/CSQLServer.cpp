/*
 * Connects to Microsoft SQL Server through ODBC and passes column description and row loading to
 * the shared ODBC helpers with `ServerReadRules`. Each connect first releases any earlier handles
 * and clears `m_strFailure`. The connect reporter then keeps the driver's first message there, and
 * every report hides the password that `Secret` gives.
 */
#include "data/CSQLServer.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "data/ConnectionSettings.h"
#include "data/DatabaseType.h"
#include "data/OdbcDriver.h"
#include "data/OdbcQuery.h"

namespace
{
const SQLULEN LoginTimeoutSeconds = 5;
}

CSQLServer::CSQLServer(const wxString& host, const wxString& port, const wxString& database,
                       const wxString& user, const wxString& password)
    : m_strHost(host), m_strPort(port), m_strDatabase(database), m_strUser(user), m_strPassword(password)
{
    const OdbcDriverChoice choice = FindServerDriver(DB_SQLSERVER);
    // An empty driver name means none is installed: the handles stay null and the reason is kept
    // for the user.
    if (choice.driver.empty()) {
        m_strFailure = choice.missing;
        wxLogError(wxT("%s"), m_strFailure);
        return;
    }
    Connect(FormatConnectionString(DB_SQLSERVER, choice.driver, m_strHost, m_strPort, m_strDatabase,
                                   m_strUser, m_strPassword),
            m_tableNames);
}

// No password is stored, so `Secret` takes it from the connection string.
CSQLServer::CSQLServer(const wxString& connectionString)
    : m_strConnectionString(connectionString), m_strHost(wxGetHostName()), m_strPort(wxT("1433")),
      m_strDatabase(wxT("master")), m_strUser(wxT("sa"))
{
    Connect(connectionString, m_tableNames);
}

wxString CSQLServer::BuildConnectionString() const
{
    return FormatConnectionString(DB_SQLSERVER, FindServerDriver(DB_SQLSERVER).driver, m_strHost, m_strPort,
                                  m_strDatabase, m_strUser, m_strPassword);
}

bool CSQLServer::Connect(const wxString& connectionString, wxArrayString& tableNames)
{
    // Releasing first lets a reconnect reuse `m_hEnv` and `m_hDbc` without leaving the old handles
    // open.
    Disconnect();
    m_strFailure.clear();
    const OdbcReporter report = LogReporterKeepingCause(Secret(), m_strFailure);
    if (!OdbcConnect(connectionString, SQL_DRIVER_NOPROMPT, LoginTimeoutSeconds, m_hEnv, m_hDbc, report))
        return false;
    // Listing into a local keeps `tableNames`, which may be `m_tableNames`, unchanged when the
    // listing fails.
    wxArrayString listed;
    if (!OdbcListTables(m_hDbc, listed, report)) {
        Disconnect();
        return false;
    }
    tableNames = listed;
    // Cleared again so a connected source shows no failure, whatever the reporter kept along the
    // way.
    m_strFailure.clear();
    return true;
}

void CSQLServer::Disconnect()
{
    OdbcRelease(m_hEnv, m_hDbc);
}

bool CSQLServer::GetColumnNames(const wxString& query, wxArrayString& names,
                                std::vector<ColumnBinding>& bindings, int& rowCount, LoadProgress* progress)
{
    return OdbcDescribeQuery(m_hDbc, query, ServerReadRules, names, bindings, rowCount, LogReporter(Secret()),
                             progress);
}

bool CSQLServer::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                           LoadProgress* progress)
{
    return OdbcLoadQuery(m_hDbc, query, ServerReadRules, bindings, LogReporter(Secret()), progress);
}

void CSQLServer::PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    LogOdbcDiagnostics(handleType, handle, Secret());
}

wxString CSQLServer::Secret() const
{
    // Used so that the password never appears in a log line, from either constructor.
    return m_strPassword.empty() ? ConnectionPassword(m_strConnectionString) : m_strPassword;
}
