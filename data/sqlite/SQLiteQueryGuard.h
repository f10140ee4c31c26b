#pragma once

#include <cstdint>
#include <memory>
#include <sqlite3.h>
#include <wx/string.h>

#include "data/LoadBounds.h"
#include "data/worker/RunControl.h"

// Watches one run of a query on an open SQLite connection, from before the query is prepared until its
// statement is finalized:
// - the run's RunControl hears the rows read so far, and a stop interrupts SQLite (sqlite3_interrupt from
//   the thread that stops it, and the progress handler between SQLite's steps);
// - SQLite's heap is bounded while the run lasts, so that no row takes more than a load may hold
//   (MaxLoadBytes) while it is computed. The bound is SQLite's, the process's: each run under way,
//   a given-up one still computing included, adds a load's room to it, and the last to end takes it off;
// - printf and format, which SQLite empties without a word at the length limit, refuse such a value;
// - the query is run with a mark before each result column, so that a value SQLite refuses is named
//   by the column it was computing.
// The connection may outlive the guard and run other queries: the progress handler and the heap limit
// go with the guard, the mark then does nothing, and printf and format stay the refusing ones.
class SQLiteQueryGuard
{
  public:
    SQLiteQueryGuard(sqlite3* db, RunControl& control);
    ~SQLiteQueryGuard();
    SQLiteQueryGuard(const SQLiteQueryGuard&) = delete;
    SQLiteQueryGuard& operator=(const SQLiteQueryGuard&) = delete;

    // The query (its first statement as SQLite compiled it, `columns` result columns) with a mark
    // before each column: column j of the query is column MarkedColumn(j) of the result.
    static wxString MarkedQuery(const wxString& compiledQuery, int columns);
    static int MarkedColumn(int column) { return 2 * column + 1; }

    // Called before each step.
    void BeforeStep();
    // The query column whose value SQLite was computing when the step failed; -1 when it cannot be told
    // (a query SQLite computes whole before it gives a row: DISTINCT, grouping, a window).
    int ReachedColumn() const { return m_nReachedColumn; }
    // True once the run was stopped.
    bool Cancelled() const;

  private:
    struct PrintfRunner;
    static int OnProgress(void* guard);
    static void OnMark(sqlite3_context* context, int argc, sqlite3_value** argv);

    sqlite3* m_db;
    RunControl& m_control;
    std::unique_ptr<RunControl::Interruptible> m_interrupt;
    int m_nReachedColumn = -1;
};
