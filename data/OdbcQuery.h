#pragma once

#include <functional>
#include <sql.h>
#include <sqlext.h>
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class RunControl;

// The ODBC work the Access and server sources share: connecting, listing tables, describing and loading
// a query. Each source says how failures are reported and how values are read.

struct OdbcReporter {
    // Reports the diagnostic records of a handle.
    std::function<void(SQLSMALLINT handleType, SQLHANDLE handle)> diagnostics;
    // Reports a failure of the source's own.
    std::function<void(const wxString& message)> error;
};

// How a source reads its values: the server sources by the SQL type of each column, the Access source
// every column as text, typed COLUMN_INTEGER. Text values are read whole up to MaxValueBytes (64 MB); a
// longer one is refused, never cut.
struct OdbcReadRules {
    bool allAsText;
};
extern const OdbcReadRules ServerReadRules;
extern const OdbcReadRules AccessReadRules;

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
// with every occurrence of `secret` (the password, when not empty) replaced by "****".
void LogOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const wxString& secret);

// The message of the handle's first diagnostic record, with `secret` (when not empty) replaced by "****";
// empty when the handle has none.
wxString FirstOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, const wxString& secret);

// Reports through the application log: diagnostics by LogOdbcDiagnostics, other failures as errors.
OdbcReporter LogReporter(const wxString& secret);
// Reports as LogReporter, and keeps in `failure`, while it is empty, the first thing reported: the first
// diagnostic message or the error, for the user's message.
OdbcReporter LogReporterKeepingCause(const wxString& secret, wxString& failure);

// Allocates an ODBC 3 environment and a connection and connects with the string. On failure both
// handles are freed and null. A login timeout of 0 leaves the driver's own; with a `control`, a login
// that outlasts twice the timeout is given up (RunControl::Deadline).
bool OdbcConnect(const wxString& connection, SQLUSMALLINT completion, SQLULEN loginTimeout, SQLHENV& env,
                 SQLHDBC& dbc, const OdbcReporter& report, RunControl* control = nullptr);
// Disconnects and frees the handles that are not null, and sets them null.
void OdbcRelease(SQLHENV& env, SQLHDBC& dbc);

// Appends the names of the tables of type "TABLE" in the driver's order. `control`, when given, may stop
// the listing (false then, nothing reported).
bool OdbcListTables(SQLHDBC dbc, wxArrayString& tables, const OdbcReporter& report,
                    RunControl* control = nullptr);

// Runs a SELECT query, appends each result column's name and an unselected binding without store,
// and counts the rows. A query that is not a SELECT is refused before anything runs; one whose rows would
// take more than MaxLoadBytes in the stores (each value at least its offset, a text also its zero byte)
// is refused as soon as its count passes that. `control`, when given, hears the rows counted and may
// stop the run (SQLCancel of its statement): false then, with nothing reported and nothing appended.
bool OdbcDescribeQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules, wxArrayString& names,
                       std::vector<ColumnBinding>& bindings, int& rowCount, const OdbcReporter& report,
                       RunControl* control = nullptr);

// Runs a SELECT query and appends every row's value of each result column to the stores of the
// selected bindings whose index and name (letter case ignored) match it; a NULL appends an empty value.
// False when the query is refused or fails, or when a fetch fails part way (the rows read stay loaded);
// also when a text value cannot be read whole or is longer than MaxValueBytes, reported naming its field
// and row, and when the values with their offsets pass MaxLoadBytes, reported naming the field that takes
// the most. `control`, when given, hears the rows loaded and may stop the load: false then, with nothing
// reported (the rows read stay in the stores, which the caller drops).
bool OdbcLoadQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules,
                   std::vector<ColumnBinding>& bindings, const OdbcReporter& report,
                   RunControl* control = nullptr);
