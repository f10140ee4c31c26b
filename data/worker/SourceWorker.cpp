#include "data/worker/SourceWorker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/log.h>

#include "data/worker/LoadProgress.h"
#include "data/worker/RunControl.h"

namespace
{
// Threads of sources the process is not to wait for at its end: given-up workers whose thread still runs,
// and stops under way (a driver's cancel may block as the call it stops does). The process must know at
// its end whether to wait for none of them (EndWithoutGivenUpWorkers); nothing else reads it.
std::atomic<int> g_unwaitedThreads{0};

// What an operation logs on its worker, kept for the window's thread.
class OperationLog : public wxLog
{
  public:
    // Logs what was kept, in order, on the calling thread's log.
    void Replay() const
    {
        for (const auto& [level, message] : m_records)
            wxLogGeneric(level, wxT("%s"), message);
    }

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        m_records.emplace_back(level, message);
    }

  private:
    std::vector<std::pair<wxLogLevel, wxString>> m_records;
};

// One run of an operation, shared by the window's thread, the worker and the thread that stops it.
struct RunState {
    RunControl control;
    OperationLog log;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false; // the operation returned
};

// Stops the run on a thread of its own, which nobody waits for: it holds the run, and ends once the
// interrupt returned, whether or not the operation ever does.
void StopApart(const std::shared_ptr<RunState>& run)
{
    ++g_unwaitedThreads;
    std::thread([run] {
        run->control.Stop();
        --g_unwaitedThreads;
    }).detach();
}
} // namespace

struct SourceWorker::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable threadEnded;
    std::deque<std::function<void()>> jobs;
    std::function<void()> closingJob;
    bool closing = false;
    bool givenUp = false;
    bool ended = false;
    std::thread thread;

    void Work()
    {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait(lock, [this] { return !jobs.empty() || closing; });
                if (jobs.empty())
                    break;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
        if (closingJob)
            closingJob();
        const std::lock_guard<std::mutex> lock(mutex);
        if (givenUp)
            --g_unwaitedThreads;
        ended = true;
        threadEnded.notify_all();
    }
};

SourceWorker::SourceWorker() : m_shared(std::make_shared<Shared>())
{
    // The thread holds the shared part: a worker left to end by itself keeps it.
    m_shared->thread = std::thread([shared = m_shared] { shared->Work(); });
}

SourceWorker::~SourceWorker()
{
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    m_shared->closing = true;
    m_shared->wake.notify_one();
    // Closing a source is quick, but a driver may block in it too (a disconnect from a server that stopped
    // answering): the window waits no longer than for a stopped operation.
    const bool ended =
        !m_bGivenUp && m_shared->threadEnded.wait_for(
                           lock, std::chrono::milliseconds(ProgressEveryMilliseconds * GraceCalls),
                           [this] { return m_shared->ended; });
    if (!ended && !m_shared->givenUp) {
        m_shared->givenUp = true;
        ++g_unwaitedThreads;
    }
    lock.unlock();
    if (ended)
        m_shared->thread.join();
    else
        m_shared->thread.detach();
}

void SourceWorker::SetClosing(std::function<void()> closing)
{
    const std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->closingJob = std::move(closing);
}

SourceWorker::RunEnd SourceWorker::Run(const std::function<void(RunControl&)>& operation,
                                       LoadProgress* progress)
{
    if (m_bGivenUp)
        return RunEnd::GivenUp;
    m_nDeadlineSeconds = 0;
    auto run = std::make_shared<RunState>();
    {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->jobs.push_back([run, operation] {
            wxLog* const previous = wxLog::SetThreadActiveTarget(&run->log);
            operation(run->control);
            wxLog::SetThreadActiveTarget(previous);
            const std::lock_guard<std::mutex> lock(run->mutex);
            run->done = true;
            run->ended.notify_all();
        });
        m_shared->wake.notify_one();
    }
    bool stopped = false;
    int graceLeft = GraceCalls;
    std::unique_lock<std::mutex> lock(run->mutex);
    while (!run->ended.wait_for(lock, std::chrono::milliseconds(ProgressEveryMilliseconds),
                                [&run] { return run->done; })) {
        lock.unlock();
        const bool goOn = !progress || progress->Continue(run->control.Rows());
        int seconds = 0;
        if (!stopped && (!goOn || run->control.DeadlinePassed(seconds))) {
            stopped = true;
            m_nDeadlineSeconds = goOn ? seconds : 0;
            // The interrupt may block in a driver: on a thread of its own, never on this one.
            StopApart(run);
        } else if (stopped && --graceLeft <= 0) {
            GiveUp(true);
            return RunEnd::GivenUp;
        }
        lock.lock();
    }
    lock.unlock();
    if (!stopped) {
        run->log.Replay();
        return RunEnd::Finished;
    }
    if (m_nDeadlineSeconds == 0)
        return RunEnd::Cancelled;
    // A source that outlasted its deadline is dropped even when its call then returned within the grace:
    // the worker is given up alike, left idle to close the source.
    GiveUp(false);
    return RunEnd::GivenUp;
}

void SourceWorker::GiveUp(bool stillRunning)
{
    m_bGivenUp = true;
    if (!stillRunning)
        return;
    const std::lock_guard<std::mutex> shared(m_shared->mutex);
    m_shared->givenUp = true;
    ++g_unwaitedThreads;
}

wxString SourceWorker::GivenUpMessage() const
{
    const wxString when = m_nDeadlineSeconds > 0
                              ? wxString::Format(wxT("within %d seconds"), m_nDeadlineSeconds)
                              : wxString(wxT("after Cancel"));
    return wxT("The data source did not answer ") + when +
           wxT(" and was given up: nothing of what it gave was kept, and it is closed as soon as its ")
               wxT("driver returns. Check the server, the network or the file, then try again.");
}

int SourceWorker::EndWithoutGivenUpWorkers(int status)
{
    if (g_unwaitedThreads == 0)
        return status;
    std::fflush(nullptr);
    _exit(status);
}
