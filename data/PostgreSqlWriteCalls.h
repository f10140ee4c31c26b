#pragma once

#include <sql.h>
#include <wx/string.h>

// What a read-only transaction does not stop on PostgreSQL: a large object is made or changed in one
// (lo_from_bytea, lo_create, lowrite, ...), and dblink runs its statements through a connection of its
// own. The server's plan of a query names every function it calls, those of the views it reads too.

// Why the query, one SELECT that the server has prepared, is not run: it calls a function that writes
// where the read-only transaction does not reach (named in the reason), or the server could not show
// its plan (its words then). Empty when it calls none. Asks the server for the plan (EXPLAIN VERBOSE),
// which runs nothing of the query; a function a called function calls in turn is not seen.
wxString WhyPostgreSqlQueryWritesAround(SQLHDBC dbc, const wxString& query);

// The first of those functions that the plan's text calls (its name followed by "(", the name alone or
// after a schema and "."); empty when it calls none.
wxString WritingCallInPlan(const wxString& plan);
