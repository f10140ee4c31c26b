#include "data/CSQLiteDB.h"

#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/filename.h>
#include <wx/log.h>

#include "data/CBlobMemoryPool.h"
#include "data/SelectQuery.h"
#include "platform/NumberText.h"

namespace
{
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

wxString FromSQLite(const void* text)
{
    return text ? wxString::FromUTF8(static_cast<const char*>(text)) : wxString();
}

// How long a read waits for another program's write to end (a writer holds its lock a moment, while
// it commits) before it gives up.
constexpr int LockWaitMilliseconds = 5000;

// Failures that concern the file rather than the query: every message names the file.
wxString CannotRead(const wxString& path, const wxString& reason)
{
    return wxString::Format(wxT("Cannot read SQLite database \"%s\": %s"), path, reason);
}

// A lock that outlasts the wait is another program's: the library's "database is locked" would not say
// so, nor what to do.
wxString CannotRead(const wxString& path, sqlite3* db, int code)
{
    if ((code & 0xff) == SQLITE_BUSY)
        return CannotRead(path, wxT("another program is using it. Close that program or wait until it has ")
                                    wxT("finished, then try again."));
    return CannotRead(path, FromSQLite(sqlite3_errmsg(db)));
}

bool IsFileError(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return true;
    default:
        return false;
    }
}

// Read-only: listing and loading never change the file, and a path that names no file is an error
// rather than a new empty database. The error tells a missing file from one that cannot be read.
Database Open(const wxString& path, wxString& error)
{
    if (!wxFileName::FileExists(path)) {
        error = wxString::Format(wxT("Cannot open SQLite database: \"%s\" does not exist."), path);
        return Database();
    }
    sqlite3* db = nullptr;
    // One thread uses the connection, for one operation: no locking on every call.
    const int rc = sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Database owned(db);
    if (rc != SQLITE_OK) {
        error = CannotRead(path, db ? FromSQLite(sqlite3_errmsg(db)) : FromSQLite(sqlite3_errstr(rc)));
        owned.reset();
    } else {
        sqlite3_busy_timeout(db, LockWaitMilliseconds);
    }
    return owned;
}

// The statement, or an empty one with the reason in `error`: the file's fault (not a database, damaged)
// or the query's (the library's message after "SQLite Error: ").
Statement Prepare(sqlite3* db, const wxString& path, const wxString& sql, wxString& error)
{
    sqlite3_stmt* statement = nullptr;
    // Only the first statement of the text is compiled; whatever follows it is never run.
    const int rc = sqlite3_prepare_v2(db, sql.utf8_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        error = IsFileError(rc) ? CannotRead(path, db, rc)
                                : wxString::Format(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(db)));
        return Statement();
    }
    return Statement(statement);
}

// Steps to the next row: true for a row, false at the end; a step that ends in an error (a damaged page,
// a value SQLite cannot compute) is false with the reason in `error`.
bool NextRow(sqlite3_stmt* statement, const wxString& path, wxString& error)
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error = CannotRead(path, sqlite3_db_handle(statement), rc);
    return false;
}

// Table names come from the file: quoted as an identifier, a name can only ever name a table.
wxString QuoteIdentifier(const wxString& name)
{
    wxString quoted = name;
    quoted.Replace(wxT("\""), wxT("\"\""));
    return wxT("\"") + quoted + wxT("\"");
}

// The bytes a store keeps for column j of the current row, read by the value's own storage class
// (`valueClass`, taken before any read converts the value). A text store takes an integer in decimal, a
// float with two decimals, a text as stored, a blob's bytes as text and a NULL as empty text, each as
// UTF-8 with its zero byte; a binary store takes the raw bytes. `scratch` holds converted text.
struct StoredValue {
    const void* data;
    std::uint64_t length;
};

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

// The length ValueToStore gives, found without reading the value where SQLite knows it: the bytes of a
// text or blob, with the text's zero byte.
std::uint64_t StoredLength(sqlite3_stmt* statement, int j, int valueClass, bool binary, std::string& scratch)
{
    if (binary)
        return static_cast<std::uint64_t>(sqlite3_column_bytes(statement, j));
    if (valueClass == SQLITE_TEXT || valueClass == SQLITE_BLOB)
        return static_cast<std::uint64_t>(sqlite3_column_bytes(statement, j)) + 1;
    return ValueToStore(statement, j, valueClass, binary, scratch).length;
}

// An open file and its prepared query; the statement is finalized before the file is closed.
struct SelectQuery {
    Database db;
    Statement statement;
};

// Prepares a typed query only when it passes the SELECT test; otherwise the statement is empty and
// `failure` says why.
SelectQuery PrepareSelect(const wxString& path, const wxString& query, wxString& failure)
{
    SelectQuery run;
    if (!IsSelectQuery(query)) {
        failure = wxT("Only a SELECT query can be run on an SQLite database.");
        return run;
    }
    run.db = Open(path, failure);
    if (run.db)
        run.statement = Prepare(run.db.get(), path, query, failure);
    return run;
}
} // namespace

