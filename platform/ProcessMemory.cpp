/*
 * Reads this process's memory figures from Linux /proc files, returning 0 when a file cannot be
 * opened or its figure is missing.
 */
#include "platform/ProcessMemory.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

std::uint64_t ResidentMemory()
{
    unsigned long long pages = 0, resident = 0;
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    if (std::fscanf(file, "%llu %llu", &pages, &resident) != 2)
        resident = 0;
    std::fclose(file);
    // The second field of statm counts resident pages: 1000 pages at a 4096-byte page size give
    // 4,096,000 bytes.
    return static_cast<std::uint64_t>(resident) * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::uint64_t PeakResidentMemory()
{
    FILE* file = std::fopen("/proc/self/status", "r");
    if (!file)
        return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof line, file))
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%llu", &kilobytes) == 1)
            break;
    std::fclose(file);
    // VmHWM is given in kilobytes; kilobytes stays 0 when no such line is found.
    return static_cast<std::uint64_t>(kilobytes) * 1024u;
}

void ResetPeakMemory()
{
    if (FILE* file = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", file);
        std::fclose(file);
    }
}
