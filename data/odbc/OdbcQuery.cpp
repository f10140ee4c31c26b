#include "data/odbc/OdbcQuery.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <wx/log.h>

#include "data/LoadBounds.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/OdbcMeasure.h"
#include "data/odbc/OdbcRowBatches.h"
#include "data/odbc/OdbcServerCall.h"
#include "data/odbc/OdbcStatement.h"
#include "data/odbc/OdbcText.h"
#include "data/query/SelectQuery.h"
#include "data/query/SqlTokens.h"
#include "data/worker/RunControl.h"
#include "platform/NumberText.h"

namespace
{
// Whether the server is asked what the query is before it runs: MariaDB and PostgreSQL prepare the text
// (one statement, or the server refuses it) and tell its result columns. SQL Server and Access run it as
// typed, judged by its words alone (WhyNotOneSelect).
bool ServerPrepares(SqlDialect dialect)
{
    return dialect == SqlDialect::MariaDb || dialect == SqlDialect::PostgreSql;
}

// The query as the driver is given it, ending with a line break: what a driver adds after it
// (PostgreSQL's runs it in a cursor, ";fetch 1 in ..." after it) never falls inside a "--" comment that
// ends the query.
std::vector<SQLWCHAR> PreparedText(const wxString& query)
{
    return ToOdbcText(query + wxT("\n"));
}

// Prepares the query on the server and asks for its result columns: the server's own refusal (a text of
// more than one statement among others) is reported in its words, and a statement that gives no rows
// (SELECT ... INTO a table, a file or variables) is refused before it runs. False, reported, otherwise.
bool PrepareReadingStatement(SQLHSTMT statement, const wxString& query, const OdbcReporter& report)
{
    std::vector<SQLWCHAR> text = PreparedText(query);
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLPrepareW(statement, text.data(), SQL_NTS)) ||
        !SQL_SUCCEEDED(SQLNumResultCols(statement, &columns))) {
        report.diagnostics(SQL_HANDLE_STMT, statement);
        return false;
    }
    if (columns > 0)
        return true;
    report.error(wxT("The query gives no rows: it writes its result somewhere (SELECT ... INTO a table, ")
                     wxT("a file or variables); only a query that reads can be run."));
    return false;
}

// Allocates a statement for a query that is one SELECT of the source's dialect, prepared where the
// server prepares it; null (with the failure reported) otherwise.
OdbcStatement SelectStatement(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules,
                              const OdbcReporter& report)
{
    if (!dbc) {
        report.error(wxT("ODBC connection is not established."));
        return OdbcStatement();
    }
    if (!IsSelectQuery(query)) {
        report.error(wxT("Only a SELECT query can be run."));
        return OdbcStatement();
    }
    const wxString notOne = WhyNotOneSelect(query, rules.dialect);
    if (!notOne.empty()) {
        report.error(notOne);
        return OdbcStatement();
    }
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement) {
        report.error(wxT("Failed to allocate statement handle."));
        return OdbcStatement();
    }
    if (!ServerPrepares(rules.dialect))
        return statement;
    if (!PrepareReadingStatement(statement.get(), query, report))
        return OdbcStatement();
    return statement;
}

// Whether the driver's fetch waits on the server, so that a stop has to cancel it: PostgreSQL's reads
// through a cursor (UseDeclareFetch) and FreeTDS reads the rows as the server sends them, each cancel
// taking the statement's own lock or made to be sent from another thread. MariaDB's driver holds the
// whole result after the execute and frees it on a cancel made during a fetch; MDBTools reads a file.
bool FetchWaitsOnServer(SqlDialect dialect)
{
    return dialect == SqlDialect::PostgreSql || dialect == SqlDialect::SqlServer;
}

