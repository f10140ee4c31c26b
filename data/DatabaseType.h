#pragma once

#include <wx/string.h>

// The kind of source the database wizard connects to; equal to the index of the wizard's type choice.
// Oracle has a connection format only and no entry in the wizard.
enum DatabaseType {
    DB_NONE = 0,
    DB_ACCESS = 1,
    DB_SQLITE = 2,
    DB_MYSQL = 3, // keys USER and PASSWORD
    DB_SQLSERVER = 4,
    DB_POSTGRESQL = 5,
    DB_MYSQL_UID = 6, // keys UID and PWD
    DB_ORACLE = 7,
};

// The types the wizard opens from a file (Access, SQLite) and through a server connection.
bool IsFileDatabase(int databaseType);
bool IsServerDatabase(int databaseType);

// A table name written as an identifier of the type's SQL dialect, so that a name read from the
// server can only ever name a table: `name` for MySQL (backquote doubled), [name] for Access
// ("]" doubled), "name" for the others (double quote doubled).
wxString QuoteTableName(int databaseType, const wxString& name);
