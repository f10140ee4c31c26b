/*
 * Reads memory figures from Linux's /proc/self/status and restarts the resident high-water mark
 * through /proc/self/clear_refs.
 */
#include "support/ProcessMemory.h"

#include <cstdlib>
#include <fstream>

std::uint64_t StatusKilobytes(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
