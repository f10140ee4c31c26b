#pragma once

#include <cstdint>

// What one load of a query may take, whatever the data source.

// The longest value a query may give: a stored text of 50 MB loads, a longer value is refused rather
// than read.
constexpr std::uint64_t MaxValueBytes = 64 * 1024 * 1024;
// The most that the values of one query may take in the stores, all columns together: a label sheet's
// data is far smaller.
constexpr std::uint64_t MaxLoadBytes = std::uint64_t(512) * 1024 * 1024;

// What a value of `length` bytes (its text's zero byte included) costs a store: its bytes and its
// offset. So a NULL or an empty value is never free.
constexpr std::uint64_t StoreCost(std::uint64_t length)
{
    return length + sizeof(std::uint64_t);
}
