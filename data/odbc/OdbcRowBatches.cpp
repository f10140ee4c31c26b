/*
 * Walks a statement's result one row at a time over block fetches. The constructor sets the row
 * array size and points the driver's fetched count at m_nFetched. Next refetches through
 * CallServer once m_nAt has passed the rows fetched, then moves the cursor with SQLSetPos so
 * SQLGetData reads that row; Position does the same move for rows that were only counted. Every
 * failure goes through Failed.
 */
#include "data/odbc/OdbcRowBatches.h"

#include "data/odbc/OdbcQuery.h"
#include "data/odbc/OdbcServerCall.h"
#include "data/worker/RunControl.h"

OdbcRowBatches::OdbcRowBatches(SQLHSTMT statement, SQLULEN rows, bool positioned, bool fetchWaits)
    : m_statement(statement), m_bPositioned(positioned), m_bFetchWaits(fetchWaits)
{
    // Both attributes must take; otherwise the batch stays at 1 and the array size is set back to
    // one row.
    if (rows > 1 &&
        SQL_SUCCEEDED(
            SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_nFetched, 0)))
        m_nBatch = rows;
    else
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
}

bool OdbcRowBatches::Next(bool& failed, const OdbcReporter& report, RunControl& run)
{
    if (run.StopAsked())
        return false;
    // For example, with a batch of 100 and 37 rows fetched, the next fetch comes once m_nAt
    // reaches 37; an m_nAt of 0 marks the first call.
    if (m_nBatch == 1 || m_nAt == 0 || m_nAt >= m_nFetched) {
        m_nFetched = 0;
        const SQLRETURN rc =
            CallServer(run, m_statement, m_bFetchWaits, [this] { return SQLFetch(m_statement); });
        if (run.StopAsked())
            return false;
        // A block fetch may succeed yet bring no rows, which counts as the end.
        if (rc == SQL_NO_DATA || (m_nBatch > 1 && SQL_SUCCEEDED(rc) && m_nFetched == 0))
            return false;
        if (!SQL_SUCCEEDED(rc))
            return Failed(failed, report, run);
        m_nAt = 0;
    }
    // m_nAt counts from 1, as SQLSetPos numbers the rows of the batch.
    ++m_nAt;
    // SQLGetData reads the row of the batch the cursor is positioned on.
    if (m_nBatch > 1 && m_bPositioned &&
        !SQL_SUCCEEDED(
            SQLSetPos(m_statement, static_cast<SQLSETPOSIROW>(m_nAt), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        return Failed(failed, report, run);
    return true;
}

bool OdbcRowBatches::Position(bool& failed, const OdbcReporter& report, const RunControl& run)
{
    if (m_nBatch == 1 || m_bPositioned ||
        SQL_SUCCEEDED(
            SQLSetPos(m_statement, static_cast<SQLSETPOSIROW>(m_nAt), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        return true;
    return Failed(failed, report, run);
}

bool OdbcRowBatches::Failed(bool& failed, const OdbcReporter& report, const RunControl& run) const
{
    // A stop may have cancelled the call, so its diagnostics go unreported.
    if (!run.StopAsked())
        report.diagnostics(SQL_HANDLE_STMT, m_statement);
    failed = true;
    return false;
}
