#pragma once

#include <memory>
#include <vector>

#include "data/stores/CStringMemoryPool.h"

// The column stores a data-bound object owns, in order. An entry may be empty (a placeholder without a
// store); it stays empty, at its place, in every copy.
using DataBoundStores = std::vector<std::unique_ptr<CStringMemoryPool>>;

// A copy: a new text store for every store, reading the same loaded values. Throws std::bad_alloc.
DataBoundStores CopyStores(const DataBoundStores& stores);

// Record `record`'s value of the store, or empty text when the entry is empty or the store holds no
// value for that record (also for a negative record).
wxString RecordValue(const std::unique_ptr<CStringMemoryPool>& store, int record);
