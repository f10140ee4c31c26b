#pragma once

#include <functional>
#include <string>

// What a piece of work cost in a child process of its own, and what it said.
struct ChildWork {
    std::string failure;      // empty when the child ran to its end
    std::string report;       // what the work returned
    long addedKilobytes = 0;  // peak resident memory above the child's memory at the start
    long cpuMilliseconds = 0; // processor time, user and system
};

// Runs the work in a forked child, which ends by a signal after `seconds` of waiting at most, and measures
// it there: a test bounds the memory and processor time of the work alone, whatever the test process
// holds and however busy the machine is. The work must not talk to the display (drawing into memory
// bitmaps does not), whose connection the child shares with the parent.
ChildWork RunInChild(const std::function<std::string()>& work, unsigned seconds = 60);
