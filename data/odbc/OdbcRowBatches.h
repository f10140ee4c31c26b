#pragma once

#include <sql.h>
#include <sqlext.h>

struct OdbcReporter;
class RunControl;

// The rows of a statement fetched a batch at a time: one fetch brings as many rows as the statement was
// asked for (a block cursor), each made the current row in turn for SQLGetData, or, where the values
// come in buffers bound to the columns, only counted. Asked for one row, it fetches row by row. Made before
// the statement runs; it must stay where it is while the statement fetches, which writes the count of rows
// fetched into it.
class OdbcRowBatches
{
  public:
    // Asks the statement for `rows` rows a fetch; where the driver refuses, it fetches one at a time.
    // `positioned`: each row is made the current one, for SQLGetData. `fetchWaits`: the driver's fetch
    // waits on the server, so that a stop cancels it while it is made (and only then: a driver may take a
    // cancel between calls as closing the cursor whose values are being read).
    OdbcRowBatches(SQLHSTMT statement, SQLULEN rows, bool positioned, bool fetchWaits);
    OdbcRowBatches(const OdbcRowBatches&) = delete;
    OdbcRowBatches& operator=(const OdbcRowBatches&) = delete;

    // Moves to the next row, fetching the next batch when the last one is read: true on a row, false at
    // the end or once the run was stopped, whose stop is seen here before the row's values are read; a
    // failed fetch or move sets `failed` and is reported, unless the run was stopped (which may have
    // cancelled it).
    bool Next(bool& failed, const OdbcReporter& report, RunControl& run);
    // Makes the current row the one SQLGetData reads where the rows were only counted; false, reported,
    // where the driver refuses.
    bool Position(bool& failed, const OdbcReporter& report, const RunControl& run);
    // The current row's place in its batch, from 0.
    SQLULEN Row() const { return m_nBatch == 1 ? 0 : m_nAt - 1; }

  private:
    bool Failed(bool& failed, const OdbcReporter& report, const RunControl& run) const;

    SQLHSTMT m_statement;
    bool m_bPositioned;
    bool m_bFetchWaits;
    SQLULEN m_nBatch = 1;
    SQLULEN m_nFetched = 0; // written by the driver at each fetch
    SQLULEN m_nAt = 0;      // the current row of the batch, from 1; 0 before the first
};
