#include "platform/LimitedChild.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr size_t MaxErrorTextBytes = 64 * 1024;
constexpr int PassedDescriptor = 3;

// The child's side, between fork and exec: async-signal-safe calls only.
[[noreturn]] void BecomeProgram(const char* executable, char* const* argv, int errorFile, int passed,
                                const int (&resources)[4], const rlimit (&limits)[4], pid_t parent)
{
    // Ended with the thread that made it, should that end without a word (the program killed).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    const int nothing = open("/dev/null", O_RDWR);
    const int output = errorFile >= 0 ? errorFile : nothing;
    if (nothing < 0 || dup2(nothing, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
        dup2(output, STDERR_FILENO) < 0)
        _exit(127);
    if (passed == PassedDescriptor) {
        if (fcntl(PassedDescriptor, F_SETFD, 0) < 0)
            _exit(127);
    } else if (passed >= 0 && dup2(passed, PassedDescriptor) < 0) {
        _exit(127);
    }
    close_range(passed >= 0 ? PassedDescriptor + 1 : PassedDescriptor, ~0U, 0);
    // The limits end the program by their signals, which this process may have blocked or ignored, and
    // an exec keeps both.
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigset_t none;
    if (sigemptyset(&none) != 0 || sigaction(SIGXCPU, &byDefault, nullptr) != 0 ||
        sigaction(SIGXFSZ, &byDefault, nullptr) != 0 || sigprocmask(SIG_SETMASK, &none, nullptr) != 0)
        _exit(127);
    for (int i = 0; i < 4; ++i)
        if (setrlimit(resources[i], &limits[i]) != 0)
            _exit(127);
    execve(executable, argv, environ);
    _exit(127);
}
// Waits until the child has ended, leaving it to be reaped; kills it once `wallSeconds` have passed.
// False when it had to be killed.
bool AwaitEnd(pid_t child, unsigned wallSeconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(wallSeconds);
    bool killed = false;
    for (;;) {
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
            if (errno == EINTR)
                continue;
            return !killed; // reaped by another hand: nothing left to wait for
        }
        if (info.si_pid == child)
            return !killed;
        if (!killed && std::chrono::steady_clock::now() >= deadline) {
            kill(child, SIGKILL);
            killed = true;
        }
        poll(nullptr, 0, 10); // a short sleep: the child's end is seen within 10 ms
    }
}
} // namespace

LimitedChildEnd RunLimitedChild(const std::string& executable, const std::vector<std::string>& arguments,
                                int passed, const ProcessLimits& limits, const LimitedChildWatch& watch)
{
    LimitedChildEnd end;
    std::vector<std::string> words{executable};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    // The processor limit's hard value one second above the soft one: SIGXCPU first, SIGKILL should the
    // program catch that. A limit this process already has lower is kept, since none can be raised.
    const int resources[4] = {RLIMIT_CPU, RLIMIT_AS, RLIMIT_FSIZE, RLIMIT_CORE};
    const rlim_t wanted[4][2] = {{limits.processorSeconds, limits.processorSeconds + 1},
                                 {limits.addressSpaceBytes, limits.addressSpaceBytes},
                                 {limits.writtenBytes, limits.writtenBytes},
                                 {0, 0}};
    rlimit childLimits[4];
    for (int i = 0; i < 4; ++i) {
        rlimit current{RLIM_INFINITY, RLIM_INFINITY};
        getrlimit(resources[i], &current);
        childLimits[i].rlim_max = std::min(wanted[i][1], current.rlim_max);
        childLimits[i].rlim_cur = std::min(wanted[i][0], childLimits[i].rlim_max);
    }
    const char* folder = std::getenv("TMPDIR");
    int errorFile = open(folder && *folder ? folder : P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (errorFile < 0)
        errorFile = open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);

    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0)
        BecomeProgram(executable.c_str(), argv.data(), errorFile, passed, resources, childLimits, parent);
    if (child > 0) {
        end.started = true;
        if (watch.started)
            watch.started(child);
        end.timedOut = !AwaitEnd(child, limits.wallSeconds);
        if (watch.ending)
            watch.ending();
        int status = 0;
        pid_t waited = -1;
        while ((waited = waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        // A child reaped by another hand tells nothing of its end: it counts as one ended by a signal.
        end.exited = waited == child && WIFEXITED(status);
        end.status = end.exited ? WEXITSTATUS(status) : 0;
        end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    if (errorFile >= 0) {
        end.errorText.resize(MaxErrorTextBytes);
        const ssize_t n = pread(errorFile, &end.errorText[0], MaxErrorTextBytes, 0);
        end.errorText.resize(n > 0 ? static_cast<size_t>(n) : 0);
        close(errorFile);
    }
    return end;
}
