#pragma once

#include <cstdint>

// What a data source tells while it counts or loads a query's rows, and how the user stops it. The
// source calls Continue often: between rows, and while one slow row is computed, at least every few
// milliseconds of work. As soon as Continue returns false the source stops, changes no store it was
// not already filling and reports the run as cancelled.
class LoadProgress
{
  public:
    virtual ~LoadProgress() = default;
    // `rowsSoFar`: the rows read until now. False stops the run.
    virtual bool Continue(std::uint64_t rowsSoFar) = 0;
};
