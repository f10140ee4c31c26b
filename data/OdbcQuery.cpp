#include "data/OdbcQuery.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <wx/log.h>

#include "data/LoadBounds.h"
#include "data/OdbcStatement.h"
#include "data/OdbcText.h"
#include "data/RunControl.h"
#include "data/SelectQuery.h"
#include "platform/NumberText.h"

const OdbcReadRules ServerReadRules{false};
const OdbcReadRules AccessReadRules{true};

namespace
{
bool Succeeded(SQLRETURN rc)
{
    return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;
}

// Allocates a statement for a SELECT query; null (with the failure reported) otherwise.
OdbcStatement SelectStatement(SQLHDBC dbc, const wxString& query, const OdbcReporter& report)
{
    if (!dbc) {
        report.error(wxT("ODBC connection is not established."));
        return OdbcStatement();
    }
    if (!IsSelectQuery(query)) {
        report.error(wxT("Only a SELECT query can be run."));
        return OdbcStatement();
    }
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        report.error(wxT("Failed to allocate statement handle."));
    return statement;
}

bool Execute(SQLHSTMT statement, const wxString& query)
{
    std::vector<SQLWCHAR> text = ToOdbcText(query);
    return Succeeded(SQLExecDirectW(statement, text.data(), SQL_NTS));
}

struct ColumnDescription {
    wxString name;
    SQLSMALLINT sqlType = 0;
    bool isUnsigned = false; // the driver's word; an unsigned BIGINT goes past the signed range
};

bool Describe(SQLHSTMT statement, SQLUSMALLINT column, ColumnDescription& description)
{
    SQLWCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Succeeded(
            SQLDescribeColW(statement, column, name, 256, &nameLength, &sqlType, &size, &digits, &nullable)))
        return false;
    description.name = FromOdbcText(name, 256);
    description.sqlType = sqlType;
    SQLLEN isUnsigned = SQL_FALSE;
    description.isUnsigned =
        Succeeded(SQLColAttributeW(statement, column, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned)) &&
        isUnsigned == SQL_TRUE;
    return true;
}

// Moves to the next row: true on a row, false at the end; a failed fetch sets `failed` and is reported,
// unless the run was stopped (which cancelled it).
bool NextRow(SQLHSTMT statement, bool& failed, const OdbcReporter& report, const RunControl& run)
{
    const SQLRETURN rc = SQLFetch(statement);
    if (Succeeded(rc))
        return true;
    if (rc != SQL_NO_DATA) {
        if (!run.StopAsked())
            report.diagnostics(SQL_HANDLE_STMT, statement);
        failed = true;
    }
    return false;
}

// A text value as the store keeps it: its UTF-8 bytes and one zero byte.
std::string Text(const std::string& utf8)
{
    return std::string(utf8.c_str(), utf8.size() + 1);
}

// A value as the store keeps it, or why it could not be read.
struct ReadResult {
    std::string value;
    bool complete = true;
    bool tooLong = false; // longer than MaxValueBytes: read no further
};

// Every byte of a binary value, read piece by piece so that no value is cut to a reported size, up to
// MaxValueBytes: a longer value is not read on.
ReadResult ReadBinary(SQLHSTMT statement, SQLUSMALLINT column)
{
    ReadResult read;
    std::string& bytes = read.value;
    char chunk[4096];
    while (!read.tooLong) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
        if (!Succeeded(rc) || indicator == SQL_NULL_DATA)
            break;
        if (indicator != SQL_NO_TOTAL && static_cast<std::uint64_t>(indicator) > MaxValueBytes) {
            read.tooLong = true;
            break;
        }
        const size_t got = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof chunk))
                               ? sizeof chunk
                               : static_cast<size_t>(indicator);
        bytes.append(chunk, got);
        read.tooLong = bytes.size() > MaxValueBytes;
        if (rc == SQL_SUCCESS)
            break;
    }
    return read;
}

// Text units asked of the driver at a time; a longer value comes in several parts.
constexpr size_t TextPartUnits = 4096;

