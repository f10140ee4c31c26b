/*
 * Runs a piece of work in a forked child and brings back its memory growth, processor time and
 * returned text. The child measures itself and writes one line into a pipe; the parent reads until
 * the pipe closes, waits for the child, then parses the line. Any failure fills `failure` and
 * leaves the numbers at zero.
 */
#include "support/ChildWork.h"

#include <algorithm>
#include <cstdint>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProcessMemory.h"
#include "support/CpuTime.h"

ChildWork RunInChild(const std::function<std::string()>& work, unsigned seconds)
{
    ChildWork result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        result.failure = "no pipe";
        return result;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The alarm's signal ends a child that hangs, which the parent then reports as a death by
        // signal.
        alarm(seconds);
        ResetPeakMemory();
        const std::uint64_t startBytes = ResidentMemory();
        const long startMilliseconds = ProcessCpuMilliseconds();
        const std::string said = work();
        const long milliseconds = ProcessCpuMilliseconds() - startMilliseconds;
        const std::uint64_t peak = PeakResidentMemory();
        // Kilobytes first, then milliseconds, then the text, so "512 30 ok" for 512 KB, 30 ms and
        // "ok".
        const std::string report = std::to_string(peak > startBytes ? (peak - startBytes) / 1024 : 0) + " " +
                                   std::to_string(milliseconds) + " " + said;
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        // The exit status tells the parent whether the whole line reached the pipe.
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    // read returns zero once the child's end is closed, at its exit at the latest.
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        result.failure = "no child";
        return result;
    }
    if (WIFSIGNALED(status) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.failure = WIFSIGNALED(status) ? "died by signal " + std::to_string(WTERMSIG(status))
                                             : "ended without its report";
        return result;
    }
    // std::stol skips leading spaces: from "512 30 ok", 512 is read, " 30 ok" is left, 30 is read
    // with used 3, and the text starts at 4, "ok".
    size_t used = 0;
    result.addedKilobytes = std::stol(report, &used);
    report.erase(0, used);
    result.cpuMilliseconds = std::stol(report, &used);
    result.report = report.substr(std::min(report.size(), used + 1));
    return result;
}
