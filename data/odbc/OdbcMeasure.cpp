#include "data/odbc/OdbcMeasure.h"

#include <cstdlib>
#include <sqlext.h>

#include "data/LoadBounds.h"
#include "data/odbc/OdbcServerCall.h"
#include "data/odbc/OdbcStatement.h"
#include "data/odbc/OdbcText.h"
#include "data/worker/RunControl.h"

namespace
{
bool SameTokens(const std::vector<SqlToken>& a, const std::vector<SqlToken>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].text != b[i].text)
            return false;
    return true;
}

// The query up to its last word, the ";" that may end it left out (a query in brackets cannot hold
// one): the text before a ";" that is read as the separator, and only separators after it, in both ways
// a PostgreSQL setting may read a backslash. Empty when no such place is found. A MariaDB query is never
// read by words (the server prepared it whole): it is taken as it is, and one that ends with a ";" is
// not measured.
wxString WithoutEndingSeparators(const wxString& query, SqlDialect dialect)
{
    if (dialect != SqlDialect::PostgreSql)
        return query;
    const Backslashes readings[] = {Backslashes::Plain, Backslashes::Escape};
    std::vector<std::vector<SqlToken>> whole;
    bool ends = false;
    for (const Backslashes r : readings) {
        whole.push_back(SqlTokensOf(query, dialect, r));
        ends = ends || (!whole.back().empty() && whole.back().back().kind == SqlToken::Separator);
    }
    if (!ends)
        return query;
    for (size_t at = query.rfind(wxT(';')); at != wxString::npos && at > 0;
         at = query.rfind(wxT(';'), at - 1)) {
        const wxString before = query.Left(at);
        bool found = true;
        for (size_t i = 0; i < whole.size() && found; ++i) {
            std::vector<SqlToken> head = SqlTokensOf(before, dialect, readings[i]);
            const std::vector<SqlToken> tail = SqlTokensOf(query.Mid(at), dialect, readings[i]);
            for (const SqlToken& token : tail)
                found = found && token.kind == SqlToken::Separator;
            found = found && !head.empty() && head.back().kind != SqlToken::Separator;
            head.insert(head.end(), tail.begin(), tail.end());
            found = found && SameTokens(head, whole[i]);
        }
        if (found)
            return before;
    }
    return wxString();
}

// Whether the column's values are written out in ASCII whatever the character set: numbers, dates and
// times. MariaDB gives their text's length without the conversion to the connection's character set that
// a text needs, which takes a sixth of the measuring query's time a column.
bool WrittenInAscii(const ColumnDescription& column)
{
    switch (column.sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_TYPE_TIMESTAMP:
        return true;
    default:
        return false;
    }
}

// The bytes of a value of the column as the driver receives it, and as a store keeps it unless the
// column is HexBinary; 0 for a NULL. PostgreSQL's text is measured in the driver's character set where
// the server converts it from the database's, `converted` (an accented letter of a LATIN1 database takes
// one byte there, two as the driver receives it). MariaDB's OCTET_LENGTH counts bytes in every mode of the
// server; its LENGTH counts characters in Oracle's.
wxString ReceivedBytes(const wxString& value, SqlDialect dialect, const ColumnDescription& column,
                       bool converted)
{
    if (dialect == SqlDialect::PostgreSql && IsBinary(column))
        return wxT("COALESCE(2 * octet_length(") + value + wxT(") + 2, 0)");
    if (dialect == SqlDialect::PostgreSql && converted)
        return wxT("COALESCE(octet_length(convert_to(CAST(") + value +
               wxT(" AS text), pg_client_encoding())), 0)");
    if (dialect == SqlDialect::PostgreSql)
        return wxT("COALESCE(octet_length(CAST(") + value + wxT(" AS text)), 0)");
    if (IsBinary(column) || WrittenInAscii(column))
        return wxT("COALESCE(OCTET_LENGTH(") + value + wxT("), 0)");
    return wxT("COALESCE(OCTET_LENGTH(CAST(") + value + wxT(" AS CHAR)), 0)");
}

// Whether the driver receives the column's values written in hexadecimal, twice their bytes and two
// (PostgreSQL's binary values), so that a store keeps half of what it receives and one less a value.
bool HexBinary(SqlDialect dialect, const ColumnDescription& column)
{
    return dialect == SqlDialect::PostgreSql && IsBinary(column);
}

