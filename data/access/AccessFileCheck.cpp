#include "data/access/AccessFileCheck.h"

#include <csignal>
#include <optional>
#include <sqlext.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "data/odbc/OdbcQuery.h"
#include "data/odbc/OdbcStatement.h"
#include "data/odbc/OdbcText.h"
#include "data/worker/RunControl.h"
#include "platform/LimitedChild.h"

namespace
{
// A damaged file makes the driver write the same warning about 100 MB a second: a few of them say what
// it is, and the limit on what the checker writes ends it at once.
const ProcessLimits CheckLimits{AccessCheckSeconds, std::uint64_t(1) << 30, 1 << 20, AccessCheckWallSeconds};

// Nothing the checker's driver reports is kept: only how the checker ends tells about the file.
OdbcReporter Unheard()
{
    return OdbcReporter{[](SQLSMALLINT, SQLHANDLE) {}, [](const wxString&) {}};
}

void ReadColumns(SQLHDBC dbc, const wxString& table)
{
    const OdbcStatement statement = AllocateOdbcStatement(dbc);
    if (!statement)
        return;
    std::vector<SQLWCHAR> name = ToOdbcText(table);
    if (SQL_SUCCEEDED(SQLColumnsW(statement.get(), nullptr, 0, nullptr, 0, name.data(), SQL_NTS, nullptr, 0)))
        while (SQL_SUCCEEDED(SQLFetch(statement.get()))) {
        }
}

// The checker's first line on its streams, trimmed: the driver's words where it said any.
wxString FirstLine(const std::string& text)
{
    wxString line = wxString::FromUTF8(text.data(), text.size());
    if (line.empty())
        line = wxString::From8BitData(text.data(), text.size());
    line.Trim(false);
    return line.BeforeFirst('\n').Trim(true);
}

// The sentence of a file the checker could not read through; a file the driver read past the end of is
// told to be cut short, as the program tells it of one it reads itself.
wxString Damaged(const wxString& how, const wxString& said)
{
    if (said.Contains(wxT("beyond EOF")))
        return wxT("the MDBTools driver ") + how +
               wxT(": the file is cut short. Nothing was loaded; use a complete copy of it.");
    return wxT("the MDBTools driver ") + how +
           wxT(": the file is damaged. Nothing was loaded; use a good copy of it.");
}

wxString CheckerPath()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/quillon-access-check");
}
} // namespace

wxString AccessConnection(int fileDescriptor)
{
    return wxString::Format(wxT("Driver={MDBTools};DBQ=/proc/self/fd/%d;"), fileDescriptor);
}

void ReadAccessCatalogue(int fileDescriptor)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!OdbcConnect(AccessConnection(fileDescriptor), SQL_DRIVER_COMPLETE, 0, env, dbc, Unheard()))
        return;
    wxArrayString tables;
    OdbcListTables(dbc, TableScope::AllListed, tables, Unheard());
    for (const wxString& table : tables)
        ReadColumns(dbc, table);
    OdbcRelease(env, dbc);
}

wxString AccessFileReadApart(int fileDescriptor, RunControl* control)
{
    const wxString checker = CheckerPath();
    std::optional<RunControl::Interruptible> killOnStop;
    LimitedChildWatch watch;
    if (control) {
        watch.started = [&](int child) { killOnStop.emplace(*control, [child] { kill(child, SIGKILL); }); };
        watch.ending = [&] { killOnStop.reset(); };
    }
    const LimitedChildEnd end =
        RunLimitedChild(checker.utf8_string(), {"3"}, fileDescriptor, CheckLimits, watch);
    if (end.timedOut)
        return Damaged(
            wxString::Format(wxT("could not read it within %u seconds on the clock (the file does ")
                                 wxT("not answer, or answers too slowly)"),
                             AccessCheckWallSeconds),
            wxString());
    if (end.exited && end.status == 0)
        return wxString();
    const wxString said = FirstLine(end.errorText);
    const wxString first = said.empty() ? wxString() : wxT(" (the first: \"") + said + wxT("\")");
    const wxString quoted = said.empty() ? wxString() : wxT(" (\"") + said + wxT("\")");
    if (!end.started || (end.exited && end.status == 127))
        return wxT("the program that reads Access files apart, \"") + checker +
               wxT("\", cannot be run. Nothing was loaded; install the program again.");
    if (end.signal == SIGXCPU || end.signal == SIGKILL)
        return Damaged(wxString::Format(wxT("could not read it within %u seconds"), AccessCheckSeconds),
                       said);
    if (end.signal == SIGXFSZ)
        return Damaged(wxT("writes warnings without end reading it") + first, said);
    if (said.Lower().Contains(wxT("alloc")))
        return Damaged(wxT("could not read it within its memory") + quoted, said);
    return Damaged((end.signal ? wxString::Format(wxT("stopped on signal %d reading it"), end.signal)
                               : wxString::Format(wxT("failed reading it (status %d)"), end.status)) +
                       quoted,
                   said);
}
