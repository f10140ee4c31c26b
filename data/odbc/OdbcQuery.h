#pragma once

#include <functional>
#include <sql.h>
#include <sqlext.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"
#include "data/odbc/OdbcStatement.h"
#include "data/odbc/OdbcValues.h"

class RunControl;

// The ODBC work the Access and server sources share: connecting, listing tables, describing and loading
// a query. Each source says how failures are reported and how values are read.

struct OdbcReporter {
    // Reports the diagnostic records of a handle.
    std::function<void(SQLSMALLINT handleType, SQLHANDLE handle)> diagnostics;
    // Reports a failure of the source's own.
    std::function<void(const wxString& message)> error;
};

// The ColumnType of an ODBC SQL data type: binary types 7, every other type text (6).
int ColumnTypeOfSqlType(SQLSMALLINT sqlType);

// One diagnostic record of a handle, its message whole however long.
struct OdbcDiagnostic {
    wxString state;
    SQLINTEGER nativeError = 0;
    wxString message;
};
// Reads diagnostic record `record` (from 1) of the handle; false when there is none.
bool ReadOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record,
                        OdbcDiagnostic& diagnostic);

// Logs every diagnostic record of the handle as "ODBC Error: SQLSTATE[..] NativeError[..] Message: ..",
// with every password that stands in a message as a connection key hidden (MaskPasswordsInText).
void LogOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// The message of the handle's first diagnostic record, its passwords hidden as LogOdbcDiagnostics hides
// them; empty when the handle has none.
wxString FirstOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle);

// Reports through the application log: diagnostics by LogOdbcDiagnostics, other failures as errors.
OdbcReporter LogReporter();
// Reports as LogReporter, and keeps in `failure`, while it is empty, the first thing reported: the first
// diagnostic message or the error, for the user's message.
OdbcReporter LogReporterKeepingCause(wxString& failure);

// Allocates an ODBC 3 environment and a connection and connects with the string. On failure both
// handles are freed and null. A login timeout of 0 leaves the driver's own; with a `control`, a login
// that outlasts twice the timeout is given up (RunControl::Deadline).
bool OdbcConnect(const wxString& connection, SQLUSMALLINT completion, SQLULEN loginTimeout, SQLHENV& env,
                 SQLHDBC& dbc, const OdbcReporter& report, RunControl* control = nullptr);
// Disconnects and frees the handles that are not null, and sets them null.
void OdbcRelease(SQLHENV& env, SQLHDBC& dbc);

// Runs a statement of the program's own (not a user's query) on a new statement handle; null when it
// could not run.
OdbcStatement RunOdbcStatement(SQLHDBC dbc, const wxString& sql);

// Which tables OdbcListTables lists: every one the driver lists (a file, which keeps no catalog), or
// those of the connection's current catalog (a server's database, which the driver is asked for).
enum class TableScope { AllListed, CurrentCatalog };

// Appends the names of the tables of type "TABLE" in the driver's order. `control`, when given, may stop
// the listing (false then, nothing reported).
bool OdbcListTables(SQLHDBC dbc, TableScope scope, wxArrayString& tables, const OdbcReporter& report,
                    RunControl* control = nullptr);

// Runs a SELECT query, appends each result column's name and an unselected binding without store,
// and counts the rows. A query that is not one SELECT of the dialect (see WhyNotOneSelect) is refused
// before anything runs; on MariaDB and PostgreSQL the server prepares it first, and one it refuses (in
// its own words) or that gives no result columns (SELECT ... INTO) is refused too. One whose rows would
// take more than MaxLoadBytes in the stores (each value at least its offset, a text also its zero byte)
// is refused as soon as its count passes that. `control`, when given, hears the rows counted and may
// stop the run (SQLCancel of its statement while it executes, or fetches where the driver's fetch waits on
// the server; between calls it stops by itself): false then, with nothing reported and nothing appended.
bool OdbcDescribeQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules, wxArrayString& names,
                       std::vector<ColumnBinding>& bindings, int& rowCount, const OdbcReporter& report,
                       RunControl* control = nullptr);

// Runs a SELECT query and appends every row's value of each result column to the stores of the
// selected bindings whose index and name (letter case ignored) match it; a NULL appends an empty value.
// False when the query is refused or fails, or when a fetch fails part way (the rows read stay loaded);
// also when a value cannot be read whole, is longer than MaxValueBytes or as long as the driver cuts a
// text, reported naming its field and row, and when the values with their offsets pass MaxLoadBytes,
// reported naming the field that takes the most. Each value goes into its stores in parts
// (ReadValueInto). `control`, when given, hears the rows loaded and may stop the load: false then, with
// nothing reported (the rows read stay in the stores, which the caller drops). On a server that measures,
// the load is planned, or refused, by the server's measure of the result taken just before the query runs.
bool OdbcLoadQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules,
                   std::vector<ColumnBinding>& bindings, const OdbcReporter& report,
                   RunControl* control = nullptr);
