#include "data/access/CAccessDB.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <mutex>
#include <unistd.h>
#include <wx/log.h>

#include "data/DatabaseFilePath.h"
#include "data/access/AccessCatalogue.h"
#include "data/access/AccessFileCheck.h"
#include "data/odbc/ConnectionSettings.h"
#include "data/odbc/OdbcQuery.h"
#include "data/worker/RunControl.h"
#include "platform/ErrorStreamCapture.h"

namespace
{
wxString CannotRead(const wxString& path, const wxString& reason)
{
    return wxString::Format(wxT("Cannot read Access database \"%s\": %s"), path, reason);
}

// The reporter of the Access source: what it reports is kept in `report` while the standard error stream
// is heard for the driver, and written there afterwards.
OdbcReporter KeepingReporter(wxString& report)
{
    return OdbcReporter{[&report](SQLSMALLINT handleType, SQLHANDLE handle) {
                            OdbcDiagnostic diagnostic;
                            if (ReadOdbcDiagnostic(handleType, handle, 1, diagnostic))
                                report += wxT("ODBC Error [") + diagnostic.state + wxT("]: ") +
                                          diagnostic.message + wxT("\n");
                        },
                        [&report](const wxString& message) { report += message + wxT("\n"); }};
}

// A line the toolkit's log writes on the standard error stream ("(program:1234): Gtk-WARNING **: ..."),
// which a window's thread may write while the driver is heard: it is not the driver's.
bool IsToolkitLine(const wxString& line)
{
    return line.StartsWith(wxT("(")) && line.Contains(wxT("): ")) && line.Contains(wxT(" **: "));
}

// What the driver wrote on the standard error stream: its first line, trimmed, that the toolkit did not
// write; empty when it said nothing.
wxString DriverSaid(const std::string& captured)
{
    wxString said = wxString::FromUTF8(captured.data(), captured.size());
    if (said.empty())
        said = wxString::From8BitData(captured.data(), captured.size());
    for (wxString line : wxSplit(said, '\n', 0)) {
        line.Trim(false).Trim(true);
        if (!line.empty() && !IsToolkitLine(line))
            return line;
    }
    return wxString();
}

// The MDBTools driver is met by one operation at a time: it keeps state of its own, and what it writes on
// the standard error stream is heard by the operation under way. A call given up keeps the driver until
// it returns.
std::timed_mutex& DriverLock()
{
    static std::timed_mutex lock;
    return lock;
}

// How long an operation waits for the driver that a given-up call still holds before it is refused.
constexpr std::chrono::seconds DriverWait(2);

// The driver's words about a page it cannot read, as opposed to those about a query it cannot take
// ("syntax error", "... is not a table in this database").
bool ReportsDamage(const wxString& said)
{
    const wxString lower = said.Lower();
    return lower.Contains(wxT("page")) || lower.Contains(wxT("beyond eof")) ||
           lower.Contains(wxT("unrecognized format"));
}

// The driver reads a page past the end of a file cut short, or a page that is no page, as nothing and
// goes on: whatever it said means the file cannot be read whole.
wxString DamagedFile(const wxString& path, const wxString& said)
{
    if (said.Contains(wxT("beyond EOF")))
        return CannotRead(path, wxT("the file is cut short: the MDBTools driver read past its end (\"") +
                                    said + wxT("\"). Nothing was loaded; use a complete copy of it."));
    return CannotRead(path, wxT("the file is damaged: the MDBTools driver could not read part of it (\"") +
                                said + wxT("\"). Nothing was loaded; use a good copy of it."));
}

// Access files begin with 00 01 00 00 and "Standard Jet DB" (Access 97 to 2003) or "Standard ACE DB"
// (2007 and later), then the format's version: 0 for Jet 3, whose pages are 2,048 bytes, 4,096 bytes
// for every later one. The file is whole pages, at least two. Empty when the file passes.
wxString NotAWholeAccessFile(const wxString& path)
{
    std::uint64_t size = 0;
    const DatabasePath kind = ExamineDatabasePath(path, &size);
    if (kind == DatabasePath::Missing)
        return wxString::Format(wxT("Cannot open Access database: \"%s\" does not exist."), path);
    if (kind != DatabasePath::File)
        return CannotRead(path, wxT("it ") + WhyNoDatabaseIn(kind));
    std::ifstream file(path.fn_str(), std::ios::binary);
    unsigned char header[21] = {0};
    if (!file)
        return wxString::Format(wxT("Cannot open Access database: \"%s\" cannot be read."), path);
    const bool complete = static_cast<bool>(file.read(reinterpret_cast<char*>(header), sizeof header));
    const bool magic = complete && header[0] == 0 && header[1] == 1 && header[2] == 0 && header[3] == 0 &&
                       (std::memcmp(header + 4, "Standard Jet DB", 16) == 0 ||
                        std::memcmp(header + 4, "Standard ACE DB", 16) == 0);
    if (!magic)
        return CannotRead(path, wxT("it is not an Access database. Choose an .mdb or .accdb file."));
    const std::uint64_t pageSize = header[20] == 0 ? 2048 : 4096;
    if (size % pageSize != 0 || size < 2 * pageSize)
        return CannotRead(path, wxString::Format(wxT("the file is cut short: it holds %llu bytes, not a ")
                                                     wxT("whole number of its %llu-byte pages. Nothing was ")
                                                         wxT("loaded; use a complete copy of it."),
                                                 static_cast<unsigned long long>(size),
                                                 static_cast<unsigned long long>(pageSize)));
    return wxString();
}
} // namespace

