/*
 * Sums the user and system processor time of this process and of its waited-for children, in
 * milliseconds.
 */
#include "support/CpuTime.h"

#include <initializer_list>
#include <sys/resource.h>

long ProcessCpuMilliseconds()
{
    long total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        // A call that fails adds nothing, leaving the other part's time.
        if (getrusage(who, &usage) != 0)
            continue;
        const auto milliseconds = [](const timeval& time) {
            return long(time.tv_sec) * 1000 + time.tv_usec / 1000;
        };
        total += milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }
    return total;
}
