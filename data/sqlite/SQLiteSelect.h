#pragma once

#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <wx/string.h>

#include "data/sqlite/SQLiteConnection.h"
#include "data/sqlite/SQLiteQueryGuard.h"

class RunControl;

// A typed SELECT run on an SQLite file: its values as the stores take them, its rows stepped with the
// column of a failure named where the run tells it.
namespace SQLiteSource
{
// The bytes a store takes of one value.
struct StoredValue {
    const void* data;
    std::uint64_t length;
};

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

// The bytes a store keeps for column j of the current row, read by the value's own storage class
// (`valueClass`, taken before any read converts the value). A text store takes an integer in decimal, a
// float with two decimals, a text as stored, a blob's bytes as text and a NULL as empty text, each as
// UTF-8 with its zero byte; a binary store takes the raw bytes. `scratch` holds converted text.
StoredValue ValueToStore(sqlite3_stmt* statement, int j, int valueClass, bool binary, std::string& scratch);

// The length ValueToStore gives, found without reading the value where SQLite knows it: the bytes of a
// text or blob, with the text's zero byte.
std::uint64_t StoredLength(sqlite3_stmt* statement, int j, int valueClass, bool binary, std::string& scratch);

// Prepares a typed query on the open file `db`, guarded from before it is compiled; otherwise the
// statements are empty and `failure` says why.
SelectQuery PrepareSelect(sqlite3* db, const wxString& path, const wxString& query, RunControl& control,
                          wxString& failure);

// Steps to the next row: true for a row, false at the end or on a failure (`error` says why). A value past
// the length limit, or a row past what a load may hold while SQLite computes it, is named by the column
// SQLite was computing where the run tells it; a run the user stopped is reported as such.
bool NextRowNamingLongValues(const SelectQuery& select, const wxString& path, wxString& error);

// The query's values would take more than a load may hold: the column that takes the most is named.
wxString TooMuchToLoad(const wxString& path, const wxString& column);
} // namespace SQLiteSource
