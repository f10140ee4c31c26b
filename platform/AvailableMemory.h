#pragma once

#include <cstdint>

// Physical memory the system can still hand out, in bytes: MemAvailable of /proc/meminfo, or the free
// memory that sysinfo reports when that line is missing. 0 when neither can be read.
std::uint64_t AvailablePhysicalMemory();
