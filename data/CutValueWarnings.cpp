/*
 * Checks, after a query has run on a MySQL or MariaDB connection, whether the server gave a value
 * empty or cut it short, and refuses the load when it did. ClearServerWarnings is meant to run
 * just before the query, so that RefuseCutValues, which reads SHOW WARNINGS afterwards, sees that
 * query's warnings and no older ones. Each check runs on a statement of its own, allocated through
 * the shared ODBC helpers, and errors go to the caller's reporter.
 */
#include "data/CutValueWarnings.h"

#include <sqlext.h>
#include <vector>

#include "data/OdbcStatement.h"
#include "data/OdbcText.h"

namespace
{
// The server's codes of a value it gave empty or cut short.
constexpr SQLINTEGER LargerThanMaxAllowedPacket = 1301;
constexpr SQLINTEGER CutByGroupConcat = 1260;

// Runs a statement of our own; null when it could not run.
OdbcStatement Run(SQLHDBC dbc, const wxString& sql)
{
    OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        return statement;
    std::vector<SQLWCHAR> text = ToOdbcText(sql);
    const SQLRETURN rc = SQLExecDirectW(statement.get(), text.data(), SQL_NTS);
    if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
        return OdbcStatement();
    return statement;
}

wxString TextOf(SQLHSTMT statement, SQLUSMALLINT column)
{
    // The buffer length is given in bytes; a longer message comes back cut to 1023 characters,
    // which still counts as read since success with info is accepted.
    SQLWCHAR text[1024] = {0};
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(statement, column, SQL_C_WCHAR, text, sizeof text, &indicator);
    if ((rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO) || indicator == SQL_NULL_DATA)
        return wxString();
    return FromOdbcText(text, sizeof text / sizeof text[0] - 1);
}

wxString ValueOf(const wxArrayString& columns)
{
    return columns.size() == 1 ? wxString::Format(wxT("the value of the field \"%s\""), columns[0])
                               : wxString(wxT("a value of the query"));
}
} // namespace

void ClearServerWarnings(SQLHDBC dbc)
{
    // A statement that reads a table, however small, starts the server's warnings afresh.
    Run(dbc, wxT("SELECT 1 FROM (SELECT 1) AS cleared"));
}

bool RefuseCutValues(SQLHDBC dbc, const wxArrayString& columns, const OdbcReporter& report)
{
    OdbcStatement warnings = Run(dbc, wxT("SHOW WARNINGS"));
    // When the warnings cannot be read, the load is let through rather than refused.
    if (!warnings)
        return true;
    // The loop ends at the last row and also at the first fetch that does not plainly succeed.
    while (SQLFetch(warnings.get()) == SQL_SUCCESS) {
        SQLINTEGER code = 0;
        SQLLEN indicator = 0;
        // A row whose code (column 2) cannot be read is skipped; column 3 holds the server's own
        // message.
        if (SQLGetData(warnings.get(), 2, SQL_C_SLONG, &code, 0, &indicator) != SQL_SUCCESS)
            continue;
        const wxString said = TextOf(warnings.get(), 3);
        // The first warning of either kind ends the scan with false; warnings of other codes are
        // passed over.
        if (code == LargerThanMaxAllowedPacket) {
            report.error(wxString::Format(wxT("The server gave %s empty, since it was larger than the ")
                                              wxT("server's max_allowed_packet; nothing was loaded. Select ")
                                                  wxT("a shorter value, or raise max_allowed_packet on the ")
                                                      wxT("server. (%s)"),
                                          ValueOf(columns), said));
            return false;
        }
        if (code == CutByGroupConcat) {
            report.error(wxString::Format(wxT("The server cut %s short at its group_concat_max_len; ")
                                              wxT("nothing was loaded. Select fewer or shorter values ")
                                                  wxT("to join, or raise group_concat_max_len on the ")
                                                      wxT("server. (%s)"),
                                          ValueOf(columns), said));
            return false;
        }
    }
    return true;
}
