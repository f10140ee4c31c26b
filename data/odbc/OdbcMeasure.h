#pragma once

#include <cstdint>
#include <sql.h>
#include <vector>
#include <wx/string.h>

#include "data/odbc/OdbcValues.h"
#include "data/query/SqlTokens.h"

class RunControl;

// A server's measure of a query's result, taken by one query of the program's own over the user's, so
// that no value of it crosses the network: the rows, the widest row and all the values as the driver
// receives them, and what each column's values take in a store. PostgreSQL and MariaDB measure;
// Access's and SQL Server's drivers are not asked (their rows are counted as they are fetched).

// What a measuring query asks of the server: the rows, the widest row and all the values' bytes (a
// count), or those and each column's bytes (a load). Each measures every value, so that the server
// computes each, with any warning of a value it lost.
enum class MeasureScope { Totals, Columns };

// A measure of MeasureScope::Totals holds no column's bytes.
struct QueryMeasure {
    std::uint64_t rows = 0;
    std::uint64_t widestRow = 0;   // bytes of the widest row as the driver receives it
    std::uint64_t resultBytes = 0; // bytes of every row as the driver receives them
    // For each column of the result, in its order: the bytes of its values as a store keeps them,
    // without their zero bytes and offsets (a byte a value more where the driver receives them in
    // hexadecimal).
    std::vector<std::uint64_t> columnBytes;
};

// Whether the dialect's server measures a query's result (PostgreSQL, MariaDB).
bool ServerMeasures(SqlDialect dialect);

// The measuring query of `scope` over `query` for the server of `dialect`, whose result has `columns`
// (as described). The user's query stands alone on its lines: nothing of the program's follows it on the
// line where it ends, so that no comment of the user's takes it in, and the query stays one statement.
// A text value is measured as the server writes it out (its UTF-8 bytes), a binary value by its bytes:
// for PostgreSQL's driver, which receives binary values written in hexadecimal, twice that and two.
// `converted`: PostgreSQL converts text from the database's character set to the driver's as it sends it,
// and a text value is measured in the driver's.
// Empty for a dialect that does not measure, or a query that is not one SELECT of it.
wxString MeasuringQuery(const wxString& query, SqlDialect dialect,
                        const std::vector<ColumnDescription>& columns, MeasureScope scope, bool converted);

// How asking the server for its measure ended.
enum class Measured {
    Yes,     // `measure` holds it
    No,      // the server could not measure (the query failed, or is more than its measuring query takes)
    Stopped, // the run was stopped
};

// Asks the server for the measure of `scope` of `query`, whose result has `columns`. Runs the measuring query
// (MeasuringQuery) on a statement of its own. A failure is not reported: the user's query run as it is
// tells its own. `control` may stop it (SQLCancel of its statement).
Measured OdbcMeasureQuery(SQLHDBC dbc, const wxString& query, SqlDialect dialect,
                          const std::vector<ColumnDescription>& columns, MeasureScope scope,
                          QueryMeasure& measure, RunControl& control);

// Why a load of the measured result is refused before it starts; empty when it is not. The values with
// their offsets, in each of the `stores` (a count a column) they feed, may not pass MaxLoadBytes (the
// field that takes the most is named); where the driver keeps a copy of the whole result, that copy
// counts too. The load keeps its own count of what it takes besides, whatever the measure said.
wxString RefusedLoad(const QueryMeasure& measure, DriverRows driverRows,
                     const std::vector<ColumnDescription>& columns, const std::vector<size_t>& stores);