// Runs a statement of the program's own, as it is written.
bool ExecuteDirect(SQLHSTMT statement, const wxString& sql, RunControl& run)
{
    std::vector<SQLWCHAR> text = ToOdbcText(sql);
    return SQL_SUCCEEDED(
        CallServer(run, statement, true, [&] { return SQLExecDirectW(statement, text.data(), SQL_NTS); }));
}

// Runs the query of a statement from SelectStatement: the prepared one, or the text as typed.
bool Execute(SQLHSTMT statement, const wxString& query, const OdbcReadRules& rules, RunControl& run)
{
    if (!ServerPrepares(rules.dialect))
        return ExecuteDirect(statement, query, run);
    return SQL_SUCCEEDED(CallServer(run, statement, true, [statement] { return SQLExecute(statement); }));
}

// Moves to the next row: true on a row, false at the end or once the run was stopped, whose stop the
// worker sees here before it reads the row's values; a failed fetch sets `failed` and is reported, unless
// the run was stopped (which may have cancelled it).
bool NextRow(SQLHSTMT statement, bool interruptible, bool& failed, const OdbcReporter& report,
             RunControl& run)
{
    const SQLRETURN rc =
        CallServer(run, statement, interruptible, [statement] { return SQLFetch(statement); });
    if (run.StopAsked())
        return false;
    if (SQL_SUCCEEDED(rc))
        return true;
    if (rc != SQL_NO_DATA) {
        if (!run.StopAsked())
            report.diagnostics(SQL_HANDLE_STMT, statement);
        failed = true;
    }
    return false;
}

// How a load fetches its rows: as many a fetch as the batch holds by the widest row measured (a driver
// that reads through a cursor), in buffers bound to the chosen columns where their places for so many
// rows fit (no row then positioned on); row by row, each positioned on, otherwise.
struct FetchPlan {
    SQLULEN rows = 1;
    bool positioned = true;
};
FetchPlan PlanFetches(SQLHSTMT statement, const QueryMeasure& measure, const OdbcReadRules& rules,
                      TextForm form, const std::vector<ColumnDescription>& columns,
                      const std::vector<size_t>& stores, OdbcBoundValues& bound)
{
    FetchPlan plan;
    const bool batches = rules.rows == DriverRows::Batches;
    if (batches)
        plan.rows = static_cast<SQLULEN>(RowsPerBatch(measure.widestRow, columns.size(), MaxBatchRows));
    // Text is bound only as the UTF-8 it comes in.
    if (form != TextForm::Utf8)
        return plan;
    const SQLULEN boundRows = bound.Bind(
        statement, columns, stores, measure.widestRow,
        batches ? static_cast<SQLULEN>(RowsPerBatch(measure.widestRow, columns.size(), MaxBoundBatchRows))
                : 1,
        BoundValueBytes);
    if (boundRows > 0) {
        plan.rows = boundRows;
        plan.positioned = false;
    }
    return plan;
}
} // namespace

int ColumnTypeOfSqlType(SQLSMALLINT sqlType)
{
    return sqlType == SQL_BINARY || sqlType == SQL_VARBINARY || sqlType == SQL_LONGVARBINARY ? COLUMN_BINARY
                                                                                             : COLUMN_TEXT;
}

bool ReadOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, SQLSMALLINT record,
                        OdbcDiagnostic& diagnostic)
{
    SQLWCHAR state[6] = {0};
    std::vector<SQLWCHAR> message(1024);
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, message.data(),
                                  static_cast<SQLSMALLINT>(message.size()), &length);
    // A message longer than the buffer comes cut, with its whole length: it is asked for again whole.
    if (rc == SQL_SUCCESS_WITH_INFO && static_cast<size_t>(length) >= message.size()) {
        message.assign(std::min<size_t>(static_cast<size_t>(length) + 1, 32767), 0);
        rc = SQLGetDiagRecW(handleType, handle, record, state, &nativeError, message.data(),
                            static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc))
        return false;
    diagnostic.state = FromOdbcText(state, 6);
    diagnostic.nativeError = nativeError;
    diagnostic.message = FromOdbcText(message.data(), message.size());
    return true;
}

