#include "data/PostgreSqlWriteCalls.h"

#include <sqlext.h>
#include <vector>

#include "data/OdbcQuery.h"
#include "data/OdbcStatement.h"
#include "data/OdbcText.h"

namespace
{
// The functions of PostgreSQL and its contributed extensions that write past a read-only transaction:
// large objects, files of the server (adminpack), and statements run on another connection (dblink).
const wxChar* const WritingFunctions[] = {
    wxT("lo_from_bytea"),  wxT("lo_create"),
    wxT("lo_creat"),       wxT("lo_import"),
    wxT("lo_export"),      wxT("lo_put"),
    wxT("lowrite"),        wxT("lo_truncate"),
    wxT("lo_truncate64"),  wxT("lo_unlink"),
    wxT("dblink"),         wxT("dblink_exec"),
    wxT("dblink_open"),    wxT("dblink_send_query"),
    wxT("pg_file_write"),  wxT("pg_file_rename"),
    wxT("pg_file_unlink"),
};

bool IsNamePart(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c.GetValue() >= 0x80;
}

// Whether the plan calls the function: its name stands whole, not inside a longer name ("x_lowrite"),
// and is followed by "(".
bool Calls(const wxString& plan, const wxString& name)
{
    for (size_t at = plan.find(name); at != wxString::npos; at = plan.find(name, at + 1)) {
        const size_t end = at + name.length();
        if ((at == 0 || !IsNamePart(plan[at - 1])) && end < plan.length() && plan[end] == '(')
            return true;
    }
    return false;
}

// The plan's lines, one a row, joined with line breaks.
bool ReadPlan(SQLHSTMT statement, wxString& plan)
{
    for (;;) {
        const SQLRETURN fetched = SQLFetch(statement);
        if (fetched == SQL_NO_DATA)
            return true;
        if (!SQL_SUCCEEDED(fetched))
            return false;
        for (;;) {
            SQLWCHAR part[4096];
            SQLLEN indicator = 0;
            const SQLRETURN rc = SQLGetData(statement, 1, SQL_C_WCHAR, part, sizeof part, &indicator);
            if (rc == SQL_NO_DATA || indicator == SQL_NULL_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                return false;
            plan += FromOdbcText(part, sizeof part / sizeof part[0] - 1);
            if (rc == SQL_SUCCESS)
                break;
        }
        plan += wxT("\n");
    }
}
} // namespace

wxString WritingCallInPlan(const wxString& plan)
{
    for (const wxChar* name : WritingFunctions)
        if (Calls(plan, name))
            return name;
    return wxString();
}

wxString WhyPostgreSqlQueryWritesAround(SQLHDBC dbc, const wxString& query)
{
    // The line break keeps the driver's own words after the query out of a "--" comment ending it.
    const OdbcStatement explained = AllocateOdbcStatement(dbc);
    std::vector<SQLWCHAR> text = ToOdbcText(wxT("EXPLAIN (VERBOSE) ") + query + wxT("\n"));
    wxString plan;
    if (!explained || !SQL_SUCCEEDED(SQLExecDirectW(explained.get(), text.data(), SQL_NTS)) ||
        !ReadPlan(explained.get(), plan)) {
        const wxString words = explained ? FirstOdbcDiagnostic(SQL_HANDLE_STMT, explained.get()) : wxString();
        return wxT("The server could not show what the query calls, so it is not run") +
               (words.empty() ? wxString(wxT(".")) : wxT(": ") + words);
    }
    const wxString call = WritingCallInPlan(plan);
    if (call.empty())
        return wxString();
    return wxString::Format(wxT("The query calls %s(), which writes where a read-only transaction does not ")
                                wxT("reach (a large object, a file of the server or another connection); ")
                                    wxT("only a query that reads can be run."),
                            call);
}
