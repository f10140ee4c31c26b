#include "data/DatabaseType.h"

bool IsFileDatabase(int databaseType)
{
    return databaseType == DB_ACCESS || databaseType == DB_SQLITE;
}

bool IsServerDatabase(int databaseType)
{
    return databaseType == DB_MYSQL || databaseType == DB_SQLSERVER || databaseType == DB_POSTGRESQL ||
           databaseType == DB_MYSQL_UID;
}

wxString OdbcDriverPrefix(int databaseType)
{
    switch (databaseType) {
    case DB_MYSQL:
    case DB_MYSQL_UID:
        return wxT("MySQL ODBC");
    case DB_SQLSERVER:
        return wxT("ODBC Driver");
    case DB_POSTGRESQL:
        return wxT("PostgreSQL Unicode");
    case DB_ORACLE:
        return wxT("Oracle ODBC");
    default:
        return wxString();
    }
}

wxString QuoteTableName(int databaseType, const wxString& name)
{
    wxString open = wxT("\""), close = wxT("\"");
    if (databaseType == DB_MYSQL || databaseType == DB_MYSQL_UID)
        open = close = wxT("`");
    else if (databaseType == DB_ACCESS)
        open = wxT("["), close = wxT("]");
    wxString quoted = name;
    quoted.Replace(close, close + close);
    return open + quoted + close;
}
