#include "data/CRelationalDB.h"

#include <wx/utils.h>

#include "data/ConnectionSettings.h"
#include "data/OdbcDriver.h"
#include "data/OdbcQuery.h"

CRelationalDB::CRelationalDB(const wxString& host, const wxString& port, const wxString& database,
                             const wxString& user, const wxString& password, int databaseType)
    : m_nDatabaseType(databaseType), m_strHost(host), m_strPort(port), m_strDatabase(database),
      m_strUser(user), m_strPassword(password)
{
    Connect(BuildConnectionString(), m_tableNames);
}

CRelationalDB::CRelationalDB(const wxString& connectionString, int databaseType)
    : m_nDatabaseType(databaseType), m_strConnectionString(connectionString), m_strHost(wxGetHostName()),
      m_strPort(wxT("3306")), m_strDatabase(wxT("defaultDB")), m_strUser(wxT("root"))
{
    Connect(connectionString, m_tableNames);
}

wxString CRelationalDB::BuildConnectionString() const
{
    return FormatConnectionString(m_nDatabaseType, FindOdbcDriver(OdbcDriverPrefix(m_nDatabaseType)),
                                  m_strHost, m_strPort, m_strDatabase, m_strUser, m_strPassword);
}

bool CRelationalDB::Connect(const wxString& connectionString, wxArrayString& tableNames)
{
    Disconnect();
    const OdbcReporter report = LogReporter(m_strPassword);
    if (!OdbcConnect(connectionString, SQL_DRIVER_COMPLETE, 0, m_hEnv, m_hDbc, report))
        return false;
    wxArrayString listed;
    if (!OdbcListTables(m_hDbc, listed, report))
        return false;
    tableNames = listed;
    return true;
}

void CRelationalDB::Disconnect()
{
    OdbcRelease(m_hEnv, m_hDbc);
}

bool CRelationalDB::GetColumnNames(const wxString& query, wxArrayString& names,
                                   std::vector<ColumnBinding>& bindings, int& rowCount)
{
    return OdbcDescribeQuery(m_hDbc, query, ServerReadRules, names, bindings, rowCount,
                             LogReporter(m_strPassword));
}

bool CRelationalDB::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings)
{
    return OdbcLoadQuery(m_hDbc, query, ServerReadRules, bindings, LogReporter(m_strPassword));
}

void CRelationalDB::PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const
{
    LogOdbcDiagnostics(handleType, handle, m_strPassword);
}
