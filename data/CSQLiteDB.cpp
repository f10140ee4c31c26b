#include "data/CSQLiteDB.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <wx/log.h>

#include "data/CBlobMemoryPool.h"
#include "data/DatabaseFilePath.h"
#include "data/LoadBounds.h"
#include "data/RunControl.h"
#include "data/SQLiteQueryGuard.h"
#include "data/SQLiteSideFiles.h"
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

// The library's own words say neither what happened to the file nor what to do: a lock that outlasts
// the wait is another program's, a damaged file must come from a copy.
wxString CannotRead(const wxString& path, sqlite3* db, int code)
{
    const wxString library = FromSQLite(sqlite3_errmsg(db));
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return CannotRead(path, wxT("another program is using it. Close that program or wait until it has ")
                                    wxT("finished, then try again."));
    case SQLITE_CORRUPT:
        return CannotRead(path, wxT("the file is damaged (") + library +
                                    wxT("). Nothing was loaded; use a good copy of it."));
    case SQLITE_NOTADB:
        return CannotRead(path, wxT("it is not an SQLite database (") + library + wxT(")."));
    case SQLITE_READONLY:
        if (code == SQLITE_READONLY_ROLLBACK)
            return CannotRead(path,
                              wxT("its journal \"") + path +
                                  wxT("-journal\" holds a change that a program did not finish (it ")
                                      wxT("stopped while writing). It must be rolled back before the ")
                                          wxT("file can be read, which a read-only reader does not do: ")
                                              wxT("open the file once with the program that wrote ")
                                                  wxT("it, or with sqlite3, then try again."));
        if (code == SQLITE_READONLY_RECOVERY)
            return CannotRead(path,
                              wxT("its write-ahead log \"") + path +
                                  wxT("-wal\" must be recovered before the file can be read, which a ")
                                      wxT("read-only reader does not do: open the file once with the ")
                                          wxT("program that wrote it, or with sqlite3, then try again."));
        // A file in write-ahead-log mode is read through its shared memory, which even a read-only
        // reader must make (or initialize) beside the file.
        if (code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT)
            return CannotRead(path, wxT("it is in write-ahead-log mode, in which SQLite reads it through ")
                                            wxT("a shared-memory file \"") +
                                        path +
                                        wxT("-shm\" that it must make or write beside it, and that folder ")
                                            wxT("or file may not be written. Copy the database to a folder ")
                                                wxT("you can write to and choose the copy."));
        return CannotRead(path, library);
    case SQLITE_TOOBIG:
        return CannotRead(path, wxString::Format(wxT("a value of the query is longer than %d MB, more than ")
                                                     wxT("a label can hold (%s)."),
                                                 static_cast<int>(MaxValueBytes / (1024 * 1024)), library));
    default:
        return CannotRead(path, library);
    }
}

bool IsFileError(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_READONLY:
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

std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// SQLite reads the pages missing at the end of a file cut short as zeros, without a word: every value
// of them would load empty. The header says how long the file is where its page count is valid (the
// count's version number equals the change counter); a file with a write-ahead log beside it may keep
// pages there, and is left to SQLite. `sideBase` is the path the files beside it are named after (see
// SideFileBase). Empty when the length is right or cannot be told.
wxString CutShort(const wxString& path, const wxString& sideBase, std::uint64_t fileSize)
{
    struct stat wal;
    const wxString walPath = sideBase + wxT("-wal");
    if (stat(walPath.fn_str(), &wal) == 0 && wal.st_size > 0)
        return wxString();
    unsigned char header[100] = {0};
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::string(reinterpret_cast<char*>(header), 16) != std::string("SQLite format 3", 16))
        return wxString(); // not a database: SQLite says so
    const std::uint32_t pageSizeField = BigEndian(header + 16, 2);
    const std::uint64_t pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const std::uint32_t changeCounter = BigEndian(header + 24, 4);
    const std::uint64_t pages = BigEndian(header + 28, 4);
    const std::uint32_t validFor = BigEndian(header + 92, 4);
    const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if (!pageSizeValid || pages == 0 || validFor != changeCounter || fileSize >= pages * pageSize)
        return wxString(); // a header SQLite itself will find damaged, or one without a valid count
    return CannotRead(path, wxString::Format(wxT("the file is cut short: it holds %llu bytes where its ")
                                                 wxT("header says %llu (%llu pages of %llu bytes). ")
                                                     wxT("Nothing was loaded; use a complete copy of it."),
                                             static_cast<unsigned long long>(fileSize),
                                             static_cast<unsigned long long>(pages * pageSize),
                                             static_cast<unsigned long long>(pages),
                                             static_cast<unsigned long long>(pageSize)));
}

