#include "data/OdbcRun.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sqlext.h>
#include <thread>

#include "data/LoadProgress.h"

namespace
{
// How often the progress hears the rows while the work runs: a cancel is answered well within a second.
constexpr std::chrono::milliseconds ProgressEvery(20);
} // namespace

void OdbcRunOutcome::FailWithDiagnostics(const wxString& message)
{
    m_bFailed = true;
    m_entries.push_back({true, wxString()});
    if (!message.empty())
        m_entries.push_back({false, message});
}

void OdbcRunOutcome::Fail(const wxString& message)
{
    m_bFailed = true;
    m_entries.push_back({false, message});
}

void OdbcRunOutcome::Note(const wxString& message)
{
    m_entries.push_back({false, message});
}

void OdbcRunOutcome::ReportTo(const OdbcReporter& report, SQLHSTMT statement) const
{
    for (const Entry& entry : m_entries) {
        if (entry.diagnostics)
            report.diagnostics(SQL_HANDLE_STMT, statement);
        else
            report.error(entry.message);
    }
}

void OdbcWatchedRun::Run(const std::function<void()>& work)
{
    if (!m_pProgress) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure; // an exception of the work goes on from this thread, as without a worker
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    while (!ended.wait_for(lock, ProgressEvery, [&done] { return done; })) {
        if (m_bStop)
            continue;
        lock.unlock();
        if (!m_pProgress->Continue(m_nRows)) {
            m_bStop = true;
            SQLCancel(m_statement);
        }
        lock.lock();
    }
    lock.unlock();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
