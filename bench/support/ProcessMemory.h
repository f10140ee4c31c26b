#pragma once

#include <cstdint>
#include <string>

// Kilobytes of a "Vm..." line of /proc/self/status (VmRSS, VmHWM...); 0 when it cannot be read.
std::uint64_t StatusKilobytes(const std::string& key);
// Starts a new peak: the resident size's high-water mark drops to the present size.
void ResetPeakMemory();