// Only a regular file is a database here: a folder would read as missing, and a FIFO or a device would
// block the read or give no database at all. Empty when the path names a regular file.
wxString NotADatabaseFile(const wxString& path, std::uint64_t& fileSize)
{
    const DatabasePath kind = ExamineDatabasePath(path, &fileSize);
    if (kind == DatabasePath::Missing)
        return wxString::Format(wxT("Cannot open SQLite database: \"%s\" does not exist."), path);
    return kind == DatabasePath::File ? wxString() : CannotRead(path, wxT("it ") + WhyNoDatabaseIn(kind));
}

// SQLite opens the files beside the database by their names: a FIFO there would block the open, a folder
// or device would give no journal at all. It refuses a write-ahead log or shared memory reached through a
// symbolic link, but only once it has made an empty log beside the file. Empty when each that exists is
// a regular file.
wxString NotARegularFileBeside(const wxString& path, const wxString& sideBase)
{
    for (const wxChar* suffix : {wxT("-journal"), wxT("-wal"), wxT("-shm")}) {
        const wxString beside = sideBase + suffix;
        const wxString kept = suffix[1] == 'j'   ? wxT("journal")
                              : suffix[1] == 'w' ? wxT("write-ahead log")
                                                 : wxT("shared memory");
        struct stat status;
        if (suffix[1] != 'j' && lstat(beside.fn_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return CannotRead(path, wxString::Format(wxT("\"%s\" beside it is a symbolic link, which SQLite ")
                                                         wxT("does not follow to the database's %s. Remove ")
                                                             wxT("or rename it, then try again."),
                                                     beside, kept));
        if (stat(beside.fn_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return CannotRead(path, wxString::Format(wxT("\"%s\" beside it is not a regular file (a folder, ")
                                                         wxT("a FIFO, a device or a socket), where SQLite ")
                                                             wxT("keeps the database's %s. Remove or ")
                                                                 wxT("rename it, then try again."),
                                                     beside, kept));
    }
    return wxString();
}

// SQLite names the files beside the database after the file that symbolic links on the path lead to,
// not after the links: those are the files to look at. The path itself when it cannot be resolved.
wxString SideFileBase(const wxString& path)
{
    char* resolved = realpath(path.fn_str(), nullptr);
    if (!resolved)
        return path;
    const wxString base(resolved, wxConvFile);
    std::free(resolved);
    return base;
}

// Why the file cannot be opened as it is now: missing, not a regular file, a file beside it that is not
// one, cut short; empty when it can.
wxString CheckFile(const wxString& path)
{
    std::uint64_t fileSize = 0;
    wxString error = NotADatabaseFile(path, fileSize);
    const wxString sideBase = SideFileBase(path);
    if (error.empty())
        error = NotARegularFileBeside(path, sideBase);
    if (error.empty())
        error = CutShort(path, sideBase, fileSize);
    return error;
}

// Read-only: listing and loading never change the file, and a path that names no file is an error
// rather than a new empty database. The error tells a missing file from one that cannot be read. The
// file has passed CheckFile.
Database Open(const wxString& path, wxString& error)
{
    sqlite3* db = nullptr;
    // One thread at a time uses the connection: no locking on every call.
    const int rc = sqlite3_open_v2(path.utf8_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    Database owned(db);
    if (rc != SQLITE_OK) {
        error = CannotRead(path, db ? FromSQLite(sqlite3_errmsg(db)) : FromSQLite(sqlite3_errstr(rc)));
        owned.reset();
    } else {
        // The extended codes tell a journal left to roll back from any other write refused.
        sqlite3_extended_result_codes(db, 1);
        // A file from elsewhere, as SQLite advises for one: no query or view may change its internals,
        // call a function that is not harmless from its schema, set a tokenizer pointer (which the next
        // full-text query would call) or load a library.
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
        sqlite3_busy_timeout(db, LockWaitMilliseconds);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(MaxValueBytes));
    }
    return owned;
}

// Why SQLite could not run a statement: the file's fault (not a database, damaged, in use) or a value
// too large, or else the query's (the library's message after "SQLite Error: ").
wxString Failed(const wxString& path, sqlite3* db, int code)
{
    if (IsFileError(code) || (code & 0xff) == SQLITE_TOOBIG || (code & 0xff) == SQLITE_NOMEM)
        return CannotRead(path, db, code);
    return wxString::Format(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(db)));
}

// True when the text holds nothing after its first statement but white space and comments.
bool OnlyOneStatement(sqlite3* db, const char* rest)
{
    while (*rest) {
        sqlite3_stmt* next = nullptr;
        const char* after = nullptr;
        if (sqlite3_prepare_v2(db, rest, -1, &next, &after) != SQLITE_OK || next) {
            sqlite3_finalize(next);
            return false;
        }
        if (!after || after == rest)
            return false;
        rest = after;
    }
    return true;
}

// The statement, or an empty one with the reason in `error` (see Failed). A text that holds a second
// statement is refused: only one is ever run, and none is dropped unseen.
Statement Prepare(sqlite3* db, const wxString& path, const wxString& sql, wxString& error)
{
    sqlite3_stmt* statement = nullptr;
    const wxScopedCharBuffer text = sql.utf8_str();
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(db, text.data(), -1, &statement, &rest);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        error = Failed(path, db, rc);
        return Statement();
    }
    Statement prepared(statement);
    if (!OnlyOneStatement(db, rest)) {
        error = wxT("SQLite Error: the query holds more than one statement; only one SELECT can be run.");
        return Statement();
    }
    return prepared;
}

// Steps to the next row: true for a row, false at the end; a step that ends in an error (a damaged page,
// a value SQLite cannot compute) is false with the reason in `error`.
bool NextRow(sqlite3_stmt* statement, const wxString& path, wxString& error)
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error = Failed(path, sqlite3_db_handle(statement), rc);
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

// What a run the user stopped leaves as its failure: the wizard says nothing more.
wxString CancelledRun()
{
    return wxT("The run was cancelled.");
}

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

// The guard of a run on the open file and the prepared query: `described` gives the result columns'
// names and types and is never stepped; `run` is stepped, with a mark before each column where SQLite
// computes each column after its mark (otherwise it is the query itself and `marked` is false). The
// statements are finalized before the guard goes, which leaves the connection as it found it.
struct SelectQuery {
    sqlite3* db = nullptr;
    std::unique_ptr<SQLiteQueryGuard> guard;
    Statement described;
    Statement run;
    bool marked = false;

    // Column j of the query in the statement that is stepped.
    int RunColumn(int j) const { return marked ? SQLiteQueryGuard::MarkedColumn(j) : j; }
};

// Prepares a typed query on the open file `db`, guarded from before it is compiled; otherwise the
// statements are empty and `failure` says why.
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

// Steps to the next row: true for a row, false at the end or on a failure (`error` says why). A value past
// the length limit, or a row past what a load may hold while SQLite computes it, is named by the column
// SQLite was computing where the run tells it; a run the user stopped is reported as such.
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

// The query's values would take more than a load may hold: the column that takes the most is named.
wxString TooMuchToLoad(const wxString& path, const wxString& column)
{
    return CannotRead(
        path, wxString::Format(wxT("the query's values take more than %llu MB, more than a load ")
                                   wxT("may hold; the field \"%s\" takes the most. Select fewer ")
                                       wxT("fields or rows."),
                               static_cast<unsigned long long>(MaxLoadBytes / (1024 * 1024)), column));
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

bool CSQLiteDB::GetTables(wxArrayString& tables, RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    wxString error;
    sqlite3* db = Connection(error);
    if (!db) {
        Report(error);
        return false;
    }
    RunControl unwatched;
    RunControl& run = control ? *control : unwatched;
    const RunControl::Interruptible interrupt(run, [db] { sqlite3_interrupt(db); });
    Statement list = Prepare(
        db, m_strPath, wxT("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%';"),
        error);
    if (!list) {
        Report(error);
        return false;
    }
    while (!run.StopAsked() && NextRow(list.get(), m_strPath, error)) {
        run.CountRow();
        const wxString name = FromSQLite(sqlite3_column_text(list.get(), 0));
        tables.Add(name);
        // Each listed table must be readable: its column list is asked for.
        Statement check =
            Prepare(db, m_strPath, wxT("PRAGMA table_info(") + QuoteIdentifier(name) + wxT(");"), error);
        if (!check) {
            Report(error);
            return false;
        }
        while (NextRow(check.get(), m_strPath, error)) {
        }
        if (!error.empty())
            break;
    }
    if (run.StopAsked()) {
        Report(CancelledRun(), true);
        return false;
    }
    if (!error.empty()) {
        Report(error);
        return false;
    }
    return true;
}

bool CSQLiteDB::GetSQLiteColumnNames(const wxString& query, wxArrayString& names,
                                     std::vector<ColumnBinding>& bindings, int& rowCount, RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    rowCount = 0;
    wxString failure;
    RunControl unwatched;
    RunControl& watch = control ? *control : unwatched;
    sqlite3* db = SelectConnection(query, failure);
    const SelectQuery select = db ? PrepareSelect(db, m_strPath, query, watch, failure) : SelectQuery();
    if (!select.run) {
        Report(failure);
        return false;
    }
    sqlite3_stmt* described = select.described.get();
    const int columns = sqlite3_column_count(described);
    std::vector<ColumnBinding> listed;
    for (int i = 0; i < columns; ++i) {
        const wxString name = FromSQLite(sqlite3_column_name(described, i));
        const char* declared = sqlite3_column_decltype(described, i);
        listed.emplace_back(i, name, ColumnTypeOfDeclared(declared ? FromSQLite(declared) : wxT("UNKNOWN")));
    }
    // The counting run also measures what every column's values take in a store, so that the wizard
    // makes each store as large as its values, no larger. It stops as soon as the values, each with its
    // offset, pass what a load may hold: that also bounds the row count.
    sqlite3_stmt* run = select.run.get();
    std::vector<std::uint64_t> bytes(columns, 0), costs(columns, 0);
    std::uint64_t total = 0;
    std::string scratch;
    std::uint64_t rows = 0;
    while (NextRowNamingLongValues(select, m_strPath, failure)) {
        ++rows;
        watch.CountRow();
        for (int j = 0; j < columns; ++j) {
            const int column = select.RunColumn(j);
            const std::uint64_t length = StoredLength(run, column, sqlite3_column_type(run, column),
                                                      listed[j].nColumnType == COLUMN_BINARY, scratch);
            bytes[j] += length;
            costs[j] += StoreCost(length);
            total += StoreCost(length);
        }
        if (total > MaxLoadBytes) {
            const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
            failure = TooMuchToLoad(m_strPath, listed[static_cast<size_t>(most)].strColumnName);
            break;
        }
    }
    if (!failure.empty()) {
        Report(failure, select.guard->Cancelled());
        return false;
    }
    for (int j = 0; j < columns; ++j) {
        listed[j].nValueBytes = bytes[j];
        names.Add(listed[j].strColumnName);
        bindings.push_back(std::move(listed[j]));
    }
    rowCount = static_cast<int>(rows); // below MaxLoadBytes / StoreCost(0) rows
    return true;
}

bool CSQLiteDB::GetSQLiteData(const wxString& query, std::vector<ColumnBinding>& bindings,
                              RunControl* control)
{
    m_strFailure.clear();
    m_bCancelled = false;
    wxString failure;
    RunControl unwatched;
    RunControl& watch = control ? *control : unwatched;
    sqlite3* db = SelectConnection(query, failure);
    const SelectQuery select = db ? PrepareSelect(db, m_strPath, query, watch, failure) : SelectQuery();
    if (!select.run) {
        Report(failure);
        return false;
    }
    sqlite3_stmt* s = select.run.get();
    const int columns = sqlite3_column_count(select.described.get());

    // The bindings each result column feeds, matched once rather than per row.
    struct Target {
        CMemoryPool* pool;
        bool binary;
    };
    std::vector<std::vector<Target>> targets(columns);
    for (int j = 0; j < columns; ++j) {
        const wxString name = FromSQLite(sqlite3_column_name(select.described.get(), j)).Upper();
        for (ColumnBinding& binding : bindings)
            if (binding.bSelected && binding.pPool && binding.nColumnIndex == j &&
                binding.strColumnName.Upper() == name)
                targets[j].push_back(
                    {binding.pPool.get(), dynamic_cast<CBlobMemoryPool*>(binding.pPool.get()) != nullptr});
    }
    // The file may have changed since the counting run: the load holds to the same bound.
    std::vector<std::uint64_t> costs(columns, 0);
    std::uint64_t total = 0;
    std::string scratch;
    while (failure.empty() && NextRowNamingLongValues(select, m_strPath, failure)) {
        watch.CountRow();
        for (int j = 0; j < columns; ++j) {
            const int column = select.RunColumn(j);
            // Taken once: a read for one store may convert the value that the next store reads.
            const int valueClass = sqlite3_column_type(s, column);
            for (const Target& target : targets[j]) {
                const StoredValue value = ValueToStore(s, column, valueClass, target.binary, scratch);
                costs[j] += StoreCost(value.length);
                total += StoreCost(value.length);
                if (total > MaxLoadBytes) {
                    const auto most = std::max_element(costs.begin(), costs.end()) - costs.begin();
                    failure = TooMuchToLoad(m_strPath, FromSQLite(sqlite3_column_name(
                                                           select.described.get(), static_cast<int>(most))));
                    break;
                }
                target.pool->Append(value.data, value.length);
            }
            if (!failure.empty())
                break;
        }
    }
    // Rows read before a failing step are no load: the caller drops the stores.
    if (!failure.empty()) {
        Report(failure, select.guard->Cancelled());
        return false;
    }
    return true;
}

CSQLiteDB::CSQLiteDB(const wxString& path) : m_strPath(path) {}

// The connection is closed before the files beside the database are looked after.
CSQLiteDB::~CSQLiteDB()
{
    sqlite3_close(m_db);
    m_sideFiles.reset();
}

sqlite3* CSQLiteDB::Connection(wxString& error)
{
    error = CheckFile(m_strPath);
    if (!error.empty())
        return nullptr;
    // A file put in the path's place since the last operation is another file: opened anew.
    struct stat status;
    if (m_db && (stat(m_strPath.fn_str(), &status) != 0 || status.st_dev != m_fileDevice ||
                 status.st_ino != m_fileNode)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        // What the reading made beside the old file is looked after now; the new file is another.
        m_sideFiles.reset();
    }
    if (m_db)
        return m_db;
    if (!m_sideFiles)
        m_sideFiles = std::make_unique<SQLiteSideFiles>(SideFileBase(m_strPath));
    Database opened = Open(m_strPath, error);
    if (!opened)
        return nullptr;
    if (stat(m_strPath.fn_str(), &status) != 0) {
        error = wxString::Format(wxT("Cannot open SQLite database: \"%s\" does not exist."), m_strPath);
        return nullptr;
    }
    m_fileDevice = status.st_dev;
    m_fileNode = status.st_ino;
    m_db = opened.release();
    return m_db;
}

sqlite3* CSQLiteDB::SelectConnection(const wxString& query, wxString& failure)
{
    if (!IsSelectQuery(query)) {
        failure = wxT("Only a SELECT query can be run on an SQLite database.");
        return nullptr;
    }
    return Connection(failure);
}

void CSQLiteDB::Report(const wxString& failure, bool cancelled)
{
    m_strFailure = failure;
    m_bCancelled = cancelled;
    if (!cancelled)
        wxLogError(wxT("%s"), failure);
}
