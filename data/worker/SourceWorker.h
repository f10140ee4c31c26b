#pragma once

#include <functional>
#include <memory>
#include <wx/string.h>

class LoadProgress;
class RunControl;

// The one way a data source's operations are run, whatever the source: on a thread of the source's own,
// while the window's thread waits without ever calling the source's driver or library.
//
// Threads and what each owns:
// - The worker thread owns the source: it opens it, runs every operation on it and closes it (the last
//   job, queued by the destructor). A driver whose handles belong to the thread that used them
//   (MariaDB's) so meets one thread for their whole life.
// - The window's thread hands the worker an operation with Run and waits for it, telling the user's
//   LoadProgress the rows read so far every ProgressEveryMilliseconds; the progress window repaints and
//   takes the user's Cancel meanwhile.
// - On a stop (the progress said so, or a deadline the operation set has passed) a thread of the run's
//   own makes the interrupt the operation set (RunControl::Interruptible), if the operation is inside a
//   call the interrupt may meet: that call may block in a driver, and the window's thread makes none.
//   Nobody waits for that thread: it ends when the interrupt returns, whatever the operation does.
// - An operation that has not ended GraceCalls progress calls after its stop is given up: Run returns at
//   once, the worker is left to end by itself, and it closes the source when the call returns. A run
//   stopped by its deadline gives the worker up even when it ended within the grace: its source is
//   dropped either way.
// - An operation owns all it writes: it takes its inputs and results by value (shared pointers), and the
//   window's thread reads the results only after Run returned Finished. So a given-up operation touches
//   nothing of the window's: no binding or store of the design, and not the application log, which
//   belongs to the window's thread: what the operation logs is kept apart and logged by Run on the
//   window's thread when the operation finished, dropped otherwise.
// - What a given-up operation still shares with the program: SQLite's heap limit (process-wide, see
//   SQLiteQueryGuard), the standard error stream an Access operation hears (ErrorStreamCapture), the
//   process itself: the program ends without waiting for it (EndWithoutGivenUpWorkers).
class SourceWorker
{
  public:
    enum class RunEnd {
        Finished,  // the operation ended by itself
        Cancelled, // the user stopped it, and it ended within the grace
        // Its deadline passed, or it did not end within the grace after the user's stop: the worker is
        // given up (GivenUp()) and runs nothing more, and the source is to be dropped.
        GivenUp,
    };

    // How often Run tells the progress while it waits: a Cancel is answered at once.
    static constexpr int ProgressEveryMilliseconds = 20;
    // The progress calls a stopped operation has to end before it is given up: half a second.
    static constexpr int GraceCalls = 25;

    SourceWorker();
    // Queues `closing` (may be empty) as the worker's last job and lets the thread end: waited for when
    // the worker is idle, left to end by itself when it was given up.
    ~SourceWorker();
    SourceWorker(const SourceWorker&) = delete;
    SourceWorker& operator=(const SourceWorker&) = delete;

    // Runs the operation on the worker and returns when it ended or was given up. `progress` (may be null)
    // is told the rows and may stop the run. A given-up worker runs nothing more: Run then returns GivenUp.
    RunEnd Run(const std::function<void(RunControl&)>& operation, LoadProgress* progress);
    // The job the worker runs last, on its thread, before it ends: it closes the source.
    void SetClosing(std::function<void()> closing);
    bool GivenUp() const { return m_bGivenUp; }
    // The seconds of the deadline that stopped the last run; 0 when the user stopped it or nothing did.
    int DeadlineSeconds() const { return m_nDeadlineSeconds; }
    // What the user is told of a given-up run.
    wxString GivenUpMessage() const;

    // Ends the process with `status` at once when a given-up operation still runs, so that exit neither
    // waits for it nor unloads a driver under it; returns `status` otherwise.
    static int EndWithoutGivenUpWorkers(int status);

  private:
    // Marks the worker given up; one whose operation `stillRunning` is left to end by itself.
    void GiveUp(bool stillRunning);

    struct Shared;
    std::shared_ptr<Shared> m_shared;
    bool m_bGivenUp = false;
    int m_nDeadlineSeconds = 0;
};
