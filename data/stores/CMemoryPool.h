#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>
#include <wx/arrstr.h>

#include "objects/CObject.h"

// The values of one result column in memory, one per record in row order, in one buffer. The wizard
// sizes the buffer from the values when the data source measured them; otherwise it grows as it fills.
// Filled once by a data source, then only read and cloned (reads may run on several threads at once).
// Copies share the loaded values: undo snapshots of a design bound to a large table cost the size of
// the design, not of the table. A copy that is appended to takes its own values first.
class CMemoryPool : public CObject
{
  public:
    // Allocates capacity + 16 bytes and room for the offsets of recordCount values. Throws
    // std::runtime_error "Not enough available memory for allocation." unless the capacity is strictly
    // below the available physical memory, and "Memory allocation failed!" when the buffer cannot be had.
    CMemoryPool(std::uint64_t capacity, int recordCount);
    // The same with the available memory given by the caller rather than asked of the system; growing
    // the buffer is checked against that figure too.
    CMemoryPool(std::uint64_t capacity, int recordCount, std::uint64_t availableMemory);
    // Shares the other store's values; the CObject part starts fresh.
    CMemoryPool(const CMemoryPool& other);
    ~CMemoryPool() override = default;

    virtual std::unique_ptr<CMemoryPool> Clone() const = 0;
    // Appends a value as the next record, growing the buffer when the value does not fit (by half its
    // capacity, at least to what the value needs), with the same check of the available memory as a new
    // store. When that check or the allocation refuses, the value is dropped, and so is every value after
    // it, so that no later row's value ever sits at an earlier row's record: HasDroppedValues tells.
    virtual void Append(const void* data, std::uint64_t length);
    // The same for a value written in parts, so that it is never held whole anywhere but here: each
    // AppendPart adds bytes to the value under way, EndValue makes it the next record (an empty one when
    // no part came). A value under way is no record: readers see it only once it ended.
    void AppendPart(const void* data, std::uint64_t length);
    void EndValue();
    // The values of the records from `start` on: `count` of them (0: all the rest), fewer when the store
    // holds fewer. Empty when `start` is at or beyond the number of values held.
    virtual wxArrayString GetStrings(std::uint64_t start, std::uint64_t count) const = 0;

    std::uint64_t GetCapacity() const { return m_nCapacity; }
    std::uint64_t GetUsed() const { return m_nUsed; }
    int GetRecordCount() const { return m_nRecordCount; }
    std::uint64_t GetValueCount() const { return m_offsets->size(); }
    // True once a value could not be kept for lack of memory: the store misses that record and the rest.
    bool HasDroppedValues() const { return m_bRefusing; }
    // True when this store and the other read the same loaded values.
    bool SharesValuesWith(const CMemoryPool& other) const { return m_pBuffer == other.m_pBuffer; }

  protected:
    // The values' bytes, allocated with malloc: growing them then moves their pages rather than copying
    // the bytes, so that a store that grows never needs its old and new buffers at once.
    struct Buffer {
        explicit Buffer(unsigned char* allocated) : bytes(allocated) {}
        ~Buffer() { std::free(bytes); }
        Buffer(const Buffer&) = delete;
        Buffer& operator=(const Buffer&) = delete;
        unsigned char* bytes;
    };

    // Gives this store its own copy of values it shares, before it writes. Throws std::bad_alloc.
    void TakeOwnValues();
    // Visits the held values of the range [start, end) with their bytes and lengths.
    template <typename Visit> void ForEachValue(std::uint64_t start, std::uint64_t count, Visit visit) const;

    std::shared_ptr<Buffer> m_pBuffer;
    std::uint64_t m_nCapacity = 0;
    std::uint64_t m_nUsed = 0;
    std::uint64_t m_nPending = 0; // bytes of the value under way, after m_nUsed
    int m_nRecordCount = 0;
    std::shared_ptr<std::vector<std::uint64_t>> m_offsets = std::make_shared<std::vector<std::uint64_t>>();
    bool m_bRefusing = false; // a value was dropped for lack of room: later ones are dropped too

  private:
    // Makes the buffer at least `needed` bytes long; false when the memory check or allocation refuses.
    bool Grow(std::uint64_t needed);

    std::uint64_t m_nGivenAvailableMemory = 0; // the caller's figure, 0: ask the system
};

template <typename Visit>
void CMemoryPool::ForEachValue(std::uint64_t start, std::uint64_t count, Visit visit) const
{
    const std::vector<std::uint64_t>& offsets = *m_offsets;
    const std::uint64_t held = offsets.size();
    if (start >= held)
        return;
    const std::uint64_t end = (count == 0 || count >= held - start) ? held : start + count;
    for (std::uint64_t k = start; k < end; ++k) {
        const std::uint64_t next = k + 1 < held ? offsets[k + 1] : m_nUsed;
        visit(m_pBuffer->bytes + offsets[k], next - offsets[k]);
    }
}
