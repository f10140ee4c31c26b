#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What a program run apart may spend before the system ends it.
struct ProcessLimits {
    unsigned processorSeconds;       // then SIGXCPU, and SIGKILL a second later
    std::uint64_t addressSpaceBytes; // allocations past it fail
    std::uint64_t writtenBytes;      // a write past it on a file ends the program with SIGXFSZ
    unsigned wallSeconds;            // then SIGKILL: a program asleep in a read spends no processor time
};

// What the caller hears of the child while it runs: `started` with its process id once it runs, and
// `ending` once it has ended but before it is reaped, so that a kill the caller makes from another thread
// meets this child and never a process that took its id.
struct LimitedChildWatch {
    std::function<void(int processId)> started;
    std::function<void()> ending;
};

// How a program run apart ended.
struct LimitedChildEnd {
    bool started = false;  // a process was made for it
    bool exited = false;   // it ended by itself, with `status`; otherwise `signal` ended it
    bool timedOut = false; // the wall-clock limit ended it
    int status = 0;        // 127 when the program could not be started
    int signal = 0;
    std::string errorText; // the first 64 KB it wrote on its standard and error streams
};

// Runs the executable with its arguments in a process of its own under the limits, and waits for its end.
// The child is a clean process: forked, then only async-signal-safe calls until the program replaces it, so
// no lock held by another thread of this one matters there. It gets no input, its output and error streams
// go to an unnamed file the limits keep small, and of this process's descriptors only `passed` (when not
// negative), as descriptor 3. It is never left behind: killed at the wall-clock limit, and by the system
// when the thread that made it ends.
LimitedChildEnd RunLimitedChild(const std::string& executable, const std::vector<std::string>& arguments,
                                int passed, const ProcessLimits& limits,
                                const LimitedChildWatch& watch = LimitedChildWatch());