namespace
{
// The driver's message with its passwords hidden. PostgreSQL's driver ends its messages with a line
// break, which would part a message from what follows it ("... timeout expired\n)"): it is dropped.
wxString Hidden(const wxString& text)
{
    return MaskPasswordsInText(text).Trim(true);
}
} // namespace

void LogOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle)
{
    OdbcDiagnostic diagnostic;
    for (SQLSMALLINT record = 1; ReadOdbcDiagnostic(handleType, handle, record, diagnostic); ++record)
        wxLogError(wxT("ODBC Error: SQLSTATE[%ls] NativeError[%d] Message: %ls"), diagnostic.state.wc_str(),
                   static_cast<int>(diagnostic.nativeError), Hidden(diagnostic.message).wc_str());
}

wxString FirstOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle)
{
    OdbcDiagnostic diagnostic;
    return ReadOdbcDiagnostic(handleType, handle, 1, diagnostic) ? Hidden(diagnostic.message) : wxString();
}

OdbcReporter LogReporterKeepingCause(wxString& failure)
{
    return OdbcReporter{[&failure](SQLSMALLINT handleType, SQLHANDLE handle) {
                            if (failure.empty())
                                failure = FirstOdbcDiagnostic(handleType, handle);
                            LogOdbcDiagnostics(handleType, handle);
                        },
                        [&failure](const wxString& message) {
                            if (failure.empty())
                                failure = message;
                            wxLogError(wxT("%s"), message);
                        }};
}

OdbcReporter LogReporter()
{
    return OdbcReporter{
        [](SQLSMALLINT handleType, SQLHANDLE handle) { LogOdbcDiagnostics(handleType, handle); },
        [](const wxString& message) { wxLogError(wxT("%s"), message); }};
}

bool OdbcConnect(const wxString& connection, SQLUSMALLINT completion, SQLULEN loginTimeout, SQLHENV& env,
                 SQLHDBC& dbc, const OdbcReporter& report, RunControl* control)
{
    env = SQL_NULL_HENV;
    dbc = SQL_NULL_HDBC;
    if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS ||
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0) !=
            SQL_SUCCESS ||
        SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc) != SQL_SUCCESS) {
        dbc = SQL_NULL_HDBC; // a failed allocation leaves nothing to free
        OdbcRelease(env, dbc);
        return false;
    }
    if (loginTimeout > 0)
        SQLSetConnectAttrW(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(loginTimeout), 0);
    std::vector<SQLWCHAR> text = ToOdbcText(connection);
    // No call stops a login: a driver that does not keep to its timeout (one that reads a server trickling
    // its answers a byte at a time keeps reading) is given up past twice the time it was given.
    std::optional<RunControl::Deadline> deadline;
    if (control && loginTimeout > 0)
        deadline.emplace(*control, static_cast<int>(2 * loginTimeout));
    // No buffer for the completed string: nothing reads it, and the driver manager reads an ANSI
    // driver's copy of it (MDBTools) past its end when the driver leaves it unterminated.
    const SQLRETURN connected =
        SQLDriverConnectW(dbc, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr, completion);
    deadline.reset();
    if (!SQL_SUCCEEDED(connected)) {
        report.diagnostics(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HDBC;
        OdbcRelease(env, dbc);
        return false;
    }
    return true;
}

void OdbcRelease(SQLHENV& env, SQLHDBC& dbc)
{
    if (dbc) {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HDBC;
    }
    if (env) {
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        env = SQL_NULL_HENV;
    }
}