int CSQLiteDB::ColumnTypeOfDeclared(const wxString& declaredType)
{
    const wxString type = declaredType.Upper();
    if (type.Contains(wxT("INT"))) {
        if (type == wxT("TINYINT") || type == wxT("INT2"))
            return COLUMN_SMALL_INTEGER;
        if (type == wxT("BIGINT") || type == wxT("INT8"))
            return COLUMN_BIG_INTEGER;
        return COLUMN_INTEGER;
    }
    if (type.Contains(wxT("DOUBLE")) || type == wxT("REAL"))
        return COLUMN_DOUBLE;
    if (type.Contains(wxT("FLOAT")) || type.Contains(wxT("REAL")) || type.Contains(wxT("NUMERIC")))
        return COLUMN_FLOAT;
    if (type.Contains(wxT("CHAR")) || type.Contains(wxT("TEXT")) || type.Contains(wxT("CLOB")))
        return COLUMN_TEXT;
    if (type.Contains(wxT("BLOB")))
        return COLUMN_BINARY;
    if (type == wxT("BOOLEAN"))
        return COLUMN_BOOLEAN;
    return COLUMN_INTEGER;
}

bool CSQLiteDB::GetTables(wxArrayString& tables)
{
    wxString error;
    Database db = Open(m_strPath, error);
    if (!db) {
        wxLogError(wxT("%s"), error);
        return false;
    }
    Statement list = Prepare(
        db.get(), m_strPath,
        wxT("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"), error);
    if (!list) {
        wxLogError(wxT("%s"), error);
        return false;
    }
    while (NextRow(list.get(), m_strPath, error)) {
        const wxString name = FromSQLite(sqlite3_column_text(list.get(), 0));
        tables.Add(name);
        // Each listed table must be readable: its column list is asked for.
        Statement check = Prepare(db.get(), m_strPath,
                                  wxT("PRAGMA table_info(") + QuoteIdentifier(name) + wxT(");"), error);
        if (!check) {
            wxLogError(wxT("%s"), error);
            return false;
        }
        while (NextRow(check.get(), m_strPath, error)) {
        }
        if (!error.empty())
            break;
    }
    if (!error.empty()) {
        wxLogError(wxT("%s"), error);
        return false;
    }
    return true;
}

bool CSQLiteDB::GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                                     std::vector<ColumnBinding>& bindings, int& rowCount)
{
    rowCount = 0;
    wxString failure;
    const SelectQuery run = PrepareSelect(m_strPath, query, failure);
    if (!run.statement) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    sqlite3_stmt* statement = run.statement.get();
    const int columns = sqlite3_column_count(statement);
    std::vector<ColumnBinding> described;
    for (int i = 0; i < columns; ++i) {
        const wxString name = FromSQLite(sqlite3_column_name(statement, i));
        const char* declared = sqlite3_column_decltype(statement, i);
        described.emplace_back(i, name,
                               ColumnTypeOfDeclared(declared ? FromSQLite(declared) : wxT("UNKNOWN")));
    }
    // The counting run also measures what every column's values take in a store, so that the wizard
    // makes each store as large as its values, no larger.
    std::vector<std::uint64_t> bytes(columns, 0);
    std::string scratch;
    int rows = 0;
    while (NextRow(statement, m_strPath, failure)) {
        ++rows;
        for (int j = 0; j < columns; ++j)
            bytes[j] += StoredLength(statement, j, sqlite3_column_type(statement, j),
                                     described[j].nColumnType == COLUMN_BINARY, scratch);
    }
    if (!failure.empty()) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    for (int j = 0; j < columns; ++j) {
        described[j].nValueBytes = bytes[j];
        names.Add(described[j].strColumnName);
        bindings.push_back(std::move(described[j]));
    }
    rowCount = rows;
    return true;
}

bool CSQLiteDB::GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings)
{
    wxString failure;
    const SelectQuery run = PrepareSelect(m_strPath, query, failure);
    if (!run.statement) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    sqlite3_stmt* s = run.statement.get();
    const int columns = sqlite3_column_count(s);

    // The bindings each result column feeds, matched once rather than per row.
    struct Target {
        CMemoryPool* pool;
        bool binary;
    };
    std::vector<std::vector<Target>> targets(columns);
    for (int j = 0; j < columns; ++j) {
        const wxString name = FromSQLite(sqlite3_column_name(s, j)).Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == j &&
                binding.strColumnName.Upper() == name)
                targets[j].push_back(
                    {binding.pPool.get(), dynamic_cast<CBlobMemoryPool*>(binding.pPool.get()) != nullptr});
    }
    std::string scratch;
    while (NextRow(s, m_strPath, failure))
        for (int j = 0; j < columns; ++j) {
            // Taken once: a read for one store may convert the value that the next store reads.
            const int valueClass = sqlite3_column_type(s, j);
            for (const Target& target : targets[j]) {
                const StoredValue value = ValueToStore(s, j, valueClass, target.binary, scratch);
                target.pool->Append(value.data, value.length);
            }
        }
    // Rows read before a failing step are no load: the caller drops the stores.
    if (!failure.empty()) {
        wxLogError(wxT("%s"), failure);
        return false;
    }
    return true;
}