// How text is asked of a driver: as UTF-16 (SQL_C_WCHAR), or as UTF-8 (SQL_C_CHAR) from a driver whose
// wide text comes short.
enum class TextForm { Wide, Utf8 };

// MariaDB's driver (libmaodbc, 3.1) counts a UTF-16 unit whose low byte is D8 to DB as half of a
// surrogate pair: it reports wide text too short and, where that short length fits the buffer, copies
// only that much. Its UTF-8 text is whole, in the connection's character set, utf8mb4 for a connection
// made through the wide calls.
TextForm TextFormOf(SQLHDBC dbc)
{
    SQLWCHAR name[256] = {0};
    SQLSMALLINT length = 0;
    if (!Succeeded(SQLGetInfoW(dbc, SQL_DRIVER_NAME, name, sizeof name, &length)))
        return TextForm::Wide;
    return FromOdbcText(name, 256).Lower().StartsWith(wxT("libmaodbc")) ? TextForm::Utf8 : TextForm::Wide;
}

// How a text read ended.
enum class TextRead { Whole, Incomplete, TooLong };

// Every unit of a text value (SQLWCHAR for SQL_C_WCHAR, char for SQL_C_CHAR), read in parts: the driver
// fills each part but its last unit, a zero that is not part of the value, and says with
// SQL_SUCCESS_WITH_INFO that more follows. A part the driver says fit is taken up to its zero, looked for
// within the length reported with it, which a driver may count too long. A NULL, or a value the driver
// cannot give at all, is empty (whole, no units); a later part it fails to give leaves the read
// incomplete. Every unit is at least one byte of UTF-8: more than MaxValueBytes units are too long, and
// are not read on.
template <typename Unit>
TextRead ReadTextUnits(SQLHSTMT statement, SQLUSMALLINT column, SQLSMALLINT cType, std::vector<Unit>& units)
{
    Unit part[TextPartUnits]; // what the driver writes, and only that, is read
    const size_t room = TextPartUnits - 1;
    SQLLEN left = SQL_NO_TOTAL; // what the driver said was left before the last part
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN rc =
            SQLGetData(statement, column, cType, part, static_cast<SQLLEN>(sizeof part), &indicator);
        if (rc == SQL_NO_DATA && !units.empty())
            return TextRead::Whole; // the last part ended exactly at the buffer's end
        if (!Succeeded(rc))         // unreadable from the start: empty, as a NULL; cut part way: incomplete
            return units.empty() ? TextRead::Whole : TextRead::Incomplete;
        if (indicator == SQL_NULL_DATA)
            return TextRead::Whole;
        // A driver that gives the same part again instead of the next would never come to the end.
        if (left != SQL_NO_TOTAL && indicator != SQL_NO_TOTAL && indicator >= left)
            return TextRead::Incomplete;
        left = indicator;
        // A driver that says how long the value is tells a value too long before it is read.
        if (indicator != SQL_NO_TOTAL && static_cast<std::uint64_t>(indicator) / sizeof(Unit) > MaxValueBytes)
            return TextRead::TooLong;
        const size_t reported =
            indicator == SQL_NO_TOTAL ? room : std::min(room, static_cast<size_t>(indicator) / sizeof(Unit));
        const bool more = rc == SQL_SUCCESS_WITH_INFO &&
                          (indicator == SQL_NO_TOTAL || static_cast<size_t>(indicator) / sizeof(Unit) > room);
        const size_t taken =
            more ? room : static_cast<size_t>(std::find(part, part + reported, Unit(0)) - part);
        units.insert(units.end(), part, part + taken);
        if (units.size() > MaxValueBytes)
            return TextRead::TooLong;
        if (!more)
            return TextRead::Whole;
    }
}

// A text read that did not end whole, as the store would never keep it.
ReadResult Unread(TextRead how)
{
    return ReadResult{Text(std::string()), false, how == TextRead::TooLong};
}

// A text value read whole, as the store keeps it; too long when its UTF-8 passes MaxValueBytes.
ReadResult WholeText(const std::string& utf8)
{
    if (utf8.size() > MaxValueBytes)
        return Unread(TextRead::TooLong);
    return ReadResult{Text(utf8), true};
}

