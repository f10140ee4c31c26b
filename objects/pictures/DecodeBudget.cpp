/*
 * Sets the budget's processor-time bound from the thread's CPU clock, and rereads that clock when
 * Spend asks, marking the budget spent once the bound is passed.
 */
#include "objects/pictures/DecodeBudget.h"

#include <ctime>
#include <limits>

namespace
{
// The calling thread's processor time in nanoseconds.
std::int64_t ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

DecodeBudget::DecodeBudget(std::uint64_t workUnits, std::uint64_t memoryBytes, double processorSeconds)
    : m_work(workUnits), m_workLeft(workUnits), m_memoryBytes(memoryBytes)
{
    // Capped at half the int64 range, so adding the current clock reading cannot overflow.
    constexpr double Most = double(std::numeric_limits<std::int64_t>::max() / 2);
    const double nanoseconds = processorSeconds * 1e9;
    m_timeLimit = ThreadNanoseconds() + std::int64_t(nanoseconds < Most ? nanoseconds : Most);
}

bool DecodeBudget::IsWithinTime()
{
    // Restarts the units counted toward the next read.
    m_sinceClock = 0;
    if (ThreadNanoseconds() > m_timeLimit)
        m_spent = true;
    return !m_spent;
}
