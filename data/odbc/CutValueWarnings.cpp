#include "data/odbc/CutValueWarnings.h"

#include <sqlext.h>
#include <vector>

#include "data/odbc/OdbcStatement.h"
#include "data/odbc/OdbcText.h"

namespace
{
// The server's codes of a value it gave empty or cut short.
constexpr SQLINTEGER LargerThanMaxAllowedPacket = 1301;
constexpr SQLINTEGER CutByGroupConcat = 1260;

// The other warnings that leave a value NULL, cut or changed in place of what was asked: UNCOMPRESS of
// data too large for max_allowed_packet (1256), or that zlib cannot undo (1257-1259); data truncated
// (1265) or too long (1406) for its type; a character the result's character set cannot hold (1977).
bool LosesAValue(SQLINTEGER code)
{
    for (const SQLINTEGER lost : {1256, 1257, 1258, 1259, 1265, 1406, 1977})
        if (code == lost)
            return true;
    return false;
}
// The most warnings the server keeps of a statement; it counts the rest without keeping them.
constexpr int MostKeptWarnings = 65535;

wxString TextOf(SQLHSTMT statement, SQLUSMALLINT column)
{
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

// Reads the warnings the server kept, counting them; false, reported, at one of a value given empty or cut.
bool ReadKeptWarnings(SQLHDBC dbc, const wxArrayString& columns, const OdbcReporter& report, SQLINTEGER& kept)
{
    OdbcStatement warnings = RunOdbcStatement(dbc, wxT("SHOW WARNINGS"));
    if (!warnings)
        return true;
    while (SQLFetch(warnings.get()) == SQL_SUCCESS) {
        ++kept;
        SQLINTEGER code = 0;
        SQLLEN indicator = 0;
        if (SQLGetData(warnings.get(), 2, SQL_C_SLONG, &code, 0, &indicator) != SQL_SUCCESS)
            continue;
        const wxString said = TextOf(warnings.get(), 3);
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
        if (LosesAValue(code)) {
            report.error(wxString::Format(wxT("The server gave %s empty, cut short or changed, with its ")
                                              wxT("warning %d; nothing was loaded. (%s)"),
                                          ValueOf(columns), static_cast<int>(code), said));
            return false;
        }
    }
    return true;
}
} // namespace

void ClearServerWarnings(SQLHDBC dbc)
{
    // By default the server keeps 64: a harmless warning on each row would push a later cut value's out.
    RunOdbcStatement(dbc, wxString::Format(wxT("SET SESSION max_error_count = %d"), MostKeptWarnings));
    // A statement that reads a table, however small, starts the server's warnings afresh.
    RunOdbcStatement(dbc, wxT("SELECT 1 FROM (SELECT 1) AS cleared"));
}

bool RefuseCutValues(SQLHDBC dbc, const wxArrayString& columns, const OdbcReporter& report)
{
    SQLINTEGER kept = 0;
    if (!ReadKeptWarnings(dbc, columns, report, kept))
        return false;
    OdbcStatement counted = RunOdbcStatement(dbc, wxT("SHOW COUNT(*) WARNINGS"));
    SQLINTEGER total = 0;
    SQLLEN indicator = 0;
    if (!counted || SQLFetch(counted.get()) != SQL_SUCCESS ||
        SQLGetData(counted.get(), 1, SQL_C_SLONG, &total, 0, &indicator) != SQL_SUCCESS || total <= kept)
        return true;
    report.error(wxString::Format(wxT("The server raised %d warnings running the query and kept only %d, so ")
                                      wxT("a value it gave empty or cut short cannot be ruled out; nothing ")
                                          wxT("was loaded. Select fewer rows, or values that raise no ")
                                              wxT("warning."),
                                  int(total), int(kept)));
    return false;
}