ReadResult ReadText(SQLHSTMT statement, SQLUSMALLINT column, TextForm form)
{
    if (form == TextForm::Utf8) {
        std::vector<char> bytes;
        const TextRead how = ReadTextUnits(statement, column, SQL_C_CHAR, bytes);
        if (how != TextRead::Whole)
            return Unread(how);
        const std::string utf8(bytes.begin(), bytes.end());
        // Text in another character set (a connection string that asked for one) would be taken apart
        // by the decoding: it is no complete value.
        if (!utf8.empty() && wxString::FromUTF8(utf8.data(), utf8.size()).empty())
            return Unread(TextRead::Incomplete);
        return WholeText(utf8);
    }
    std::vector<SQLWCHAR> units;
    const TextRead how = ReadTextUnits(statement, column, SQL_C_WCHAR, units);
    if (how != TextRead::Whole)
        return Unread(how);
    return WholeText(FromOdbcText(units.data(), units.size()).utf8_string());
}

// An integer column's value in decimal, read as unsigned where the column is: both 64-bit ranges whole.
// A NULL or an unreadable number is empty.
std::string ReadInteger(SQLHSTMT statement, SQLUSMALLINT column, bool isUnsigned)
{
    SQLLEN indicator = 0;
    if (isUnsigned) {
        SQLUBIGINT value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_UBIGINT, &value, sizeof value, &indicator);
        return Succeeded(rc) && indicator != SQL_NULL_DATA
                   ? std::to_string(static_cast<unsigned long long>(value))
                   : std::string();
    }
    SQLBIGINT value = 0;
    const SQLRETURN rc = SQLGetData(statement, column, SQL_C_SBIGINT, &value, sizeof value, &indicator);
    return Succeeded(rc) && indicator != SQL_NULL_DATA ? std::to_string(static_cast<long long>(value))
                                                       : std::string();
}

// The value of the column in the current row, as the store keeps it; a NULL or an unreadable number is
// empty, a text that cannot be read whole is incomplete. Read once: a driver need not give a column's
// data twice.
ReadResult ReadValue(SQLHSTMT statement, SQLUSMALLINT column, const ColumnDescription& description,
                     const OdbcReadRules& rules, TextForm form)
{
    if (rules.allAsText)
        return ReadText(statement, column, form);
    SQLLEN indicator = 0;
    switch (description.sqlType) {
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return ReadBinary(statement, column);
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
        return ReadResult{Text(ReadInteger(statement, column, description.isUnsigned))};
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE: {
        double value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_DOUBLE, &value, sizeof value, &indicator);
        // C locale whatever the process locale: the decimal point is always a point.
        return ReadResult{Text(Succeeded(rc) && indicator != SQL_NULL_DATA ? LengthText(value).utf8_string()
                                                                           : std::string())};
    }
    case SQL_BIT: {
        unsigned char value = 0;
        const SQLRETURN rc = SQLGetData(statement, column, SQL_C_BIT, &value, sizeof value, &indicator);
        return ReadResult{Text(Succeeded(rc) && indicator != SQL_NULL_DATA ? std::string(value ? "1" : "0")
                                                                           : std::string())};
    }
    default:
        return ReadText(statement, column, form);
    }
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
    if (!Succeeded(rc))
        return false;
    diagnostic.state = FromOdbcText(state, 6);
    diagnostic.nativeError = nativeError;
    diagnostic.message = FromOdbcText(message.data(), message.size());
    return true;
}

namespace
{
// The driver's message with the secret hidden. PostgreSQL's driver ends its messages with a line break,
// which would part a message from what follows it ("... timeout expired\n)"): it is dropped once the
// secret is hidden, so that no secret ending in a space escapes it.
wxString Hidden(wxString text, const wxString& secret)
{
    if (!secret.empty())
        text.Replace(secret, wxT("****"));
    return text.Trim(true);
}
} // namespace

void LogOdbcDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const wxString& secret)
{
    OdbcDiagnostic diagnostic;
    for (SQLSMALLINT record = 1; ReadOdbcDiagnostic(handleType, handle, record, diagnostic); ++record)
        wxLogError(wxT("ODBC Error: SQLSTATE[%ls] NativeError[%d] Message: %ls"), diagnostic.state.wc_str(),
                   static_cast<int>(diagnostic.nativeError), Hidden(diagnostic.message, secret).wc_str());
}

wxString FirstOdbcDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle, const wxString& secret)
{
    OdbcDiagnostic diagnostic;
    return ReadOdbcDiagnostic(handleType, handle, 1, diagnostic) ? Hidden(diagnostic.message, secret)
                                                                 : wxString();
}

OdbcReporter LogReporterKeepingCause(const wxString& secret, wxString& failure)
{
    return OdbcReporter{[secret, &failure](SQLSMALLINT handleType, SQLHANDLE handle) {
                            if (failure.empty())
                                failure = FirstOdbcDiagnostic(handleType, handle, secret);
                            LogOdbcDiagnostics(handleType, handle, secret);
                        },
                        [&failure](const wxString& message) {
                            if (failure.empty())
                                failure = message;
                            wxLogError(wxT("%s"), message);
                        }};
}