namespace
{
// The database the connection is in; empty where the driver does not say. Only a driver that keeps
// one is asked: MDBTools answers with success, a negative length and bytes it never wrote, which the
// driver manager then converts past the end of the buffer. The last unit of the buffer is kept zero, and
// a length the buffer does not hold is not believed.
wxString CurrentCatalog(SQLHDBC dbc)
{
    SQLWCHAR name[256] = {0};
    SQLINTEGER length = 0;
    if (!SQL_SUCCEEDED(
            SQLGetConnectAttrW(dbc, SQL_ATTR_CURRENT_CATALOG, name, sizeof name - sizeof name[0], &length)) ||
        length < 0 || static_cast<size_t>(length) >= sizeof name - sizeof name[0])
        return wxString();
    return FromOdbcText(name, static_cast<size_t>(length) / sizeof name[0]);
}
} // namespace

OdbcStatement RunOdbcStatement(SQLHDBC dbc, const wxString& sql)
{
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    RunControl unwatched;
    if (!statement || !ExecuteDirect(statement.get(), sql, unwatched))
        return OdbcStatement();
    return statement;
}

bool OdbcListTables(SQLHDBC dbc, TableScope scope, wxArrayString& tables, const OdbcReporter& report,
                    RunControl* control)
{
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement) {
        report.diagnostics(SQL_HANDLE_DBC, dbc);
        return false;
    }
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    std::vector<SQLWCHAR> type = ToOdbcText(wxT("TABLE"));
    // Asked for no catalog, MariaDB's driver lists the tables of every database the user may see (the
    // server's own status tables among them), which a query here cannot read: only the connection's own.
    const wxString catalog = scope == TableScope::CurrentCatalog ? CurrentCatalog(dbc) : wxString();
    std::vector<SQLWCHAR> catalogText = ToOdbcText(catalog);
    // The list is read whole by the call, which alone waits on the server: its rows are fetched unwatched.
    if (!SQL_SUCCEEDED(CallServer(run, statement.get(), true, [&] {
            return SQLTablesW(statement.get(), catalog.empty() ? nullptr : catalogText.data(),
                              catalog.empty() ? 0 : SQL_NTS, nullptr, 0, nullptr, 0, type.data(), SQL_NTS);
        }))) {
        if (!run.StopAsked())
            report.diagnostics(SQL_HANDLE_STMT, statement.get());
        return false;
    }
    bool failed = false;
    while (NextRow(statement.get(), false, failed, report, run)) {
        // MariaDB's driver takes the catalog as a pattern, "_" and "%" in it matching any letters: the
        // tables of "shop_1" would bring those of "shopX1". A table of another catalog is left out.
        SQLWCHAR tableCatalog[256] = {0};
        SQLLEN catalogIndicator = 0;
        if (!catalog.empty() &&
            SQLGetData(statement.get(), 1, SQL_C_WCHAR, tableCatalog, sizeof tableCatalog,
                       &catalogIndicator) == SQL_SUCCESS &&
            catalogIndicator != SQL_NULL_DATA && catalogIndicator > 0 &&
            FromOdbcText(tableCatalog, 256) != catalog)
            continue;
        SQLWCHAR name[256] = {0};
        SQLLEN indicator = 0;
        if (SQLGetData(statement.get(), 3, SQL_C_WCHAR, name, sizeof name, &indicator) == SQL_SUCCESS &&
            indicator != SQL_NULL_DATA)
            tables.Add(FromOdbcText(name, 256));
    }
    return !failed && !run.StopAsked();
}

