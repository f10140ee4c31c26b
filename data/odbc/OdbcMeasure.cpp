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

// The bytes of a value of the column as the driver receives it, and as a store keeps it unless the
// column is StoredApart; 0 for a NULL.
wxString ReceivedBytes(const wxString& value, SqlDialect dialect, const ColumnDescription& column)
{
    if (dialect == SqlDialect::PostgreSql)
        return IsBinary(column) ? wxT("COALESCE(2 * octet_length(") + value + wxT(") + 2, 0)")
                                : wxT("COALESCE(octet_length(CAST(") + value + wxT(" AS text)), 0)");
    return IsBinary(column) ? wxT("COALESCE(LENGTH(") + value + wxT("), 0)")
                            : wxT("COALESCE(LENGTH(CAST(") + value + wxT(" AS CHAR)), 0)");
}

// Whether a store keeps the column's values in other bytes than the driver receives: PostgreSQL's
// binary values, which its driver receives in hexadecimal.
bool StoredApart(SqlDialect dialect, const ColumnDescription& column)
{
    return dialect == SqlDialect::PostgreSql && IsBinary(column);
}

// The bytes of a value of a column that is StoredApart, as a store keeps it; 0 for a NULL.
wxString StoredBytes(const wxString& value)
{
    return wxT("COALESCE(octet_length(") + value + wxT("), 0)");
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
} // namespace

bool ServerMeasures(SqlDialect dialect)
{
    return dialect == SqlDialect::PostgreSql || dialect == SqlDialect::MariaDb;
}

wxString MeasuringQuery(const wxString& query, SqlDialect dialect,
                        const std::vector<ColumnDescription>& columns)
{
    const wxString body = WithoutEndingSeparators(query, dialect);
    if (!ServerMeasures(dialect) || columns.empty() || body.empty() ||
        !WhyNotOneSelect(body, dialect).empty())
        return wxString();
    // The columns are named by the list of the query's own name: the user's may repeat a name, or have
    // none. Each value's length is named (r<n>) and summed by column: the row's width and the result's
    // total come from those. A store's bytes are taken apart (s<n>) only where they differ.
    wxString names, lengths, sums, storedSums;
    std::vector<wxString> received;
    for (size_t i = 0; i < columns.size(); ++i) {
        const wxString column = wxString::Format(wxT("quillon_result.c%zu"), i + 1);
        names += wxString::Format(wxT("%sc%zu"), i ? wxT(", ") : wxT(""), i + 1);
        lengths += wxString::Format(wxT("%s%s AS r%zu"), i ? wxT(", ") : wxT(""),
                                    ReceivedBytes(column, dialect, columns[i]), i + 1);
        received.push_back(wxString::Format(wxT("r%zu"), i + 1));
        sums += wxString::Format(wxT(", SUM(r%zu)"), i + 1);
        if (StoredApart(dialect, columns[i])) {
            lengths += wxString::Format(wxT(", %s AS s%zu"), StoredBytes(column), i + 1);
            storedSums += wxString::Format(wxT(", SUM(s%zu)"), i + 1);
        }
    }
    return wxT("WITH quillon_result(") + names + wxT(") AS (\n") + body + wxT("\n)\nSELECT COUNT(*), MAX(") +
           BalancedSum(received, 0, received.size()) + wxT(")") + sums + storedSums + wxT(" FROM (SELECT ") +
           lengths + wxT(" FROM quillon_result) quillon_measure");
}

Measured OdbcMeasureQuery(SQLHDBC dbc, const wxString& query, SqlDialect dialect,
                          const std::vector<ColumnDescription>& columns, QueryMeasure& measure,
                          RunControl& control)
{
    const wxString measuringQuery = MeasuringQuery(query, dialect, columns);
    if (measuringQuery.empty())
        return Measured::No;
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        return Measured::No;
    // A stop cancels the execute, and the fetch where it waits on the server (PostgreSQL's, through a
    // cursor), and only those: a driver may take a cancel between calls as closing the cursor.
    SQLHSTMT handle = statement.get();
    std::vector<SQLWCHAR> text = ToOdbcText(measuringQuery);
    QueryMeasure read;
    read.columnBytes.resize(columns.size());
    bool whole = SQL_SUCCEEDED(CallServer(control, handle, true,
                                          [&] { return SQLExecDirectW(handle, text.data(), SQL_NTS); })) &&
                 SQL_SUCCEEDED(CallServer(control, handle, dialect == SqlDialect::PostgreSql,
                                          [&] { return SQLFetch(handle); })) &&
                 ReadCount(handle, 1, read.rows) && ReadCount(handle, 2, read.widestRow);
    // The result's sums of received bytes by column, then those of a store's where they differ.
    SQLUSMALLINT next = 3;
    for (size_t i = 0; i < columns.size() && whole; ++i) {
        whole = ReadCount(handle, next++, read.columnBytes[i]);
        read.resultBytes += read.columnBytes[i];
    }
    for (size_t i = 0; i < columns.size() && whole; ++i)
        if (StoredApart(dialect, columns[i]))
            whole = ReadCount(handle, next++, read.columnBytes[i]);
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
