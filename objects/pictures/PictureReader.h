#pragma once

#include <cstddef>
#include <cstdint>
#include <wx/stream.h>

#include "objects/pictures/DecodeBudget.h"

// The work of reading a picture file, in DecodeBudget's units, as measured here: a call into the system
// costs about a microsecond and a quarter, a seek alike, and a byte copied from the system's cache about
// a third of a nanosecond.
constexpr std::uint64_t ReadCallUnits = 1000;
std::uint64_t ReadUnits(std::uint64_t bytes);

// A picture file's bytes, read forward from the stream's position when it is made through a buffer of
// its own, so that walking a file's chunks, segments or runs costs no call into the stream for each. Each
// read of the stream and each seek is spent from the decode's budget; once it is spent, the bytes read as
// ended (DecodeBudget::IsSpent tells the two apart).
class PictureReader
{
  public:
    PictureReader(wxInputStream& stream, DecodeBudget& budget);
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // The next bytes; false when the stream ends first.
    bool Next(unsigned char* into, std::size_t bytes);
    bool Byte(unsigned char* into) { return Next(into, 1); }
    // Moves past the next byte of the value; false when the stream ends first.
    bool SkipPast(unsigned char value);
    // Up to `most` of the next bytes where they lie in the buffer (Peek), without moving past them; 0 at
    // the end of the stream.
    std::size_t Available(std::uint64_t most);
    const unsigned char* Peek() const { return m_buffer + m_at; }
    // Moves past bytes that Available gave.
    void Pass(std::size_t bytes) { m_at += bytes; }
    // Moves past the next bytes: those buffered, then those of a buffer's length by reading them, and
    // any more by a seek. False when the stream ends, or the seek fails, first; a seek past the end shows
    // at the next read.
    bool Skip(std::uint64_t bytes);
    // The budget the reading spends, which the walks over what is read spend too.
    DecodeBudget& Budget() const { return m_budget; }
    // The stream's length in bytes; wxInvalidOffset when it is not known.
    wxFileOffset Length() const { return m_stream.GetLength(); }

  private:
    bool Fill();

    wxInputStream& m_stream;
    DecodeBudget& m_budget;
    unsigned char m_buffer[65536];
    std::size_t m_at = 0;
    std::size_t m_end = 0;
};
