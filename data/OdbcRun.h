#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <sql.h>
#include <vector>
#include <wx/string.h>

#include "data/OdbcQuery.h"

class LoadProgress;

// What an ODBC run ended with, kept while it runs on a thread of its own and reported afterwards by the
// thread that started it, in the order it happened (the application log belongs to that thread).
class OdbcRunOutcome
{
  public:
    // A failure the statement's diagnostic records tell; with `message`, a failure of our own after them.
    void FailWithDiagnostics(const wxString& message = wxString());
    // A failure of our own.
    void Fail(const wxString& message);
    // A message of our own that does not fail the run.
    void Note(const wxString& message);
    bool Succeeded() const { return !m_bFailed; }
    // Reports what was kept; the statement's diagnostics are those of its last call.
    void ReportTo(const OdbcReporter& report, SQLHSTMT statement) const;

  private:
    struct Entry {
        bool diagnostics;
        wxString message;
    };
    std::vector<Entry> m_entries;
    bool m_bFailed = false;
};

// A run on a statement that the user may stop through a LoadProgress. Without one the work runs on the
// calling thread. With one it runs on a thread of its own, while the calling thread tells the progress
// the rows so far; when the progress says stop, the statement is cancelled and the work stops at its next
// row. SQLCancel ends a call the driver is blocked in only where the driver does so: PostgreSQL's and
// MariaDB's end a query the server still computes; MDBTools' does nothing, and its call runs on to its end.
class OdbcWatchedRun
{
  public:
    OdbcWatchedRun(SQLHSTMT statement, LoadProgress* progress) : m_statement(statement), m_pProgress(progress)
    {
    }

    // Runs the work and returns once it has ended.
    void Run(const std::function<void()>& work);
    // True once the user stopped the run: the work ends at its next row, and nothing is reported.
    bool Stopped() const { return m_bStop; }
    void CountRow() { ++m_nRows; }
    std::uint64_t Rows() const { return m_nRows; }

  private:
    SQLHSTMT m_statement;
    LoadProgress* m_pProgress;
    std::atomic<std::uint64_t> m_nRows{0};
    std::atomic<bool> m_bStop{false};
};
