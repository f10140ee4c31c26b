#pragma once

#include <cstdint>
#include <sqlite3.h>
#include <wx/string.h>

#include "data/LoadBounds.h"

class LoadProgress;

// Watches one run of a query on an open SQLite connection, from before the query is prepared until its
// statement is finalized:
// - the user's LoadProgress hears the rows read so far while SQLite works, and stops the run;
// - SQLite's heap is bounded while the run lasts, so that no row takes more than a load may hold
//   (MaxLoadBytes) while it is computed;
// - printf and format, which SQLite empties without a word at the length limit, refuse such a value;
// - the query is run with a mark before each result column, so that a value SQLite refuses is named
//   by the column it was computing.
// The connection may outlive the guard and run other queries: the progress handler and the heap limit
// go with the guard, the mark then does nothing, and printf and format stay the refusing ones.
// SQLite's heap limit is the process's: one guard at a time, on the thread that uses SQLite.
class SQLiteQueryGuard
{
  public:
    SQLiteQueryGuard(sqlite3* db, LoadProgress* progress);
    ~SQLiteQueryGuard();
    SQLiteQueryGuard(const SQLiteQueryGuard&) = delete;
    SQLiteQueryGuard& operator=(const SQLiteQueryGuard&) = delete;

    // The query (its first statement as SQLite compiled it, `columns` result columns) with a mark
    // before each column: column j of the query is column MarkedColumn(j) of the result.
    static wxString MarkedQuery(const wxString& compiledQuery, int columns);
    static int MarkedColumn(int column) { return 2 * column + 1; }

    // Called before each step, with the rows read before it.
    void BeforeStep(std::uint64_t rowsRead);
    // The query column whose value SQLite was computing when the step failed; -1 when it cannot be told
    // (a query SQLite computes whole before it gives a row: DISTINCT, grouping, a window).
    int ReachedColumn() const { return m_nReachedColumn; }
    // True once the user's LoadProgress stopped the run.
    bool Cancelled() const { return m_bCancelled; }

  private:
    struct PrintfRunner;
    static int OnProgress(void* guard);
    static void OnMark(sqlite3_context* context, int argc, sqlite3_value** argv);

    sqlite3* m_db;
    LoadProgress* m_pProgress;
    sqlite3_int64 m_nPreviousHeapLimit = 0;
    std::uint64_t m_nRows = 0;
    int m_nReachedColumn = -1;
    bool m_bCancelled = false;
};
