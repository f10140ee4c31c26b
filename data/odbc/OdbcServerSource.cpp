#include "data/odbc/OdbcServerSource.h"

#include <chrono>
#include <wx/log.h>
#include <wx/utils.h>

#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/CutValueWarnings.h"
#include "data/odbc/OdbcDriver.h"
#include "data/odbc/OdbcQuery.h"

OdbcServerSource::OdbcServerSource(int databaseType, const wxString& host, const wxString& port,
                                   const wxString& database, const wxString& user, const wxString& password,
                                   RunControl* control)
    : m_nDatabaseType(databaseType), m_strHost(host), m_strPort(port), m_strDatabase(database),
      m_strUser(user), m_strPassword(password)
{
    // Without a driver for the type there is nothing to connect with: the driver manager would answer
    // for whichever driver it falls back to, about a server that is not that driver's.
    const OdbcDriverChoice choice = FindServerDriver(m_nDatabaseType);
    if (choice.driver.empty()) {
        m_strFailure = choice.missing;
        wxLogError(wxT("%s"), m_strFailure);
        return;
    }
    // FreeTDS would read such a value cut short and the rest of it as keys of their own.
    if (IsFreeTdsDriver(choice.driver) &&
        !(FreeTdsCanTake(host) && FreeTdsCanTake(port) && FreeTdsCanTake(database) && FreeTdsCanTake(user) &&
          FreeTdsCanTake(password))) {
        m_strFailure = wxT("The FreeTDS driver cannot take a host, port, database, user name or password ")
            wxT("that holds a \"}\" together with a \";\", or a \"}\" with a \"{\" or a space at its ")
                wxT("start or a space at its end: it would read the value cut short. Change that value, ")
                    wxT("or install Microsoft's ODBC Driver for SQL Server, and try again.");
        wxLogError(wxT("%s"), m_strFailure);
        return;
    }
    Connect(BuildConnectionString(), m_tableNames, control);
}

OdbcServerSource::OdbcServerSource(int databaseType, const wxString& connectionString,
                                   const wxString& defaultPort, const wxString& defaultDatabase,
                                   const wxString& defaultUser, RunControl* control)
    : m_nDatabaseType(databaseType), m_strConnectionString(connectionString), m_strHost(wxGetHostName()),
      m_strPort(defaultPort), m_strDatabase(defaultDatabase), m_strUser(defaultUser)
{
    m_strFailure = WhyNotUsableConnectionString(databaseType, connectionString);
    if (!m_strFailure.empty()) {
        wxLogError(wxT("%s"), m_strFailure);
        return;
    }
    Connect(connectionString, m_tableNames, control);
}

wxString OdbcServerSource::BuildConnectionString() const
{
    const wxString driver = FindServerDriver(m_nDatabaseType).driver;
    return FormatConnectionString(m_nDatabaseType, driver, m_strHost, m_strPort, m_strDatabase, m_strUser,
                                  m_strPassword);
}

wxString OdbcServerSource::WithBoundedRows(const wxString& connectionString) const
{
    if (m_nDatabaseType != DB_POSTGRESQL)
        return connectionString;
    // psqlodbc otherwise keeps the whole result before the first row is read, beyond any bound of the
    // load: through a cursor it holds the rows of one fetch, as many as the load asks for a fetch (its
    // rows by the widest row measured), one where nothing else is asked. Given last, the keys stand over
    // any a typed string gives.
    wxString connection = connectionString;
    if (!connection.empty() && !connection.EndsWith(wxT(";")))
        connection += wxT(";");
    return connection + wxT("UseDeclareFetch=1;Fetch=1;");
}

