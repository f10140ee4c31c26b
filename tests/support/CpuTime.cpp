#include "support/CpuTime.h"

#include <sys/resource.h>

long ProcessCpuMilliseconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    const auto milliseconds = [](const timeval& time) {
        return long(time.tv_sec) * 1000 + time.tv_usec / 1000;
    };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}
