#pragma once

#include "data/stores/CMemoryPool.h"

// Text values: each is its UTF-8 bytes and one zero byte, the zero counted in the length the writer
// passes; empty text and a database NULL are a single zero byte.
class CStringMemoryPool : public CMemoryPool
{
  public:
    using CMemoryPool::CMemoryPool;
    // Copies any store's values and buffer into a text store.
    explicit CStringMemoryPool(const CMemoryPool& other) : CMemoryPool(other) {}
    CStringMemoryPool(const CStringMemoryPool& other) : CMemoryPool(other) {}

    std::unique_ptr<CMemoryPool> Clone() const override;
    // Each value decoded strictly as UTF-8 up to its zero byte; one that is not valid UTF-8 reads empty.
    wxArrayString GetStrings(std::uint64_t start, std::uint64_t count) const override;
};
