#pragma once

#include <cstdint>

// This process's memory as the system counts it, for measuring what a piece of work adds to it. Each is 0
// when the system's figure cannot be read.

// Resident memory now, in bytes (/proc/self/statm).
std::uint64_t ResidentMemory();
// The most resident memory since the process started or since ResetPeakMemory, in bytes (VmHWM of
// /proc/self/status).
std::uint64_t PeakResidentMemory();
// Starts a new peak: the high-water mark drops to the resident memory now.
void ResetPeakMemory();
