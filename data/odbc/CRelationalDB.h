#pragma once

#include "data/odbc/OdbcServerSource.h"

// A MySQL/MariaDB or PostgreSQL server reached through ODBC (connection formats for SQL Server and
// Oracle as well); see OdbcServerSource.
class CRelationalDB : public OdbcServerSource
{
  public:
    // Builds the connection string from the settings with the newest installed driver of the type, and
    // connects.
    CRelationalDB(const wxString& host, const wxString& port, const wxString& database, const wxString& user,
                  const wxString& password, int databaseType, RunControl* control = nullptr)
        : OdbcServerSource(databaseType, host, port, database, user, password, control)
    {
    }
    // Connects with a complete connection string, used as typed; the settings hold their defaults.
    CRelationalDB(const wxString& connectionString, int databaseType, RunControl* control = nullptr)
        : OdbcServerSource(databaseType, connectionString, wxT("3306"), wxT("defaultDB"), wxT("root"),
                           control)
    {
    }
};
