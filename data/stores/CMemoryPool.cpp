/*
 * Keeps a column's values end to end in one malloc'd buffer, with the start offset of each value
 * in a list. A value is written by AppendPart calls, then EndValue records its start; Append does
 * both in one call. Copies share the buffer and the offset list through shared pointers, and
 * whichever one writes first takes copies of its own. The buffer grows by half again, bounded by
 * available memory; once a value cannot fit, the pool refuses every later write.
 */
#include "data/stores/CMemoryPool.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>

#include "platform/AvailableMemory.h"

namespace
{
// Each allocation is the capacity plus these bytes; the SIZE_MAX checks leave room for them so
// that the size sum cannot wrap.
constexpr std::uint64_t BufferSlack = 16;
}

CMemoryPool::CMemoryPool(std::uint64_t capacity, int recordCount)
    : CMemoryPool(capacity, recordCount, AvailablePhysicalMemory())
{
    // Zero means no figure was given, so Grow measures available memory again at each growth
    // instead of keeping this measure.
    m_nGivenAvailableMemory = 0;
}

CMemoryPool::CMemoryPool(std::uint64_t capacity, int recordCount, std::uint64_t availableMemory)
    : m_nRecordCount(recordCount), m_nGivenAvailableMemory(availableMemory)
{
    if (capacity >= availableMemory)
        throw std::runtime_error("Not enough available memory for allocation.");
    if (capacity > SIZE_MAX - BufferSlack)
        throw std::runtime_error("Memory allocation failed!");
    auto* bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(capacity + BufferSlack)));
    if (!bytes)
        throw std::runtime_error("Memory allocation failed!");
    try {
        m_pBuffer = std::make_shared<Buffer>(bytes);
    } catch (const std::bad_alloc&) {
        std::free(bytes);
        throw std::runtime_error("Memory allocation failed!");
    }
    // One offset per record, reserved at once: growing the list as it fills would need it twice over.
    try {
        m_offsets->reserve(static_cast<size_t>(std::max(recordCount, 0)));
    } catch (const std::exception&) {
        throw std::runtime_error("Memory allocation failed!");
    }
    m_nCapacity = capacity;
    std::cout << "Memory pool of " << capacity / 1048576 << " MB allocated successfully.\n";
}

CMemoryPool::CMemoryPool(const CMemoryPool& other)
    : CObject(), m_pBuffer(other.m_pBuffer), m_nCapacity(other.m_nCapacity), m_nUsed(other.m_nUsed),
      m_nRecordCount(other.m_nRecordCount), m_offsets(other.m_offsets), m_bRefusing(other.m_bRefusing),
      m_nGivenAvailableMemory(other.m_nGivenAvailableMemory)
{
}

void CMemoryPool::TakeOwnValues()
{
    if (m_pBuffer && m_pBuffer.use_count() > 1) {
        auto* bytes =
            static_cast<unsigned char*>(std::malloc(static_cast<size_t>(m_nCapacity + BufferSlack)));
        if (!bytes)
            throw std::bad_alloc();
        // The pending, unfinished value is copied too, so that a run of AppendPart calls carries
        // on in the new buffer.
        std::memcpy(bytes, m_pBuffer->bytes, m_nUsed + m_nPending);
        m_pBuffer = std::make_shared<Buffer>(bytes);
    }
    if (m_offsets.use_count() > 1)
        m_offsets = std::make_shared<std::vector<std::uint64_t>>(*m_offsets);
}

bool CMemoryPool::Grow(std::uint64_t needed)
{
    const std::uint64_t available =
        m_nGivenAvailableMemory > 0 ? m_nGivenAvailableMemory : AvailablePhysicalMemory();
    // Example: capacity 100 and a need of 120 ask for 150; with only 140 available, just the 120
    // needed is asked for.
    std::uint64_t capacity = std::max(needed, m_nCapacity + m_nCapacity / 2);
    if (capacity >= available)
        capacity = needed; // the exact need may still pass where the generous step does not
    if (capacity >= available || capacity > SIZE_MAX - BufferSlack)
        return false;
    const size_t size = static_cast<size_t>(capacity + BufferSlack);
    if (m_pBuffer.use_count() == 1) {
        auto* bytes = static_cast<unsigned char*>(std::realloc(m_pBuffer->bytes, size));
        if (!bytes)
            return false;
        m_pBuffer->bytes = bytes;
    } else {
        // A store sharing the old buffer keeps it; this one now writes only its own.
        auto* bytes = static_cast<unsigned char*>(std::malloc(size));
        if (!bytes)
            return false;
        std::memcpy(bytes, m_pBuffer->bytes, m_nUsed + m_nPending);
        m_pBuffer = std::make_shared<Buffer>(bytes);
    }
    m_nCapacity = capacity;
    return true;
}

void CMemoryPool::Append(const void* data, std::uint64_t length)
{
    AppendPart(data, length);
    EndValue();
}

void CMemoryPool::AppendPart(const void* data, std::uint64_t length)
{
    if (m_bRefusing || length == 0)
        return;
    const std::uint64_t end = m_nUsed + m_nPending;
    // End never passes the capacity, so the subtraction cannot wrap; a failed growth leaves the
    // pool refusing, and the unfinished value is never ended.
    if (length > m_nCapacity - end && (length > UINT64_MAX - end || !Grow(end + length))) {
        m_bRefusing = true;
        return;
    }
    TakeOwnValues();
    std::memcpy(m_pBuffer->bytes + end, data, length);
    m_nPending += length;
}

void CMemoryPool::EndValue()
{
    if (m_bRefusing)
        return;
    TakeOwnValues();
    // A value's length is the next offset minus its own, and an empty value still gets an offset:
    // the values "ab", "", "c" give offsets 0, 2, 2.
    m_offsets->push_back(m_nUsed);
    m_nUsed += m_nPending;
    m_nPending = 0;
}
