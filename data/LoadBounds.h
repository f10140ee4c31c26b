#pragma once

#include <algorithm>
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

// What a driver may hold of the rows it fetched at a time, beside the stores: one row as wide as the
// longest value, so that the stores' bound and this stay within the memory a load is given.
constexpr std::uint64_t BatchBytes = MaxValueBytes;
// The most rows fetched at a time where each is positioned on for its values: PostgreSQL's driver
// positions on a row of a batch in a time that grows with the batch. Where the values come in buffers
// bound to them, nothing is positioned on: 100,000 small rows take 7 round trips to the server in place
// of 98 at 1,024 a batch, and no more processor time; at 65,536 they took more.
constexpr std::uint64_t MaxBatchRows = 256;
constexpr std::uint64_t MaxBoundBatchRows = 16384;
// What a driver keeps for each value of a row it holds beyond its bytes (a length, a place), so that
// a row of many empty values is not taken as free.
constexpr std::uint64_t DriverValueBytes = 32;
// The most the buffers bound to the values of a batch may take, each value's as wide as the widest row
// measured.
constexpr std::uint64_t BoundValueBytes = 16 * 1024 * 1024;

// The rows to fetch at a time when the widest row of the result takes `widestRow` bytes in `columns`
// values as the driver receives them: as many as BatchBytes holds, one at the least, `most` at the most.
constexpr std::uint64_t RowsPerBatch(std::uint64_t widestRow, std::uint64_t columns, std::uint64_t most)
{
    const std::uint64_t row = widestRow + columns * DriverValueBytes + 1;
    return std::clamp<std::uint64_t>(BatchBytes / row, 1, most);
}
