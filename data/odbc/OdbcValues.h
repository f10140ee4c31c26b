#pragma once

#include <cstdint>
#include <memory>
#include <sql.h>
#include <vector>
#include <wx/string.h>

#include "data/query/SqlTokens.h"

class CMemoryPool;

// How the values of an ODBC source's result columns are described and read into their stores.

// How a source's driver holds the rows of a result while they are read.
enum class DriverRows {
    AsRead,      // it reads each row from the source when it is fetched (MDBTools, FreeTDS)
    Batches,     // through a cursor, as many rows a fetch as the statement asks (PostgreSQL's)
    WholeResult, // it keeps a copy of the whole result from the query's run on (MariaDB's)
};

// How a source reads its values: the server sources by the SQL type of each column, the Access source
// every column as text, typed COLUMN_INTEGER; the dialect its queries are read in (SqlTokens); the
// length in bytes of UTF-8 at which its driver cuts a text without a word (MDBTools: 16,383), 0 where
// none does; and how its driver holds the rows.
struct OdbcReadRules {
    bool allAsText;
    SqlDialect dialect;
    std::uint64_t driverCutsTextAt;
    DriverRows rows;
};
// The rules of a server type (DatabaseType).
OdbcReadRules ServerReadRules(int databaseType);
extern const OdbcReadRules AccessReadRules;

struct ColumnDescription {
    wxString name;
    SQLSMALLINT sqlType = 0;
    bool isUnsigned = false; // the driver's word; an unsigned BIGINT goes past the signed range
};

// Describes result column `column` (from 1) of the executed statement; false when the driver cannot.
bool DescribeOdbcColumn(SQLHSTMT statement, SQLUSMALLINT column, ColumnDescription& description);

// Whether the column's values are bytes (BINARY, VARBINARY, LONGVARBINARY), kept as such, not as text.
bool IsBinary(const ColumnDescription& description);

// How text is asked of a driver: as UTF-16 (SQL_C_WCHAR), or as UTF-8 (SQL_C_CHAR) from a driver whose
// wide text comes short (MariaDB's).
enum class TextForm { Wide, Utf8 };
TextForm TextFormOf(SQLHDBC dbc);

// How reading one value into its stores ended.
enum class ValueRead {
    Whole,      // every store took it (a store without room drops it and says so itself)
    Incomplete, // the driver could not give it whole, or gave text that is not UTF-8
    TooLong,    // longer than MaxValueBytes: not read on
    OverLoad,   // with it, the load would take more than its room: not read on
    DriverCut,  // a text as long as the driver cuts one: it may have been cut short
    Grown,      // longer than its bound place (the data changed since it was measured): nothing taken
};

// Reads the value of `column` in the current row into each of `stores`, part by part, so that it is
// never held whole anywhere but in them: a text as UTF-8 with its zero byte, a binary value as its bytes;
// a NULL, or a number the driver cannot give, is empty. `room` is what the load may still take (each value
// with its offset, in every store); `cost` receives what this value takes or took when it stopped. Only
// a value read Whole ends as a record of the stores; otherwise the caller drops them.
ValueRead ReadValueInto(SQLHSTMT statement, SQLUSMALLINT column, const ColumnDescription& description,
                        const OdbcReadRules& rules, TextForm form, const std::vector<CMemoryPool*>& stores,
                        std::uint64_t room, std::uint64_t& cost);

// The values of chosen columns of each batch of rows fetched, in buffers bound to them (an array a
// column, a place a row): no row is positioned on and no value asked for, which MariaDB's driver makes
// cost a pass over all the row's columns each (a row of 1,500 columns read value by value cost 1,500
// passes) and PostgreSQL's a pass over the batch. Each place holds the widest row measured of the
// result: a value found longer (the data changed since) is Grown, left for SQLGetData.
class OdbcBoundValues
{
  public:
    OdbcBoundValues();
    ~OdbcBoundValues();
    OdbcBoundValues(const OdbcBoundValues&) = delete;
    OdbcBoundValues& operator=(const OdbcBoundValues&) = delete;

    // Binds each column (from 1) whose count of `stores` is not 0, before the statement runs, with
    // places of `widestValue` bytes and a zero for up to `rows` rows, as many as `mostBytes` holds. The
    // rows bound a fetch; 0, nothing bound, where not one row fits, a column is of a type not bound, or
    // the driver refuses one (the values are read by SQLGetData then).
    SQLULEN Bind(SQLHSTMT statement, const std::vector<ColumnDescription>& columns,
                 const std::vector<size_t>& stores, std::uint64_t widestValue, SQLULEN rows,
                 std::uint64_t mostBytes);
    bool IsBound(SQLUSMALLINT column) const;
    // As ReadValueInto, from row `row` (from 0) of the batch the last fetch brought into a bound column.
    ValueRead ReadInto(SQLUSMALLINT column, SQLULEN row, const std::vector<CMemoryPool*>& stores,
                       std::uint64_t room, std::uint64_t& cost) const;

  private:
    struct Buffer;
    std::vector<std::unique_ptr<Buffer>> m_buffers; // one a column; null where it is not bound
};