bool OdbcDescribeQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules, wxArrayString& names,
                       std::vector<ColumnBinding>& bindings, int& rowCount, const OdbcReporter& report,
                       RunControl* control)
{
    OdbcStatement statement = SelectStatement(dbc, query, rules, report);
    if (!statement)
        return false;
    rowCount = 0;
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    // A failure the user's stop caused is no failure to report.
    const auto failed = [&](const wxString& message) {
        if (!run.StopAsked()) {
            if (message.empty())
                report.diagnostics(SQL_HANDLE_STMT, statement.get());
            else
                report.error(message);
        }
        return false;
    };
    // A server that measures counts the rows in a query of its own: the user's, prepared, runs only where
    // it cannot.
    const bool prepared = ServerPrepares(rules.dialect) && ServerMeasures(rules.dialect);
    if (!prepared && !Execute(statement.get(), query, rules, run))
        return failed(wxString());
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns)))
        return failed(wxT("Failed to get number of result columns."));
    wxArrayString listedNames;
    std::vector<ColumnBinding> listed;
    std::vector<ColumnDescription> described(columns);
    // The least a row costs the stores: each value its offset, a text value also its zero byte.
    std::uint64_t leastRowCost = 0;
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        ColumnDescription& column = described[i - 1];
        if (!DescribeOdbcColumn(statement.get(), i, column)) {
            report.error(wxString::Format(wxT("Failed to describe column %d"), static_cast<int>(i)));
            continue;
        }
        const int type = rules.allAsText ? COLUMN_INTEGER : ColumnTypeOfSqlType(column.sqlType);
        leastRowCost += StoreCost(type == COLUMN_BINARY ? 0 : 1);
        listedNames.Add(column.name);
        listed.emplace_back(i - 1, column.name, type);
    }
    const wxString overBound =
        wxString::Format(wxT("The query gives more records than a load may hold: their values would take ")
                             wxT("more than %llu MB. Select fewer fields or rows."),
                         static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024)));
    QueryMeasure measure;
    Measured measured = Measured::No;
    if (prepared)
        measured = OdbcMeasureQuery(dbc, query, rules.dialect, described, MeasureScope::Totals, measure, run);
    std::uint64_t rows = measured == Measured::Yes ? measure.rows : 0;
    if (measured == Measured::Stopped)
        return false;
    if (measured == Measured::Yes && rows * leastRowCost > MaxLoadBytes)
        return failed(overBound);
    bool fetchFailed = false;
    if (measured == Measured::No) {
        if (prepared && !Execute(statement.get(), query, rules, run))
            return failed(wxString());
        const bool fetchWaits = FetchWaitsOnServer(rules.dialect);
        while (NextRow(statement.get(), fetchWaits, fetchFailed, report, run)) {
            run.CountRow();
            if (++rows * leastRowCost > MaxLoadBytes)
                return failed(overBound);
        }
    }
    if (run.StopAsked())
        return false;
    for (size_t i = 0; i < listed.size(); ++i) {
        names.Add(listedNames[i]);
        bindings.push_back(std::move(listed[i]));
    }
    rowCount = static_cast<int>(rows); // below MaxLoadBytes / StoreCost(0) rows
    return !fetchFailed;
}

