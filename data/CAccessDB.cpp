/*
 * Reads Access files through the MDBTools ODBC driver. Connect checks the file and opens the
 * environment and connection handles, which the table, column and data methods then use. The
 * destructor, or the next Connect, releases those handles. The shared ODBC helpers do the reading
 * with AccessReadRules, and each call gets a reporter that sends diagnostics and messages to the
 * standard error stream.
 */
#include "data/CAccessDB.h"

#include <iostream>
#include <wx/filename.h>
#include <wx/log.h>

#include "data/ConnectionSettings.h"
#include "data/OdbcQuery.h"
#include "data/OdbcText.h"

namespace
{
// The reporter of the Access source: everything to the standard error stream.
OdbcReporter ErrorStreamReporter(const CAccessDB& source)
{
    // The reporter captures source by reference, so it must not outlive the object it is made for.
    return OdbcReporter{
        [&source](SQLSMALLINT handleType, SQLHANDLE handle) { source.PrintODBCError(handle, handleType); },
        [](const wxString& message) { std::wcerr << message.ToStdWstring() << std::endl; }};
}
} // namespace

CAccessDB::~CAccessDB()
{
    OdbcRelease(m_hEnv, m_hDbc);
}

bool CAccessDB::Connect()
{
    // Handles from an earlier connection are released first, so Connect can be called again on the
    // same object.
    OdbcRelease(m_hEnv, m_hDbc);
    // The driver says little about a file it cannot open: a missing or unreadable file is told here.
    if (!wxFileName::FileExists(m_strPath)) {
        wxLogError(wxT("Cannot open Access database: \"%s\" does not exist."), m_strPath);
        return false;
    }
    if (!wxFileName::IsFileReadable(m_strPath)) {
        wxLogError(wxT("Cannot open Access database: \"%s\" cannot be read."), m_strPath);
        return false;
    }
    // The path is quoted: a ";" or brace in a folder name cannot add keys to the string.
    const wxString connection = wxT("Driver={MDBTools};DBQ=") + QuoteConnectionValue(m_strPath) + wxT(";");
    if (!OdbcConnect(connection, SQL_DRIVER_COMPLETE, 0, m_hEnv, m_hDbc, ErrorStreamReporter(*this))) {
        wxLogError(wxT("Cannot open Access database: \"%s\" cannot be read by the MDBTools driver."),
                   m_strPath);
        return false;
    }
    return true;
}

void CAccessDB::GetTableNames(wxArrayString& tables)
{
    if (!m_hDbc)
        return;
    tables.Clear();
    wxArrayString listed;
    OdbcListTables(m_hDbc, listed, ErrorStreamReporter(*this));
    for (const wxString& name : listed)
        if (!name.StartsWith(wxT("MSys")))
            tables.Add(name);
}

bool CAccessDB::GetColumnNames(const wxString& query, wxArrayString& names,
                               std::vector<ColumnBinding>& bindings, int& rowCount, LoadProgress* progress)
{
    names.Clear();
    rowCount = 0;
    bindings.clear();
    if (!m_hDbc)
        return false;
    return OdbcDescribeQuery(m_hDbc, query, AccessReadRules, names, bindings, rowCount,
                             ErrorStreamReporter(*this), progress);
}

bool CAccessDB::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings, LoadProgress* progress)
{
    // An empty query returns false before any driver call is made.
    if (!m_hDbc || query.empty())
        return false;
    return OdbcLoadQuery(m_hDbc, query, AccessReadRules, bindings, ErrorStreamReporter(*this), progress);
}

void CAccessDB::PrintODBCError(SQLHANDLE handle, SQLSMALLINT handleType) const
{
    // state holds the five-character SQLSTATE plus its terminator. Only the first diagnostic
    // record is printed, and a failed lookup prints nothing.
    SQLWCHAR state[6] = {0}, message[512] = {0};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    // The message buffer length is passed as 512, so a longer message comes back cut to fit.
    if (SQLGetDiagRecW(handleType, handle, 1, state, &nativeError, message, 512, &length) != SQL_SUCCESS)
        return;
    std::wcerr << L"ODBC Error [" << FromOdbcText(state, 6).ToStdWstring() << L"]: "
               << FromOdbcText(message, 512).ToStdWstring() << std::endl;
}
