#pragma once

#include <memory>
#include <sqlite3.h>
#include <wx/string.h>

// The read-only connection to an SQLite file and the statements run on it, with the words of their failures.
namespace SQLiteSource
{
struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

wxString FromSQLite(const void* text);

// Read-only: listing and loading never change the file, and a path that names no file is an error
// rather than a new empty database. The error tells a missing file from one that cannot be read. The
// file has passed CheckFile.
Database Open(const wxString& path, wxString& error);

// Why SQLite could not run a statement: the file's fault (not a database, damaged, in use) or a value
// too large, or else the query's (the library's message after "SQLite Error: ").
wxString Failed(const wxString& path, sqlite3* db, int code);

// The statement, or an empty one with the reason in `error` (see Failed). A text that holds a second
// statement is refused: only one is ever run, and none is dropped unseen.
Statement Prepare(sqlite3* db, const wxString& path, const wxString& sql, wxString& error);

// Steps to the next row: true for a row, false at the end; a step that ends in an error (a damaged page,
// a value SQLite cannot compute) is false with the reason in `error`.
bool NextRow(sqlite3_stmt* statement, const wxString& path, wxString& error);

// Table names come from the file: quoted as an identifier, a name can only ever name a table.
wxString QuoteIdentifier(const wxString& name);

// What a run the user stopped leaves as its failure: the wizard says nothing more.
wxString CancelledRun();
} // namespace SQLiteSource
