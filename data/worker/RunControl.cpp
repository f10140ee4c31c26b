/*
 * Keeps a run's stop flag, interrupt and deadline. Stop raises the flag before it takes the mutex,
 * and an Interruptible checks the flag after setting its interrupt under that mutex, so a stop
 * that falls between the two still runs the interrupt.
 */
#include "data/worker/RunControl.h"

namespace
{
std::int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

RunControl::Interruptible::Interruptible(RunControl& control, std::function<void()> interrupt)
    : m_control(control)
{
    const std::lock_guard<std::mutex> lock(control.m_interruptMutex);
    control.m_interrupt = std::move(interrupt);
    if (control.m_bStop)
        control.m_interrupt();
}

RunControl::Interruptible::~Interruptible()
{
    const std::lock_guard<std::mutex> lock(m_control.m_interruptMutex);
    m_control.m_interrupt = nullptr;
}

RunControl::Deadline::Deadline(RunControl& control, int seconds) : m_control(control)
{
    control.m_nDeadlineSeconds = seconds;
    // With 10 seconds the deadline is now plus 10,000,000,000 ns; widening to 64 bits before
    // multiplying keeps the product from overflowing an int.
    control.m_deadline = Now() + std::int64_t(seconds) * 1000000000;
}

bool RunControl::DeadlinePassed(int& seconds) const
{
    const std::int64_t deadline = m_deadline;
    seconds = m_nDeadlineSeconds;
    return deadline != 0 && Now() > deadline;
}

void RunControl::Stop()
{
    m_bStop = true;
    const std::lock_guard<std::mutex> lock(m_interruptMutex);
    if (m_interrupt)
        m_interrupt();
}
