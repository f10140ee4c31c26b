#pragma once

#include "data/stores/CMemoryPool.h"

// Binary values as their raw bytes, without terminator; a value's length follows from the offsets.
class CBlobMemoryPool : public CMemoryPool
{
  public:
    using CMemoryPool::CMemoryPool;
    CBlobMemoryPool(const CBlobMemoryPool& other) : CMemoryPool(other) {}

    std::unique_ptr<CMemoryPool> Clone() const override;
    // Each value as padded standard Base64 without line breaks; an empty value reads as empty text.
    wxArrayString GetStrings(std::uint64_t start, std::uint64_t count) const override;
};
