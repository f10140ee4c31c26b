/*
 * Connects to database servers through ODBC, either from separate fields with a driver looked up
 * for the database type or from a whole connection string. It keeps the cause of the last failure
 * in m_strFailure. A successful Connect lists the tables, and the column and data methods then
 * reuse the connection handle with ServerReadRules. Every reporter gets Secret(), which is the
 * password field or, when that is empty, the password in the connection string.
 */
#include "data/CRelationalDB.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "data/ConnectionSettings.h"
#include "data/OdbcDriver.h"
#include "data/OdbcQuery.h"

CRelationalDB::CRelationalDB(const wxString& host, const wxString& port, const wxString& database,
                             const wxString& user, const wxString& password, int databaseType)
    : m_nDatabaseType(databaseType), m_strHost(host), m_strPort(port), m_strDatabase(database),
      m_strUser(user), m_strPassword(password)
{
    // Without a driver for the type there is nothing to connect with: the driver manager would answer
    // for whichever driver it falls back to, about a server that is not that driver's.
    const OdbcDriverChoice choice = FindServerDriver(m_nDatabaseType);
    if (choice.driver.empty()) {
        // The driver lookup's message is kept as the failure and no connection is attempted.
        m_strFailure = choice.missing;
        wxLogError(wxT("%s"), m_strFailure);
        return;
    }
    Connect(FormatConnectionString(m_nDatabaseType, choice.driver, m_strHost, m_strPort, m_strDatabase,
                                   m_strUser, m_strPassword),
            m_tableNames);
}

CRelationalDB::CRelationalDB(const wxString& connectionString, int databaseType)
    : m_nDatabaseType(databaseType), m_strConnectionString(connectionString), m_strHost(wxGetHostName()),
      m_strPort(wxT("3306")), m_strDatabase(wxT("defaultDB")), m_strUser(wxT("root"))
{
    Connect(connectionString, m_tableNames);
}

wxString CRelationalDB::BuildConnectionString() const
{
    // The string is rebuilt from the fields; when no driver exists for the type, the driver part
    // is empty.
    return FormatConnectionString(m_nDatabaseType, FindServerDriver(m_nDatabaseType).driver, m_strHost,
                                  m_strPort, m_strDatabase, m_strUser, m_strPassword);
}

bool CRelationalDB::Connect(const wxString& connectionString, wxArrayString& tableNames)
{
    Disconnect();
    // The failure is cleared first so that a message from an earlier attempt never describes this
    // one; the reporter records the cause of a new failure into it.
    m_strFailure.clear();
    const OdbcReporter report = LogReporterKeepingCause(Secret(), m_strFailure);
    // No window is given to prompt in: MariaDB's driver, asked to complete, would answer every failure
    // with "Dialog failed" in place of its reason.
    if (!OdbcConnect(connectionString, SQL_DRIVER_NOPROMPT, 0, m_hEnv, m_hDbc, report))
        return false;
    wxArrayString listed;
    if (!OdbcListTables(m_hDbc, listed, report))
        return false;
    // The caller's list is replaced only after the listing succeeds, so a failed listing leaves it
    // as it was.
    tableNames = listed;
    // It is cleared again so that success ends with no failure recorded.
    m_strFailure.clear();
    return true;
}

void CRelationalDB::Disconnect()
{
    OdbcRelease(m_hEnv, m_hDbc);
}

bool CRelationalDB::GetColumnNames(const wxString& query, wxArrayString& names,
                                   std::vector<ColumnBinding>& bindings, int& rowCount,
                                   LoadProgress* progress)
{
    return OdbcDescribeQuery(m_hDbc, query, ServerReadRules, names, bindings, rowCount, LogReporter(Secret()),
                             progress);
}

bool CRelationalDB::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                              LoadProgress* progress)
{
    return OdbcLoadQuery(m_hDbc, query, ServerReadRules, bindings, LogReporter(Secret()), progress);
}

void CRelationalDB::PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    LogOdbcDiagnostics(handleType, handle, Secret());
}

wxString CRelationalDB::Secret() const
{
    // An empty password field falls back to the password found in the stored connection string.
    return m_strPassword.empty() ? ConnectionPassword(m_strConnectionString) : m_strPassword;
}