bool OdbcLoadQuery(SQLHDBC dbc, const wxString& query, const OdbcReadRules& rules,
                   std::vector<ColumnBinding>& bindings, const OdbcReporter& report, RunControl* control)
{
    OdbcStatement statement = SelectStatement(dbc, query, rules, report);
    if (!statement)
        return false;
    const TextForm form = TextFormOf(dbc);
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    const auto failed = [&](const wxString& message, bool withDiagnostics) {
        if (!run.StopAsked()) {
            if (withDiagnostics)
                report.diagnostics(SQL_HANDLE_STMT, statement.get());
            if (!message.empty())
                report.error(message);
        }
        return false;
    };
    // A server that measures is asked for the measure of the result before the prepared query runs.
    const bool prepared = ServerPrepares(rules.dialect) && ServerMeasures(rules.dialect);
    if (!prepared && !Execute(statement.get(), query, rules, run))
        return failed(wxString(), true);
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columns)))
        columns = 0;
    // The stores each result column feeds, matched once rather than per row.
    std::vector<ColumnDescription> described(columns);
    std::vector<std::vector<CMemoryPool*>> targets(columns);
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        if (!DescribeOdbcColumn(statement.get(), i, described[i - 1]))
            continue;
        const wxString name = described[i - 1].name.Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == i - 1 &&
                binding.strColumnName.Upper() == name)
                targets[i - 1].push_back(binding.pPool.get());
    }
    FetchPlan plan;
    OdbcBoundValues bound;
    if (prepared) {
        std::vector<size_t> stores;
        for (const std::vector<CMemoryPool*>& fed : targets)
            stores.push_back(fed.size());
        QueryMeasure measure;
        const Measured measured =
            OdbcMeasureQuery(dbc, query, rules.dialect, described, MeasureScope::Columns, measure, run);
        if (measured == Measured::Stopped)
            return false;
        if (measured == Measured::Yes) {
            const wxString refused = RefusedLoad(measure, rules.rows, described, stores);
            if (!refused.empty())
                return failed(refused, false);
            plan = PlanFetches(statement.get(), measure, rules, form, described, stores, bound);
        }
    }
    OdbcRowBatches rowBatches(statement.get(), plan.rows, plan.positioned, FetchWaitsOnServer(rules.dialect));
    if (prepared && !Execute(statement.get(), query, rules, run))
        return failed(wxString(), true);
    // What the values take in the stores, each with its offset: the load holds to MaxLoadBytes.
    std::vector<std::uint64_t> costs(columns, 0);
    std::uint64_t total = 0;
    bool fetchFailed = false;
    for (long long row = 1; rowBatches.Next(fetchFailed, report, run); ++row) {
        run.CountRow();
        for (SQLSMALLINT i = 1; i <= columns; ++i) {
            if (targets[i - 1].empty())
                continue;
            const wxString& field = described[i - 1].name;
            std::uint64_t cost = 0;
            ValueRead read = bound.IsBound(i) ? bound.ReadInto(i, rowBatches.Row(), targets[i - 1],
                                                               MaxLoadBytes - total, cost)
                                              : ValueRead::Grown;
            // A value not bound, or one the data made longer than its bound place since it was measured
            // (a query of random rows, a table written to meanwhile), is asked of its row.
            if (read == ValueRead::Grown) {
                if (bound.IsBound(i) && !rowBatches.Position(fetchFailed, report, run))
                    return false;
                read = ReadValueInto(statement.get(), i, described[i - 1], rules, form, targets[i - 1],
                                     MaxLoadBytes - total, cost);
            }
            costs[i - 1] += cost;
            total += cost;
            switch (read) {
            case ValueRead::Whole:
                break;
            case ValueRead::TooLong:
                return failed(wxString::Format(
                                  wxT("The value of the field \"%s\" in row %lld is longer ")
                                      wxT("than %llu MB, more than a label can hold; nothing ")
                                          wxT("was loaded."),
                                  field, row, static_cast<unsigned long long>(MaxValueBytes / (1024 * 1024))),
                              false);
            // A value kept in part would print as if it were whole: the load fails instead.
            case ValueRead::Incomplete:
            case ValueRead::Grown:
                return failed(wxString::Format(wxT("The value of the field \"%s\" in row %lld could not be ")
                                                   wxT("read whole; nothing was loaded."),
                                               field, row),
                              true);
            case ValueRead::DriverCut:
                return failed(wxString::Format(wxT("The value of the field \"%s\" in row %lld is as long as ")
                                                   wxT("the driver reads a text (%llu bytes), and it says ")
                                                       wxT("nothing of the rest of a longer one: it may be ")
                                                           wxT("cut short. Nothing was loaded."),
                                               field, row,
                                               static_cast<unsigned long long>(rules.driverCutsTextAt)),
                              false);
            case ValueRead::OverLoad: {
                const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
                return failed(wxString::Format(wxT("The query's values take more than %llu MB, more than a ")
                                                   wxT("load may hold; the field \"%s\" takes the most. ")
                                                       wxT("Select fewer fields or rows."),
                                               static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024)),
                                               described[static_cast<size_t>(most)].name),
                              false);
            }
            }
        }
    }
    return !run.StopAsked() && !fetchFailed;
}
