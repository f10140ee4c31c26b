#pragma once

#include <cstdint>

// The processor time one decode may take, whatever its price list says: four times the 2.5 s every
// picture file is answered in. No shape of file costs more, priced or not.
constexpr double DecodeProcessorSeconds = 10.0;

// What one decode may spend, fixed before it starts from the size the picture is placed at, and counted
// by the header check and the decoders inside their loops as they go: work in units of about one
// sample, coefficient or inflated byte touched, each kind of work priced by what it costs, and memory in
// bytes held at once. Besides the price list, the decoding thread's own processor time is read in the
// same loops, now and then, and a decode that passes its bound of it is spent as one whose units ran
// out: a shape of work no price foresaw still ends. A decoder that is refused a unit stops and ends with
// DecodeOutcome::OverBudget, so a file is bounded by what its decode does, not by what its header
// promises. Not shared between threads: one decode, one budget, read on the thread that made it.
class DecodeBudget
{
  public:
    // A budget of workUnits units of work, memoryBytes bytes held at once and processorSeconds of the
    // thread's processor time from now.
    DecodeBudget(std::uint64_t workUnits, std::uint64_t memoryBytes,
                 double processorSeconds = DecodeProcessorSeconds);

    // Spends units of work (0 for a step of work priced at nothing, which still counts as a step): false,
    // then and on every later call, once the work would pass the budget or the processor time its bound,
    // read every ClockSteps steps or ClockUnits units.
    bool Spend(std::uint64_t units)
    {
        if (m_spent || units > m_workLeft) {
            m_spent = true;
            return false;
        }
        m_workLeft -= units;
        m_sinceClock += units;
        if (++m_steps % ClockSteps == 0 || m_sinceClock >= ClockUnits)
            return IsWithinTime();
        return true;
    }
    // Holds bytes until Release gives them back: false, holding nothing more, when the bytes held would
    // pass the budget.
    bool Hold(std::uint64_t bytes)
    {
        if (m_spent || bytes > m_memoryBytes - m_held) {
            m_spent = true;
            return false;
        }
        m_held += bytes;
        if (m_held > m_peak)
            m_peak = m_held;
        return true;
    }
    void Release(std::uint64_t bytes) { m_held -= bytes < m_held ? bytes : m_held; }

    // True once a Spend or Hold was refused: the decode must stop.
    bool IsSpent() const { return m_spent; }
    std::uint64_t WorkLeft() const { return m_workLeft; }
    // The units spent so far.
    std::uint64_t WorkSpent() const { return m_work - m_workLeft; }
    std::uint64_t PeakBytes() const { return m_peak; }

  private:
    // How often the processor time is read: a read costs about a microsecond, a step of work at least a
    // few nanoseconds, and a million units about a millisecond.
    static constexpr std::uint64_t ClockSteps = 1024;
    static constexpr std::uint64_t ClockUnits = std::uint64_t{1} << 20;

    // Reads the processor time: false, the budget spent, once it passes its bound.
    bool IsWithinTime();

    std::uint64_t m_work;
    std::uint64_t m_workLeft;
    std::uint64_t m_memoryBytes;
    std::uint64_t m_held = 0;
    std::uint64_t m_peak = 0;
    std::int64_t m_timeLimit; // the thread's processor time, in nanoseconds, at which the decode ends
    std::uint64_t m_steps = 0;
    std::uint64_t m_sinceClock = 0; // units spent since the time was last read
    bool m_spent = false;
};