CAccessDB::~CAccessDB()
{
    Release();
}

void CAccessDB::Release()
{
    OdbcRelease(m_hEnv, m_hDbc);
    if (m_bHoldsDriver)
        DriverLock().unlock();
    m_bHoldsDriver = false;
    if (m_fileDescriptor >= 0)
        close(m_fileDescriptor);
    m_fileDescriptor = -1;
}

bool CAccessDB::TakeDriver(RunControl* control)
{
    const auto until = std::chrono::steady_clock::now() + DriverWait;
    while (!DriverLock().try_lock_for(std::chrono::milliseconds(50))) {
        if ((control && control->StopAsked()) || std::chrono::steady_clock::now() >= until)
            return false;
    }
    m_bHoldsDriver = true;
    return true;
}

bool CAccessDB::Connect(RunControl* control)
{
    Release();
    m_strFailure.clear();
    // The driver says little about a file it cannot open: what the file is, is told here.
    const wxString refused = NotAWholeAccessFile(m_strPath);
    if (!refused.empty()) {
        Report(refused);
        return false;
    }
    m_fileDescriptor = open(m_strPath.fn_str(), O_RDONLY | O_CLOEXEC);
    if (m_fileDescriptor < 0) {
        Report(CannotRead(m_strPath, wxString::FromUTF8(std::strerror(errno)) + wxT(".")));
        return false;
    }
    // A file on which the driver would loop for ever is met in a process of its own, which its limits end.
    const wxString unreadable = AccessFileReadApart(m_fileDescriptor, control);
    if (control && control->StopAsked()) {
        Release();
        return false;
    }
    if (!unreadable.empty()) {
        Release();
        Report(CannotRead(m_strPath, unreadable));
        return false;
    }
    if (!TakeDriver(control)) {
        Release();
        if (!(control && control->StopAsked()))
            Report(CannotRead(m_strPath, wxT("the MDBTools driver is still reading an Access file for an ")
                                             wxT("operation that did not answer and was given up, and it ")
                                                 wxT("stops for nothing. Try again once it has finished, or ")
                                                     wxT("start the program again.")));
        return false;
    }
    // The driver takes the value as it stands, braces and all: the name of the open file holds nothing
    // it would misread, whatever the path holds.
    const wxString connection = AccessConnection(m_fileDescriptor);
    wxString report;
    bool connected = false;
    {
        ErrorStreamCapture capture;
        connected = OdbcConnect(connection, SQL_DRIVER_COMPLETE, 0, m_hEnv, m_hDbc, KeepingReporter(report));
    }
    std::cerr << report.utf8_string();
    if (!connected) {
        Release();
        Report(CannotRead(m_strPath, wxT("the MDBTools driver cannot open it.")));
        return false;
    }
    // The tables are listed once here: a file whose header alone looks right, or whose catalogue is
    // damaged, is refused before anything else is asked of it.
    wxArrayString tables;
    if (!ListAllTables(tables)) {
        Release();
        return false;
    }
    return true;
}

bool CAccessDB::ListAllTables(wxArrayString& tables)
{
    wxString report;
    bool listed = false;
    std::string said;
    {
        ErrorStreamCapture capture;
        listed = OdbcListTables(m_hDbc, TableScope::AllListed, tables, KeepingReporter(report));
        said = capture.Stop();
    }
    std::cerr << report.utf8_string();
    // Without its catalogue table the rest cannot be told apart from noise behind an Access header.
    if (tables.Index(wxT("MSysObjects")) == wxNOT_FOUND) {
        Report(CannotRead(
            m_strPath,
            wxT("it is not an Access database: its catalogue of tables cannot be ") + wxString(wxT("read")) +
                (DriverSaid(said).empty() ? wxString() : wxT(" (\"") + DriverSaid(said) + wxT("\")")) +
                wxT(". Choose an .mdb or .accdb file.")));
        return false;
    }
    if (!DriverSaid(said).empty()) {
        Report(DamagedFile(m_strPath, DriverSaid(said)));
        return false;
    }
    if (!listed) {
        Report(CannotRead(m_strPath, wxT("its tables cannot be listed.")));
        return false;
    }
    return true;
}

void CAccessDB::GetTableNames(wxArrayString& tables)
{
    if (!m_hDbc)
        return;
    m_strFailure.clear();
    tables.Clear();
    wxArrayString listed;
    if (!ListAllTables(listed))
        return;
    // The driver lists saved queries and Access's own hidden objects among the tables: the catalogue
    // tells the user's tables.
    std::vector<AccessObject> objects;
    std::string said;
    bool read = false;
    {
        ErrorStreamCapture capture;
        read = ReadAccessObjects(m_hDbc, objects);
        said = capture.Stop();
    }
    if (!DriverSaid(said).empty()) {
        Report(DamagedFile(m_strPath, DriverSaid(said)));
        return;
    }
    if (!read) {
        Report(CannotRead(m_strPath, wxT("its catalogue of tables cannot be read.")));
        return;
    }
    for (const wxString& name : AccessUserTables(objects))
        if (listed.Index(name) != wxNOT_FOUND)
            tables.Add(name);
}

