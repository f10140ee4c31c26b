#pragma once

#include <functional>
#include <string>

// What a piece of work told from a child process, and the processor time it took there.
struct ChildRun {
    bool finished = false;   // the work returned; false when the child died by a signal (the alarm included)
    std::string report;      // what the work returned, or how the child ended
    long milliseconds = 0;   // processor time of the work, user and system together
    long addedKilobytes = 0; // the child's peak resident memory during the work above its memory before
};

// Runs the work in a forked child process and brings back what it returns and the processor time it
// used, and the memory it added at its peak. Tests that show a piece of work is bounded bound this time,
// which a busy machine does not stretch as it does the clock. Changes the work makes stay in the child. An
// alarm ends a child that waits or runs on after the given seconds of the clock: it stops a hang, never times
// the work. The child has the calling thread alone, so a lock another thread held at the fork would never
// be released there: while the test process runs other threads the work is not run, and the test fails
// with a report that names them (finished false).
ChildRun RunInChild(const std::function<std::string()>& work, unsigned alarmSeconds = 120);
