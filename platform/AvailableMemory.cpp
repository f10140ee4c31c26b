/*
 * Reports the memory the system can still hand out. It first reads the MemAvailable line of
 * /proc/meminfo, given in kilobytes, and otherwise falls back to sysinfo's free RAM.
 */
#include "platform/AvailableMemory.h"

#include <cstdio>
#include <cstring>
#include <sys/sysinfo.h>

namespace
{
// MemAvailable counts reclaimable caches too, which free memory alone would leave out.
bool ReadMemAvailable(std::uint64_t& bytes)
{
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file)
        return false;
    char line[256];
    bool found = false;
    // The loop stops at the first matching line or at the end of the file.
    while (!found && std::fgets(line, sizeof line, file)) {
        unsigned long long kilobytes = 0;
        if (std::strncmp(line, "MemAvailable:", 13) == 0 && std::sscanf(line + 13, "%llu", &kilobytes) == 1) {
            // Example: "MemAvailable:  2048 kB" gives 2048 * 1024 = 2097152 bytes.
            bytes = static_cast<std::uint64_t>(kilobytes) * 1024u;
            found = true;
        }
    }
    std::fclose(file);
    return found;
}
} // namespace

std::uint64_t AvailablePhysicalMemory()
{
    std::uint64_t bytes = 0;
    if (ReadMemAvailable(bytes))
        return bytes;
    struct sysinfo info;
    if (sysinfo(&info) != 0)
        return 0;
    // freeram counts units of mem_unit bytes, so the product is in bytes.
    return static_cast<std::uint64_t>(info.freeram) * info.mem_unit;
}
