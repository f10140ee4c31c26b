/*
 * Groups the wizard's database types and quotes table names for each dialect.
 */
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

wxString QuoteTableName(int databaseType, const wxString& name)
{
    wxString open = wxT("\""), close = wxT("\"");
    if (databaseType == DB_MYSQL || databaseType == DB_MYSQL_UID)
        open = close = wxT("`");
    else if (databaseType == DB_ACCESS)
        open = wxT("["), close = wxT("]");
    wxString quoted = name;
    // Doubling the closing mark keeps the name one identifier: for the others, a"b becomes "a""b".
    quoted.Replace(close, close + close);
    return open + quoted + close;
}