wxString CAccessDB::TableNotWhole(const wxString& query, RunControl* control)
{
    const wxString name = AccessQueryTable(query);
    std::vector<AccessObject> objects;
    // Where the catalogue or the table cannot be read, the query itself meets what keeps them so.
    if (name.empty() || !ReadAccessObjects(m_hDbc, objects))
        return wxString();
    const AccessObject* table = FindAccessTable(objects, name);
    std::uint64_t counted = 0;
    if (!table || !CountAccessRows(m_hDbc, table->name, counted, control))
        return wxString();
    const std::optional<std::uint32_t> defined = DefinedAccessRowCount(m_fileDescriptor, *table);
    if (!defined)
        return CannotRead(m_strPath,
                          wxString::Format(wxT("the definition of the table \"%s\" is not where its ")
                                               wxT("catalogue says: the file is damaged. Nothing ")
                                                   wxT("was loaded; use a good copy of it."),
                                           table->name));
    if (*defined == counted)
        return wxString();
    return CannotRead(m_strPath, wxString::Format(wxT("the table \"%s\" holds %u records by its own ") wxT(
                                                      "definition, but the MDBTools driver reads %llu of ")
                                                      wxT("them: the file is damaged. Nothing was loaded; ")
                                                          wxT("use a good copy of it."),
                                                  table->name, static_cast<unsigned>(*defined),
                                                  static_cast<unsigned long long>(counted)));
}

bool CAccessDB::GetColumnNames(const wxString& query, wxArrayString& names,
                               std::vector<ColumnBinding>& bindings, int& rowCount, RunControl* control)
{
    names.Clear();
    rowCount = 0;
    bindings.clear();
    m_strFailure.clear();
    if (!m_hDbc)
        return false;
    wxString report, notWhole;
    bool described = false;
    std::string said;
    {
        ErrorStreamCapture capture;
        notWhole = TableNotWhole(query, control);
        if (notWhole.empty())
            described = OdbcDescribeQuery(m_hDbc, query, AccessReadRules, names, bindings, rowCount,
                                          KeepingReporter(report), control);
        said = capture.Stop();
    }
    std::cerr << report.utf8_string();
    if (control && control->StopAsked())
        return false;
    if (!notWhole.empty()) {
        Report(notWhole);
        return false;
    }
    // A query the driver cannot run says why among its words; one that runs while the driver reports
    // pages it cannot read has counted rows that are not all there.
    if (described && !DriverSaid(said).empty()) {
        names.Clear();
        bindings.clear();
        rowCount = 0;
        Report(DamagedFile(m_strPath, DriverSaid(said)));
        return false;
    }
    if (!described)
        Report(ReportsDamage(DriverSaid(said))
                   ? DamagedFile(m_strPath, DriverSaid(said))
                   : CannotRead(m_strPath,
                                wxT("the query cannot be run (") +
                                    (DriverSaid(said).empty() ? report.Trim(true) : DriverSaid(said)) +
                                    wxT(").")));
    return described;
}

bool CAccessDB::GetDBData(const wxString& query, std::vector<ColumnBinding>& bindings, RunControl* control)
{
    m_strFailure.clear();
    if (!m_hDbc || query.empty())
        return false;
    wxString report, notWhole;
    bool loaded = false;
    std::string said;
    {
        ErrorStreamCapture capture;
        notWhole = TableNotWhole(query, control);
        if (notWhole.empty())
            loaded =
                OdbcLoadQuery(m_hDbc, query, AccessReadRules, bindings, KeepingReporter(report), control);
        said = capture.Stop();
    }
    std::cerr << report.utf8_string();
    if (control && control->StopAsked())
        return false;
    if (!notWhole.empty()) {
        Report(notWhole);
        return false;
    }
    if (!DriverSaid(said).empty()) {
        Report(DamagedFile(m_strPath, DriverSaid(said)));
        return false;
    }
    if (!loaded)
        Report(CannotRead(m_strPath, wxT("the query cannot be loaded (") + report.Trim(true) + wxT(").")));
    return loaded;
}

void CAccessDB::PrintODBCError(SQLHANDLE handle, SQLSMALLINT handleType) const
{
    OdbcDiagnostic diagnostic;
    if (!ReadOdbcDiagnostic(handleType, handle, 1, diagnostic))
        return;
    // Bytes, not wide text: a wide write would turn the C error stream wide for good, and the driver's
    // own (narrow) reports there would then be lost.
    std::cerr << "ODBC Error [" << diagnostic.state.utf8_string() << "]: " << diagnostic.message.utf8_string()
              << std::endl;
}

void CAccessDB::Report(const wxString& failure)
{
    m_strFailure = failure;
    wxLogError(wxT("%s"), failure);
}
