#pragma once

#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class LoadProgress;

// A Microsoft SQL Server reached through ODBC with the newest installed "ODBC Driver"; logins time out
// after 5 seconds. Connects when constructed and stays connected until Disconnect or destruction;
// `m_hDbc` is null when not connected. Failures go to the log at error level, never with the password.
class CSQLServer
{
  public:
    CSQLServer(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
               const wxString& password);
    // Connects with a complete connection string, used as typed; the settings hold their defaults.
    explicit CSQLServer(const wxString& connectionString);
    ~CSQLServer() { Disconnect(); }
    CSQLServer(const CSQLServer&) = delete;
    CSQLServer& operator=(const CSQLServer&) = delete;

    // Connects and lists the tables; any failure leaves it disconnected with handles freed.
    bool Connect(const wxString& connectionString, wxArrayString& tableNames);
    void Disconnect();
    wxString BuildConnectionString() const;
    bool GetColumnNames(const wxString& query, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                        int& rowCount, LoadProgress* progress = nullptr);
    bool GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                   LoadProgress* progress = nullptr);
    void PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const;

    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    wxArrayString m_tableNames;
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