OdbcReporter LogReporter(const wxString& secret)
{
    return OdbcReporter{[secret](SQLSMALLINT handleType, SQLHANDLE handle) {
                            LogOdbcDiagnostics(handleType, handle, secret);
                        },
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
    if (!Succeeded(connected)) {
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
// The database the connection is in; empty where the driver does not say.
wxString CurrentCatalog(SQLHDBC dbc)
{
    SQLWCHAR name[256] = {0};
    SQLINTEGER length = 0;
    if (!Succeeded(SQLGetConnectAttrW(dbc, SQL_ATTR_CURRENT_CATALOG, name, sizeof name, &length)))
        return wxString();
    return FromOdbcText(name, 256);
}
} // namespace

bool OdbcListTables(SQLHDBC dbc, wxArrayString& tables, const OdbcReporter& report, RunControl* control)
{
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement) {
        report.diagnostics(SQL_HANDLE_DBC, dbc);
        return false;
    }
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    const RunControl::Interruptible cancel(run, [&statement] { SQLCancel(statement.get()); });
    std::vector<SQLWCHAR> type = ToOdbcText(wxT("TABLE"));
    // Asked for no catalog, MariaDB's driver lists the tables of every database the user may see (the
    // server's own status tables among them), which a query here cannot read: only the connection's own.
    const wxString catalog = CurrentCatalog(dbc);
    std::vector<SQLWCHAR> catalogText = ToOdbcText(catalog);
    if (!Succeeded(SQLTablesW(statement.get(), catalog.empty() ? nullptr : catalogText.data(),
                              catalog.empty() ? 0 : SQL_NTS, nullptr, 0, nullptr, 0, type.data(), SQL_NTS))) {
        if (!run.StopAsked())
            report.diagnostics(SQL_HANDLE_STMT, statement.get());
        return false;
    }
    bool failed = false;
    while (!run.StopAsked() && NextRow(statement.get(), failed, report, run)) {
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
    OdbcStatement statement = SelectStatement(dbc, query, report);
    if (!statement)
        return false;
    rowCount = 0;
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    const RunControl::Interruptible cancel(run, [&statement] { SQLCancel(statement.get()); });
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
    if (!Execute(statement.get(), query))
        return failed(wxString());
    SQLSMALLINT columns = 0;
    if (!Succeeded(SQLNumResultCols(statement.get(), &columns)))
        return failed(wxT("Failed to get number of result columns."));
    wxArrayString listedNames;
    std::vector<ColumnBinding> listed;
    // The least a row costs the stores: each value its offset, a text value also its zero byte.
    std::uint64_t leastRowCost = 0;
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        ColumnDescription column;
        if (!Describe(statement.get(), i, column)) {
            report.error(wxString::Format(wxT("Failed to describe column %d"), static_cast<int>(i)));
            continue;
        }
        const int type = rules.allAsText ? COLUMN_INTEGER : ColumnTypeOfSqlType(column.sqlType);
        leastRowCost += StoreCost(type == COLUMN_BINARY ? 0 : 1);
        listedNames.Add(column.name);
        listed.emplace_back(i - 1, column.name, type);
    }
    bool fetchFailed = false;
    std::uint64_t rows = 0;
    while (!run.StopAsked() && NextRow(statement.get(), fetchFailed, report, run)) {
        run.CountRow();
        if (++rows * leastRowCost > MaxLoadBytes)
            return failed(wxString::Format(wxT("The query gives more records than a load may hold: their ")
                                               wxT("values would take more than %llu MB. Select fewer ")
                                                   wxT("fields or rows."),
                                           static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024))));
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
    OdbcStatement statement = SelectStatement(dbc, query, report);
    if (!statement)
        return false;
    const TextForm form = TextFormOf(dbc);
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    const RunControl::Interruptible cancel(run, [&statement] { SQLCancel(statement.get()); });
    const auto failed = [&](const wxString& message, bool withDiagnostics) {
        if (!run.StopAsked()) {
            if (withDiagnostics)
                report.diagnostics(SQL_HANDLE_STMT, statement.get());
            if (!message.empty())
                report.error(message);
        }
        return false;
    };
    if (!Execute(statement.get(), query))
        return failed(wxString(), true);
    SQLSMALLINT columns = 0;
    if (!Succeeded(SQLNumResultCols(statement.get(), &columns)))
        columns = 0;
    // The stores each result column feeds, matched once rather than per row.
    std::vector<ColumnDescription> described(columns);
    std::vector<std::vector<CMemoryPool*>> targets(columns);
    for (SQLSMALLINT i = 1; i <= columns; ++i) {
        if (!Describe(statement.get(), i, described[i - 1]))
            continue;
        const wxString name = described[i - 1].name.Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == i - 1 &&
                binding.strColumnName.Upper() == name)
                targets[i - 1].push_back(binding.pPool.get());
    }
    // What the values take in the stores, each with its offset: the load holds to MaxLoadBytes.
    std::vector<std::uint64_t> costs(columns, 0);
    std::uint64_t total = 0;
    bool fetchFailed = false;
    for (long long row = 1; !run.StopAsked() && NextRow(statement.get(), fetchFailed, report, run); ++row) {
        run.CountRow();
        for (SQLSMALLINT i = 1; i <= columns; ++i) {
            if (targets[i - 1].empty())
                continue;
            const wxString& field = described[i - 1].name;
            const ReadResult read = ReadValue(statement.get(), i, described[i - 1], rules, form);
            if (read.tooLong)
                return failed(wxString::Format(
                                  wxT("The value of the field \"%s\" in row %lld is longer ")
                                      wxT("than %llu MB, more than a label can hold; nothing ")
                                          wxT("was loaded."),
                                  field, row, static_cast<unsigned long long>(MaxValueBytes / (1024 * 1024))),
                              false);
            // A value kept in part would print as if it were whole: the load fails instead.
            if (!read.complete)
                return failed(wxString::Format(wxT("The value of the field \"%s\" in row %lld could not be ")
                                                   wxT("read whole; nothing was loaded."),
                                               field, row),
                              true);
            const std::uint64_t cost = StoreCost(read.value.size()) * targets[i - 1].size();
            costs[i - 1] += cost;
            total += cost;
            if (total > MaxLoadBytes) {
                const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
                return failed(wxString::Format(wxT("The query's values take more than %llu MB, more than a ")
                                                   wxT("load may hold; the field \"%s\" takes the most. ")
                                                       wxT("Select fewer fields or rows."),
                                               static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024)),
                                               described[static_cast<size_t>(most)].name),
                              false);
            }
            for (CMemoryPool* pool : targets[i - 1])
                pool->Append(read.value.data(), read.value.size());
        }
    }
    return !run.StopAsked() && !fetchFailed;
}
