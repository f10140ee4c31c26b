/*
 * Reads a stream forward through a 64 KiB buffer and charges the decode budget for every stream
 * read and seek. Available is the one place that refills, and only when m_at reaches m_end; Next,
 * SkipPast and Skip all read through it.
 */
#include "objects/pictures/PictureReader.h"

#include <algorithm>
#include <cstring>

std::uint64_t ReadUnits(std::uint64_t bytes)
{
    // A full 65536-byte read costs 1000 + 16384 = 17384 units, and an empty read still costs 1000.
    return ReadCallUnits + bytes / 4;
}

PictureReader::PictureReader(wxInputStream& stream, DecodeBudget& budget) : m_stream(stream), m_budget(budget)
{
}

bool PictureReader::Fill()
{
    // These are cleared first, so a refused budget or an empty read leaves nothing buffered and
    // Available returns 0.
    m_at = 0;
    m_end = 0;
    if (m_budget.IsSpent())
        return false;
    const std::size_t got = m_stream.Read(m_buffer, sizeof m_buffer).LastRead();
    // The charge follows the read, so it is for the bytes actually got.
    if (!m_budget.Spend(ReadUnits(got)))
        return false;
    m_end = got;
    return got > 0;
}

std::size_t PictureReader::Available(std::uint64_t most)
{
    if (m_at == m_end && !Fill())
        return 0;
    return std::size_t(std::min<std::uint64_t>(most, m_end - m_at));
}

bool PictureReader::Next(unsigned char* into, std::size_t bytes)
{
    while (bytes > 0) {
        const std::size_t piece = Available(bytes);
        if (piece == 0)
            return false;
        std::memcpy(into, m_buffer + m_at, piece);
        m_at += piece;
        into += piece;
        bytes -= piece;
    }
    return true;
}

bool PictureReader::SkipPast(unsigned char value)
{
    for (;;) {
        const std::size_t piece = Available(sizeof m_buffer);
        if (piece == 0)
            return false;
        const void* found = std::memchr(m_buffer + m_at, value, piece);
        if (found) {
            // This leaves m_at one past the matched byte, which can equal m_end.
            m_at = std::size_t(static_cast<const unsigned char*>(found) - m_buffer) + 1;
            return true;
        }
        m_at = m_end;
    }
}

bool PictureReader::Skip(std::uint64_t bytes)
{
    const std::size_t buffered = std::size_t(std::min<std::uint64_t>(bytes, m_end - m_at));
    m_at += buffered;
    bytes -= buffered;
    // Bytes left over a buffer's length take one seek: skipping 100000 with 10 buffered seeks
    // 99990, while 30000 are read and dropped.
    if (bytes > sizeof m_buffer) {
        if (!m_budget.Spend(ReadCallUnits) ||
            m_stream.SeekI(wxFileOffset(bytes), wxFromCurrent) == wxInvalidOffset)
            return false;
        bytes = 0;
    }
    while (bytes > 0) {
        const std::size_t piece = Available(bytes);
        if (piece == 0)
            return false;
        m_at += piece;
        bytes -= piece;
    }
    return true;
}
