#include "data/OdbcRowBatches.h"

#include "data/OdbcQuery.h"
#include "data/RunControl.h"

OdbcRowBatches::OdbcRowBatches(SQLHSTMT statement, SQLULEN rows, bool positioned)
    : m_statement(statement), m_bPositioned(positioned)
{
    if (rows > 1 &&
        SQL_SUCCEEDED(
            SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)) &&
        SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_nFetched, 0)))
        m_nBatch = rows;
    else
        SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
}

bool OdbcRowBatches::Next(bool& failed, const OdbcReporter& report, const RunControl& run)
{
    if (m_nBatch == 1) {
        const SQLRETURN rc = SQLFetch(m_statement);
        if (SQL_SUCCEEDED(rc))
            return true;
        return rc == SQL_NO_DATA ? false : Failed(failed, report, run);
    }
    if (m_nAt == 0 || m_nAt >= m_nFetched) {
        m_nFetched = 0;
        const SQLRETURN rc = SQLFetch(m_statement);
        if (rc == SQL_NO_DATA || (SQL_SUCCEEDED(rc) && m_nFetched == 0))
            return false;
        if (!SQL_SUCCEEDED(rc))
            return Failed(failed, report, run);
        m_nAt = 0;
    }
    ++m_nAt;
    // SQLGetData reads the row of the batch the cursor is positioned on.
    if (!SQL_SUCCEEDED(
            SQLSetPos(m_statement, static_cast<SQLSETPOSIROW>(m_nAt), SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        return Failed(failed, report, run);
    return true;
}

bool OdbcRowBatches::Failed(bool& failed, const OdbcReporter& report, const RunControl& run) const
{
    if (!run.StopAsked())
        report.diagnostics(SQL_HANDLE_STMT, m_statement);
    failed = true;
    return false;
}
