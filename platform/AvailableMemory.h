#pragma once

#include <cstdint>

// Physical memory the system can still hand out, in bytes: MemAvailable of /proc/meminfo, or the free
// memory that sysinfo reports when that line is missing. 0 when neither can be read.
std::uint64_t AvailablePhysicalMemory();

// This process's resident memory now, in bytes (/proc/self/statm); 0 when it cannot be read.
std::uint64_t ResidentMemory();
