#pragma once

#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class LoadProgress;
#include "data/DatabaseType.h"

// A MySQL or PostgreSQL server reached through ODBC (connection formats for SQL Server and Oracle as
// well). Connects when constructed and stays connected until Disconnect or destruction; `m_hDbc` is null
// when not connected. Failures go to the log at error level, never with the password.
class CRelationalDB
{
  public:
    // Builds the connection string from the settings (values quoted) with the newest installed driver of
    // the type, and connects.
    CRelationalDB(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
                  const wxString& password, int databaseType);
    // Connects with a complete connection string, used as typed; the settings hold their defaults.
    CRelationalDB(const wxString& connectionString, int databaseType);
    ~CRelationalDB() { Disconnect(); }
    CRelationalDB(const CRelationalDB&) = delete;
    CRelationalDB& operator=(const CRelationalDB&) = delete;

    // Connects and lists the tables. False when the connection fails (handles freed) or when the tables
    // cannot be listed (still connected, empty list).
    bool Connect(const wxString& connectionString, wxArrayString& tableNames);
    // Disconnects and frees the handles; later operations fail as not connected.
    void Disconnect();
    wxString BuildConnectionString() const;
    // Describes the result columns of a SELECT query (see OdbcDescribeQuery).
    bool GetColumnNames(const wxString& query, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                        int& rowCount, LoadProgress* progress = nullptr);
    // Loads every row of the selected columns (see OdbcLoadQuery).
    bool GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                   LoadProgress* progress = nullptr);
    void PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const;

    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    wxArrayString m_tableNames;
    int m_nDatabaseType = DB_NONE;
    wxString m_strConnectionString;
    wxString m_strHost;
    wxString m_strPort;
    wxString m_strDatabase;
    wxString m_strUser;
    wxString m_strPassword;
    // Why the source is not connected, for the user's message: no driver for the type is installed, or
    // what the driver said first (the password hidden). Empty while connected.
    wxString m_strFailure;

  private:
    // The password to hide in whatever is reported: the one given, or the one in the connection string.
    wxString Secret() const;
};
