#pragma once

#include <wx/string.h>

// What describes a server connection, as the wizard reads it from its fields. A non-empty
// `strDataSource` is a complete ODBC connection string used unchanged; the other five are then unused.
struct ConnectionSettings {
    wxString strHost;
    wxString strPort;
    wxString strDatabase;
    wxString strUser;
    wxString strPassword;
    wxString strDataSource;
};

// A value as it may stand in an ODBC connection string: unchanged when plain, otherwise (it holds ";",
// "{" or "}", or starts or ends with a space) wrapped in braces with every "}" doubled, so that no value
// can end its key early or add keys of its own.
wxString QuoteConnectionValue(const wxString& value);

// The connection string of a server type (3 to 7) from the driver name and the settings, every value
// quoted; "Unsupported or unspecified database type." for any other type. With FreeTDS, SQL Server's
// string gives the port its own key and names the protocol version, and a value holding "}" stands
// unquoted (see FreeTdsCanTake). A PostgreSQL user or database name
// that would need quoting goes to the client library's own options (pqopt), quoted as it reads them.
wxString FormatConnectionString(int databaseType, const wxString& driver, const wxString& host,
                                const wxString& port, const wxString& database, const wxString& user,
                                const wxString& password);

// FreeTDS reads a value in braces up to its first "}", without the doubling that escapes one: a value
// holding "}" is given unquoted, which it reads up to the next ";". True for the values it can then take
// as they are: any without "}", and those with one but with no ";", no "{" first and no space at either
// end.
bool FreeTdsCanTake(const wxString& value);

// The connection string with the time bounds of the server type's driver, in place of any value the
// string gives those keys itself (a typed "CONN_TIMEOUT=0" would let a call wait for ever): for MySQL
// and MariaDB the login, read and write timeouts of MariaDB's driver (CONN_TIMEOUT, READ_TIMEOUT,
// WRITE_TIMEOUT), for PostgreSQL the TCP keepalives of its driver (KeepaliveTime, KeepaliveInterval), so
// that a server that stops answering ends a call, and the thread given up on it with the call.
wxString WithServerTimeouts(int databaseType, const wxString& connection, int loginSeconds);

// The connection string with the values of its PWD and PASSWORD keys replaced by "****", for any text
// that may be shown or logged.
wxString MaskConnectionString(const wxString& connection);

// A driver's message with the value of every PWD or PASSWORD key that stands in it (a connection string
// echoed whole or in part, "PWD=...", "Password = {...}") replaced by "****": the value up to the next ";"
// or line break, or its braces. The rest of the message stays as the driver wrote it.
wxString MaskPasswordsInText(const wxString& text);

// Why a connection string typed in full is not used for a server of the type; empty when it may be.
// Each value is read as its driver reads it (MariaDB's takes braces after the keys it knows only: a key
// is looked for after every ";" too). Refused: a string that lets MariaDB's or MySQL's driver run
// several statements as one query (OPTION or OPTIONS with the flag 67108864, MULTI_STATEMENTS); one that
// keeps PostgreSQL's driver from preparing a query on the server (UseServerSidePrepare or its short key
// C8 read as 0, the packed flags CX without that flag), so that the server would not be asked what a
// query is before it runs; and one that has the driver run statements of its own when it connects
// (MariaDB's INITSTMT, PostgreSQL's ConnSettings or A6), before the session is made read-only.
wxString WhyNotUsableConnectionString(int databaseType, const wxString& connection);
