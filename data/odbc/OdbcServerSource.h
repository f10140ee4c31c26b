#pragma once

#include <sql.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"
#include "data/DatabaseType.h"
#include "data/odbc/OdbcQuery.h"

class RunControl;

// A database server reached through ODBC, the part CRelationalDB and CSQLServer share: the connection
// string, the connection with its login timeout, the table list, the queries, and the password hidden
// in whatever is reported. Connects when constructed and stays connected until Disconnect or
// destruction; `m_hDbc` is null when not connected. Failures go to the log at error level, never with
// the password.
class OdbcServerSource
{
  public:
    OdbcServerSource(const OdbcServerSource&) = delete;
    OdbcServerSource& operator=(const OdbcServerSource&) = delete;

    // How long a server may take to answer a login before it is given up, in seconds.
    static constexpr int LoginTimeoutSeconds = 5;

    // Connects and lists the tables of the connection's database. Any failure leaves it disconnected
    // with its handles freed, and the reason in `m_strFailure`; a stop leaves it so too, unreported.
    bool Connect(const wxString& connectionString, wxArrayString& tableNames, RunControl* control = nullptr);
    // Disconnects and frees the handles; later operations fail as not connected.
    void Disconnect();
    // The connection string of the settings (values quoted) with the type's driver as chosen among the
    // installed ones. The time bounds, and PostgreSQL's cursor, are added when connecting.
    wxString BuildConnectionString() const;
    // Describes the result columns of a SELECT query (see OdbcDescribeQuery). On MySQL and MariaDB this and
    // the load are also refused when the server gave a value empty or cut short (see RefuseCutValues).
    bool GetColumnNames(const wxString& query, wxArrayString& names, std::vector<ColumnBinding>& bindings,
                        int& rowCount, RunControl* control = nullptr);
    // Loads every row of the selected columns (see OdbcLoadQuery).
    bool GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings,
                   RunControl* control = nullptr);
    void PrintODBCError(SQLSMALLINT handleType, SQLHANDLE handle) const;

    SQLHDBC m_hDbc = SQL_NULL_HDBC;
    SQLHENV m_hEnv = SQL_NULL_HENV;
    wxArrayString m_tableNames;
    int m_nDatabaseType = DB_NONE;
    // The connection string given to the constructor; empty when the source was built from the settings.
    wxString m_strConnectionString;
    wxString m_strHost;
    wxString m_strPort;
    wxString m_strDatabase;
    wxString m_strUser;
    wxString m_strPassword;
    // Why the last operation failed, for the user's message: no driver for the type is installed, the
    // server did not answer in time, the value or load refused, or what the driver said first (a
    // password hidden). Empty when it succeeded.
    wxString m_strFailure;

  protected:
    // Builds the connection string from the settings with the type's driver and connects; without a
    // driver for the type nothing is tried and the failure names the package to install.
    OdbcServerSource(int databaseType, const wxString& host, const wxString& port, const wxString& database,
                     const wxString& user, const wxString& password, RunControl* control);
    // Connects with a complete connection string, used as typed; the settings hold the defaults given.
    OdbcServerSource(int databaseType, const wxString& connectionString, const wxString& defaultPort,
                     const wxString& defaultDatabase, const wxString& defaultUser, RunControl* control);
    ~OdbcServerSource() { Disconnect(); }

  private:
    // The string with the keys that make PostgreSQL's driver read the rows through a cursor, a fetch at a
    // time, whether the string was built or typed.
    wxString WithBoundedRows(const wxString& connectionString) const;
    // Makes the session's transactions read-only where the server has a setting for it (PostgreSQL,
    // MySQL and MariaDB); false, reported, when the server refuses.
    bool ReadOnlySession(const OdbcReporter& report);
    // MySQL and MariaDB give a value over a server limit empty or cut short with no more than a warning,
    // which is read after each run.
    bool WarnsOfCutValues() const;
};
