#include "support/ChildRun.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ProcessMemory.h"
#include "support/CpuTime.h"

namespace
{
// The threads of this process besides the calling one, by name ("worker, worker"); "?" when they cannot
// be counted.
std::string OtherThreads()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return "?";
    const std::string self = std::to_string(::gettid());
    std::string others;
    while (const dirent* task = ::readdir(tasks)) {
        const std::string id = task->d_name;
        if (id == "." || id == ".." || id == self)
            continue;
        std::string name;
        std::getline(std::ifstream("/proc/self/task/" + id + "/comm"), name);
        others += (others.empty() ? "" : ", ") + name;
    }
    ::closedir(tasks);
    return others;
}
} // namespace

ChildRun RunInChild(const std::function<std::string()>& work, unsigned alarmSeconds)
{
    ChildRun run;
    // A forked child has the calling thread alone: a lock another thread held at the fork stays locked in
    // the child for ever, and work that takes it would hang until the alarm. So the runner forks only a
    // process without other threads, and fails the test clearly otherwise.
    const std::string others = OtherThreads();
    if (!others.empty()) {
        run.report = "RunInChild forks only a test process without other threads, and this one runs " +
                     (others == "?" ? std::string("threads it cannot count") : others) +
                     ": a forked child could inherit a lock one of them holds. End them before the call.";
        ADD_FAILURE() << run.report;
        return run;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        run.report = "no pipe";
        return run;
    }
    // The child starts with the stdio buffers empty: what the test printed before is not written again
    // when the work flushes them.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(alarmSeconds);
        ResetPeakMemory();
        const std::uint64_t startBytes = ResidentMemory();
        const long start = ProcessCpuMilliseconds();
        const std::string report = work();
        const long milliseconds = ProcessCpuMilliseconds() - start;
        const std::uint64_t peak = PeakResidentMemory();
        const std::string message = std::to_string(milliseconds) + ' ' +
                                    std::to_string(peak > startBytes ? (peak - startBytes) / 1024 : 0) + ' ' +
                                    report;
        const ssize_t written = write(pipeEnds[1], message.data(), message.size());
        _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string message;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        run.report = "no child";
        return run;
    }
    if (WIFSIGNALED(status)) {
        run.report = "died by signal " + std::to_string(WTERMSIG(status));
        return run;
    }
    const size_t space = message.find(' ');
    const size_t second = space == std::string::npos ? space : message.find(' ', space + 1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || second == std::string::npos) {
        run.report = "the child could not tell what it did";
        return run;
    }
    run.finished = true;
    run.milliseconds = std::stol(message.substr(0, space));
    run.addedKilobytes = std::stol(message.substr(space + 1, second - space - 1));
    run.report = message.substr(second + 1);
    return run;
}
