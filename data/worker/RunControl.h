#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

// What a data source's operation sees of its run while it works on its source's thread (SourceWorker):
// whether the user asked it to stop, where it tells the rows read so far, what stops the call it is in,
// and how long that call may take. A source used without a worker (a test, the Access checker) runs
// with one of its own that never stops.
class RunControl
{
  public:
    RunControl() = default;
    virtual ~RunControl() = default;
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // True once the run is to stop: the operation ends at its next row, reports nothing and keeps nothing.
    bool StopAsked() const { return m_bStop; }
    // Called on the operation's thread as a row was fetched, before its values are read.
    virtual void CountRow() { ++m_nRows; }
    std::uint64_t Rows() const { return m_nRows; }

    // While it lives, `interrupt` is what stops the call the operation is making (SQLCancel of its
    // statement, sqlite3_interrupt of its connection, a kill of a child process). It is run on another
    // thread when the run is stopped, at any moment the scope lives: so the scope spans only calls the
    // interrupt may meet, for a driver's cancel only a call that waits on the server (an ODBC driver may
    // take a cancel between calls as closing the cursor whose values are being read). Its end waits for an
    // interrupt under way, so what the interrupt touches must outlive the scope. Made after the stop, it
    // interrupts at once.
    class Interruptible
    {
      public:
        Interruptible(RunControl& control, std::function<void()> interrupt);
        ~Interruptible();
        Interruptible(const Interruptible&) = delete;
        Interruptible& operator=(const Interruptible&) = delete;

      private:
        RunControl& m_control;
    };

    // While it lives, the call the operation makes must end within `seconds`: past that the run is stopped,
    // and given up if the call does not return, as the user's Cancel does.
    class Deadline
    {
      public:
        Deadline(RunControl& control, int seconds);
        ~Deadline() { m_control.m_deadline = 0; }
        Deadline(const Deadline&) = delete;
        Deadline& operator=(const Deadline&) = delete;

      private:
        RunControl& m_control;
    };

    // For the thread that watches the run: the deadline has passed (its seconds in `seconds`).
    bool DeadlinePassed(int& seconds) const;
    // For the thread that watches the run: asks the run to stop and runs the interrupt set, if any.
    void Stop();

  private:
    std::atomic<bool> m_bStop{false};
    std::atomic<std::uint64_t> m_nRows{0};
    std::atomic<std::int64_t> m_deadline{0}; // steady clock, nanoseconds; 0 when none
    std::atomic<int> m_nDeadlineSeconds{0};
    std::mutex m_interruptMutex; // held while the interrupt runs and while it is set or cleared
    std::function<void()> m_interrupt;
};
