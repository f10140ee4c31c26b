#pragma once

#include "data/odbc/OdbcServerSource.h"

// A Microsoft SQL Server reached through ODBC with the newest installed "ODBC Driver", or FreeTDS; see
// OdbcServerSource.
class CSQLServer : public OdbcServerSource
{
  public:
    CSQLServer(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
               const wxString& password, RunControl* control = nullptr)
        : OdbcServerSource(DB_SQLSERVER, host, port, database, user, password, control)
    {
    }
    // Connects with a complete connection string, used as typed; the settings hold their defaults.
    explicit CSQLServer(const wxString& connectionString, RunControl* control = nullptr)
        : OdbcServerSource(DB_SQLSERVER, connectionString, wxT("1433"), wxT("master"), wxT("sa"), control)
    {
    }
};
