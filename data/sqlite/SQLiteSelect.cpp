#include "data/sqlite/SQLiteSelect.h"

#include "data/LoadBounds.h"
#include "data/sqlite/SQLiteFileCheck.h"
#include "platform/NumberText.h"

namespace SQLiteSource
{
namespace
{
// The first statement of the query as SQLite compiled it, without its closing ";".
wxString CompiledText(sqlite3_stmt* statement)
{
    wxString text = FromSQLite(sqlite3_sql(statement));
    text.Trim(true);
    while (text.EndsWith(wxT(";"))) {
        text.RemoveLast();
        text.Trim(true);
    }
    return text;
}

// How many subqueries the statement's program computes apart, as a co-routine or into a table of its
// own, before the query that reads them; -1 when it cannot be told. Where SQLite computes the marked
// query's wrapper apart, it computes every column before the marks and copies each value once more: the
// marks would name no column rightly, and the copies would take the row's room again.
int SubqueriesRunApart(sqlite3* db, const wxString& sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, (wxT("EXPLAIN ") + sql).utf8_str(), -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return -1;
    }
    const Statement program(raw);
    int apart = 0;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const char* opcode = reinterpret_cast<const char*>(sqlite3_column_text(raw, 1));
        const std::string name = opcode ? opcode : "";
        apart += name == "InitCoroutine" || name == "OpenEphemeral" ? 1 : 0;
    }
    return apart;
}
} // namespace

StoredValue ValueToStore(sqlite3_stmt* statement, int j, int valueClass, bool binary, std::string& scratch)
{
    if (binary) {
        const void* bytes = sqlite3_column_blob(statement, j);
        const int length = sqlite3_column_bytes(statement, j);
        return {bytes, bytes ? static_cast<std::uint64_t>(length) : 0};
    }
    switch (valueClass) {
    case SQLITE_INTEGER:
        scratch = std::to_string(static_cast<long long>(sqlite3_column_int64(statement, j)));
        return {scratch.c_str(), scratch.size() + 1};
    case SQLITE_FLOAT:
        // C locale whatever the process locale: the decimal point is always a point.
        scratch = LengthText(sqlite3_column_double(statement, j)).utf8_string();
        return {scratch.c_str(), scratch.size() + 1};
    case SQLITE_NULL:
        return {"", 1};
    default: {
        // A text, or a blob's bytes: SQLite ends either with a zero byte, which the store keeps.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, j));
        if (!text)
            return {"", 1};
        return {text, static_cast<std::uint64_t>(sqlite3_column_bytes(statement, j)) + 1};
    }
    }
}

std::uint64_t StoredLength(sqlite3_stmt* statement, int j, int valueClass, bool binary, std::string& scratch)
{
    if (binary)
        return static_cast<std::uint64_t>(sqlite3_column_bytes(statement, j));
    if (valueClass == SQLITE_TEXT || valueClass == SQLITE_BLOB)
        return static_cast<std::uint64_t>(sqlite3_column_bytes(statement, j)) + 1;
    return ValueToStore(statement, j, valueClass, binary, scratch).length;
}

SelectQuery PrepareSelect(sqlite3* db, const wxString& path, const wxString& query, RunControl& control,
                          wxString& failure)
{
    SelectQuery select;
    select.db = db;
    select.guard = std::make_unique<SQLiteQueryGuard>(db, control);
    select.described = Prepare(db, path, query, failure);
    if (!select.described)
        return select;
    const wxString marked = SQLiteQueryGuard::MarkedQuery(CompiledText(select.described.get()),
                                                          sqlite3_column_count(select.described.get()));
    sqlite3_stmt* raw = nullptr;
    select.marked = sqlite3_prepare_v2(db, marked.utf8_str(), -1, &raw, nullptr) == SQLITE_OK &&
                    SubqueriesRunApart(db, marked) ==
                        SubqueriesRunApart(db, FromSQLite(sqlite3_sql(select.described.get())));
    if (select.marked) {
        select.run.reset(raw);
    } else {
        sqlite3_finalize(raw);
        select.run = Prepare(db, path, query, failure);
        if (!select.run)
            select.described.reset();
    }
    return select;
}

bool NextRowNamingLongValues(const SelectQuery& select, const wxString& path, wxString& error)
{
    select.guard->BeforeStep();
    const int rc = select.guard->Cancelled() ? SQLITE_INTERRUPT : sqlite3_step(select.run.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    if (select.guard->Cancelled()) {
        error = CancelledRun();
        return false;
    }
    error = Failed(path, select.db, rc);
    const int reached = select.marked ? select.guard->ReachedColumn() : -1;
    const wxString column =
        reached >= 0 ? FromSQLite(sqlite3_column_name(select.described.get(), reached)) : wxString();
    if ((rc & 0xff) == SQLITE_TOOBIG && !column.empty())
        error = CannotRead(path, wxString::Format(wxT("a value of the field \"%s\" is longer than %d MB, ")
                                                      wxT("more than a label can hold."),
                                                  column, static_cast<int>(MaxValueBytes / (1024 * 1024))));
    if ((rc & 0xff) == SQLITE_NOMEM)
        error = CannotRead(
            path,
            wxString::Format(wxT("one row of the query takes more than %d MB while it is computed, ")
                                 wxT("more than a load may hold"),
                             static_cast<int>(MaxLoadBytes / (1024 * 1024))) +
                (column.empty() ? wxString(wxT(". "))
                                : wxString::Format(wxT("; it passed that in the field \"%s\". "), column)) +
                wxT("Select fewer fields."));
    return false;
}

wxString TooMuchToLoad(const wxString& path, const wxString& column)
{
    return CannotRead(
        path, wxString::Format(wxT("the query's values take more than %llu MB, more than a load ")
                                   wxT("may hold; the field \"%s\" takes the most. Select fewer ")
                                       wxT("fields or rows."),
                               static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024)), column));
}
} // namespace SQLiteSource
