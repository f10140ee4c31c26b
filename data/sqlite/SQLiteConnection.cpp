#include "data/sqlite/SQLiteConnection.h"

#include "data/LoadBounds.h"
#include "data/sqlite/SQLiteFileCheck.h"

namespace SQLiteSource
{
namespace
{
// How long a read waits for another program's write to end (a writer holds its lock a moment, while
// it commits) before it gives up.
constexpr int LockWaitMilliseconds = 5000;

// The library's own words say neither what happened to the file nor what to do: a lock that outlasts
// the wait is another program's, a damaged file must come from a copy.
wxString CannotReadAfter(const wxString& path, sqlite3* db, int code)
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
} // namespace

wxString FromSQLite(const void* text)
{
    return text ? wxString::FromUTF8(static_cast<const char*>(text)) : wxString();
}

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

wxString Failed(const wxString& path, sqlite3* db, int code)
{
    if (IsFileError(code) || (code & 0xff) == SQLITE_TOOBIG || (code & 0xff) == SQLITE_NOMEM)
        return CannotReadAfter(path, db, code);
    return wxString::Format(wxT("SQLite Error: %s"), FromSQLite(sqlite3_errmsg(db)));
}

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

bool NextRow(sqlite3_stmt* statement, const wxString& path, wxString& error)
{
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error = Failed(path, sqlite3_db_handle(statement), rc);
    return false;
}

wxString QuoteIdentifier(const wxString& name)
{
    wxString quoted = name;
    quoted.Replace(wxT("\""), wxT("\"\""));
    return wxT("\"") + quoted + wxT("\"");
}

wxString CancelledRun()
{
    return wxT("The run was cancelled.");
}
} // namespace SQLiteSource
