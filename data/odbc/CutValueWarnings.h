#pragma once

#include <sql.h>
#include <wx/arrstr.h>

#include "data/odbc/OdbcQuery.h"

// MySQL and MariaDB give a computed value that outgrows a server limit as NULL or cut short, with no more
// than a warning that their ODBC driver does not pass on. These read the server's warnings after a run.

// Clears the connection's warnings. The server keeps those of an earlier statement through a statement
// that names no table and warns of nothing, so a run's warnings are read only after this.
void ClearServerWarnings(SQLHDBC dbc);

// Reports, and answers false, when the warnings of the connection's last statement say the server gave a
// value empty or cut short: one larger than max_allowed_packet, a GROUP_CONCAT cut at
// group_concat_max_len, and every other warning of a value lost (an UNCOMPRESS past max_allowed_packet,
// data truncated). The warning names no column: the message names the query's column when it has
// only one, otherwise it speaks of a value of the query.
bool RefuseCutValues(SQLHDBC dbc, const wxArrayString& columns, const OdbcReporter& report);