// The sum of a whole-number column over the rows, written out as a whole number. MariaDB adds whole
// numbers as decimals, which takes it as long as computing the values it measures: it adds doubles,
// exact as long as the sum stays below 2^53.
wxString SumOf(const wxString& term, SqlDialect dialect)
{
    if (dialect == SqlDialect::MariaDb)
        return wxT("CAST(SUM(") + term + wxT(" + 0e0) AS UNSIGNED)");
    return wxT("SUM(") + term + wxT(")");
}

// The terms added in brackets two by two, so that the server's parse of a sum of many columns stays
// shallow (MariaDB's thread runs out of stack on 1,500 terms in one line).
wxString BalancedSum(const std::vector<wxString>& terms, size_t from, size_t count)
{
    if (count == 1)
        return terms[from];
    const size_t half = count / 2;
    return wxT("(") + BalancedSum(terms, from, half) + wxT(" + ") +
           BalancedSum(terms, from + half, count - half) + wxT(")");
}

// A whole number the server wrote out (a count or a sum); 0 for a NULL, the sum of no rows.
bool ReadCount(SQLHSTMT statement, SQLUSMALLINT column, std::uint64_t& count)
{
    char text[64] = {0};
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(statement, column, SQL_C_CHAR, text, sizeof text, &indicator)))
        return false;
    if (indicator == SQL_NULL_DATA) {
        count = 0;
        return true;
    }
    char* end = nullptr;
    count = std::strtoull(text, &end, 10);
    return end != text && text[0] != '-';
}

// Whether the PostgreSQL server converts text from the database's character set to the client's as it
// sends it (SQL_ASCII's bytes go as they are), asked once a measure: a measure of each value's
// conversion in the measuring query took it four times as long.
Measured ServerConvertsText(SQLHDBC dbc, RunControl& control, bool& converted)
{
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        return Measured::No;
    SQLHSTMT handle = statement.get();
    std::vector<SQLWCHAR> text = ToOdbcText(wxT("SELECT CASE WHEN current_setting('server_encoding') IN ")
                                                wxT("(pg_client_encoding(), 'SQL_ASCII') THEN 0 ELSE 1 END"));
    std::uint64_t differs = 0;
    const bool read =
        SQL_SUCCEEDED(CallServer(control, handle, true,
                                 [&] { return SQLExecDirectW(handle, text.data(), SQL_NTS); })) &&
        SQL_SUCCEEDED(CallServer(control, handle, true, [&] { return SQLFetch(handle); })) &&
        ReadCount(handle, 1, differs);
    if (control.StopAsked())
        return Measured::Stopped;
    if (!read)
        return Measured::No;
    converted = differs != 0;
    return Measured::Yes;
}
} // namespace

bool ServerMeasures(SqlDialect dialect)
{
    return dialect == SqlDialect::PostgreSql || dialect == SqlDialect::MariaDb;
}

wxString MeasuringQuery(const wxString& query, SqlDialect dialect,
                        const std::vector<ColumnDescription>& columns, MeasureScope scope, bool converted)
{
    const wxString body = WithoutEndingSeparators(query, dialect);
    if (!ServerMeasures(dialect) || columns.empty() || body.empty() ||
        !WhyNotOneSelect(body, dialect).empty())
        return wxString();
    // The columns are named by the list of the query's own name: the user's may repeat a name, or have
    // none.
    wxString names;
    for (size_t i = 0; i < columns.size(); ++i)
        names += wxString::Format(wxT("%sc%zu"), i ? wxT(", ") : wxT(""), i + 1);
    const wxString result = wxT("WITH quillon_result(") + names + wxT(") AS (\n") + body + wxT("\n)\n");
    std::vector<wxString> received;
    for (size_t i = 0; i < columns.size(); ++i)
        received.push_back(ReceivedBytes(wxString::Format(wxT("quillon_result.c%zu"), i + 1), dialect,
                                         columns[i], converted));
    if (scope == MeasureScope::Totals)
        return result + wxT("SELECT COUNT(*), MAX(w), ") + SumOf(wxT("w"), dialect) + wxT(" FROM (SELECT ") +
               BalancedSum(received, 0, received.size()) + wxT(" AS w FROM quillon_result) quillon_measure");
    // Each value's length is named (r<n>) and summed by column: the row's width and the result's total
    // come from those.
    wxString lengths, sums;
    std::vector<wxString> named;
    for (size_t i = 0; i < columns.size(); ++i) {
        lengths += wxString::Format(wxT("%s%s AS r%zu"), i ? wxT(", ") : wxT(""), received[i], i + 1);
        named.push_back(wxString::Format(wxT("r%zu"), i + 1));
        sums += wxT(", ") + SumOf(named.back(), dialect);
    }
    return result + wxT("SELECT COUNT(*), MAX(") + BalancedSum(named, 0, named.size()) + wxT(")") + sums +
           wxT(" FROM (SELECT ") + lengths + wxT(" FROM quillon_result) quillon_measure");
}