bool OdbcServerSource::Connect(const wxString& connectionString, wxArrayString& tableNames,
                               RunControl* control)
{
    Disconnect();
    m_strFailure.clear();
    const OdbcReporter report = LogReporterKeepingCause(m_strFailure);
    const auto start = std::chrono::steady_clock::now();
    // No window is given to prompt in: MariaDB's driver, asked to complete, would answer every failure
    // with "Dialog failed" in place of its reason. MariaDB's driver leaves the login timeout attribute
    // unused while it waits for the server's greeting: it is given the timeout as a key too.
    if (!OdbcConnect(
            WithServerTimeouts(m_nDatabaseType, WithBoundedRows(connectionString), LoginTimeoutSeconds),
            SQL_DRIVER_NOPROMPT, LoginTimeoutSeconds, m_hEnv, m_hDbc, report, control)) {
        // Each driver words a timeout its own way (or as a lost connection): the time it took tells.
        // PostgreSQL's client library sets its deadline in whole seconds of the clock, so it may end the
        // wait up to a second early.
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= std::chrono::seconds(LoginTimeoutSeconds - 1))
            m_strFailure = wxString::Format(wxT("The server did not answer within %d seconds, so it was ")
                                                wxT("given up. Check that it runs at that host and port ")
                                                    wxT("and try again. (%s)"),
                                            LoginTimeoutSeconds, m_strFailure);
        return false;
    }
    wxArrayString listed;
    if (!OdbcListTables(m_hDbc, TableScope::CurrentCatalog, listed, report, control)) {
        Disconnect();
        return false;
    }
    tableNames = listed;
    m_strFailure.clear();
    return true;
}

void OdbcServerSource::Disconnect()
{
    OdbcRelease(m_hEnv, m_hDbc);
}

bool OdbcServerSource::GetColumnNames(const wxString& query, wxArrayString& names,
                                      std::vector<ColumnBinding>& bindings, int& rowCount,
                                      RunControl* control)
{
    m_strFailure.clear();
    const OdbcReporter report = LogReporterKeepingCause(m_strFailure);
    if (!ReadOnlySession(report))
        return false;
    const bool warns = WarnsOfCutValues();
    if (warns)
        ClearServerWarnings(m_hDbc);
    const size_t first = names.size();
    if (!OdbcDescribeQuery(m_hDbc, query, ServerReadRules(m_nDatabaseType), names, bindings, rowCount, report,
                           control))
        return false;
    if (!warns)
        return true;
    wxArrayString columns;
    for (size_t i = first; i < names.size(); ++i)
        columns.Add(names[i]);
    return RefuseCutValues(m_hDbc, columns, report);
}

bool OdbcServerSource::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                                 RunControl* control)
{
    m_strFailure.clear();
    const OdbcReporter report = LogReporterKeepingCause(m_strFailure);
    if (!ReadOnlySession(report))
        return false;
    const bool warns = WarnsOfCutValues();
    if (warns)
        ClearServerWarnings(m_hDbc);
    if (!OdbcLoadQuery(m_hDbc, query, ServerReadRules(m_nDatabaseType), bindings, report, control))
        return false;
    if (!warns)
        return true;
    wxArrayString columns;
    for (const ColumnBinding& binding : bindings)
        columns.Add(binding.strColumnName);
    return RefuseCutValues(m_hDbc, columns, report);
}

bool OdbcServerSource::ReadOnlySession(const OdbcReporter& report)
{
    // Each transaction of the session then refuses a write, one a function called by the query makes too;
    // set before every query, so that no earlier query can have set it otherwise. A transaction cannot be
    // made writable once a query ran in it, and the query, one statement the server prepared, cannot end
    // the transaction it runs in: no function may commit.
    wxString readOnly;
    if (m_nDatabaseType == DB_POSTGRESQL)
        readOnly = wxT("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY");
    else if (m_nDatabaseType == DB_MYSQL || m_nDatabaseType == DB_MYSQL_UID)
        readOnly = wxT("SET SESSION TRANSACTION READ ONLY");
    if (readOnly.empty() || !m_hDbc || RunOdbcStatement(m_hDbc, readOnly))
        return true;
    report.error(wxT("The connection to the server could not be made read-only, so no query is run on it; ")
                     wxT("nothing was loaded."));
    return false;
}

bool OdbcServerSource::WarnsOfCutValues() const
{
    return m_nDatabaseType == DB_MYSQL || m_nDatabaseType == DB_MYSQL_UID;
}

void OdbcServerSource::PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    LogOdbcDiagnostics(handleType, handle);
}
