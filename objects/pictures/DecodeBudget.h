#pragma once

#include <cstdint>

// What one decode may spend, fixed before it starts from the size the picture is placed at, and counted
// by the decoders inside their loops as they go: work in units of about one sample, coefficient or
// inflated byte touched, and memory in bytes held at once. A decoder that is refused a unit stops and
// ends with DecodeOutcome::OverBudget, so a file is bounded by what its decode does, not by what its
// header promises. Not shared between threads: one decode, one budget.
class DecodeBudget
{
  public:
    // A budget of workUnits units of work and memoryBytes bytes held at once.
    DecodeBudget(std::uint64_t workUnits, std::uint64_t memoryBytes)
        : m_workLeft(workUnits), m_memoryBytes(memoryBytes)
    {
    }

    // Spends units of work: false, then and on every later call, once the work would pass the budget.
    bool Spend(std::uint64_t units)
    {
        if (m_spent || units > m_workLeft) {
            m_spent = true;
            return false;
        }
        m_workLeft -= units;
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
    std::uint64_t PeakBytes() const { return m_peak; }

  private:
    std::uint64_t m_workLeft;
    std::uint64_t m_memoryBytes;
    std::uint64_t m_held = 0;
    std::uint64_t m_peak = 0;
    bool m_spent = false;
};