Measured OdbcMeasureQuery(SQLHDBC dbc, const wxString& query, SqlDialect dialect,
                          const std::vector<ColumnDescription>& columns, MeasureScope scope,
                          QueryMeasure& measure, RunControl& control)
{
    bool converted = false;
    if (dialect == SqlDialect::PostgreSql) {
        const Measured asked = ServerConvertsText(dbc, control, converted);
        if (asked != Measured::Yes)
            return asked;
    }
    const wxString measuringQuery = MeasuringQuery(query, dialect, columns, scope, converted);
    if (measuringQuery.empty())
        return Measured::No;
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        return Measured::No;
    // A stop cancels the execute, and the fetch where it waits on the server (PostgreSQL's, through a
    // cursor), and only those: a driver may take a cancel between calls as closing the cursor.
    SQLHSTMT handle = statement.get();
    std::vector<SQLWCHAR> text = ToOdbcText(measuringQuery);
    const bool byColumn = scope == MeasureScope::Columns;
    QueryMeasure read;
    if (byColumn)
        read.columnBytes.resize(columns.size());
    bool whole = SQL_SUCCEEDED(CallServer(control, handle, true,
                                          [&] { return SQLExecDirectW(handle, text.data(), SQL_NTS); })) &&
                 SQL_SUCCEEDED(CallServer(control, handle, dialect == SqlDialect::PostgreSql,
                                          [&] { return SQLFetch(handle); })) &&
                 ReadCount(handle, 1, read.rows) && ReadCount(handle, 2, read.widestRow) &&
                 (byColumn || ReadCount(handle, 3, read.resultBytes));
    // The result's bytes as received by column; a store keeps half of hexadecimal ones (at most a byte a
    // value more than it keeps).
    for (size_t i = 0; i < columns.size() && byColumn && whole; ++i) {
        whole = ReadCount(handle, static_cast<SQLUSMALLINT>(3 + i), read.columnBytes[i]);
        read.resultBytes += read.columnBytes[i];
        if (HexBinary(dialect, columns[i]))
            read.columnBytes[i] /= 2;
    }
    if (control.StopAsked())
        return Measured::Stopped;
    if (!whole)
        return Measured::No;
    measure = read;
    return Measured::Yes;
}

wxString RefusedLoad(const QueryMeasure& measure, DriverRows driverRows,
                     const std::vector<ColumnDescription>& columns, const std::vector<size_t>& stores)
{
    std::uint64_t total = 0, most = 0;
    size_t mostAt = 0;
    for (size_t i = 0; i < stores.size() && i < columns.size() && i < measure.columnBytes.size(); ++i) {
        if (stores[i] == 0)
            continue;
        const std::uint64_t cost =
            (measure.columnBytes[i] + measure.rows * StoreCost(IsBinary(columns[i]) ? 0 : 1)) * stores[i];
        total += cost;
        if (cost > most)
            most = cost, mostAt = i;
    }
    const unsigned long long bound = MaxLoadBytes / (1024 * 1024);
    if (total > MaxLoadBytes)
        return wxString::Format(wxT("The query's values take more than %llu MB, more than a load may hold; ")
                                    wxT("the field \"%s\" takes the most. Select fewer fields or rows."),
                                bound, columns[mostAt].name);
    const std::uint64_t copy = measure.resultBytes + measure.rows * columns.size() * DriverValueBytes;
    if (driverRows == DriverRows::WholeResult && total + copy > MaxLoadBytes)
        return wxString::Format(wxT("The query's values take more than %llu MB together with the copy of ")
                                    wxT("the whole result that the server's driver keeps while they load, ")
                                        wxT("more than a load may hold. Select fewer fields or rows."),
                                bound);
    return wxString();
}
