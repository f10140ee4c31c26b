#pragma once

#include <cstdint>

// What the window hears while a data source's operation runs on the source's own thread, and how the
// user stops it: SourceWorker::Run calls Continue on the window's thread every few hundredths of a second
// of waiting, from the operation's start until its end, also after a stop while the operation ends. As
// soon as Continue returns false the operation is stopped, and given up if it does not end soon after.
class LoadProgress
{
  public:
    virtual ~LoadProgress() = default;
    // `rowsSoFar`: the rows read until now. False stops the run.
    virtual bool Continue(std::uint64_t rowsSoFar) = 0;
};
