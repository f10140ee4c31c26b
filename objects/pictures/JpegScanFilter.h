#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

// A JPEG's bytes as libjpeg is to read them, less the scans a reduced decode has no use for. Decoded at 1/8
// of its size or less, a component's inverse DCT reads only its DC coefficient, so the scans of a
// progressive file that send its AC coefficients (each of one component, by the standard) need not be
// decoded at all: they are left out, header and data, the data skipped to the next marker as libjpeg itself
// finds it (0xFF 0x00 and restart markers inside it, fill bytes before a marker). Everything else passes
// as it is: libjpeg still sees every other segment, and fails on a broken file as it would.
class JpegScanFilter
{
  public:
    // The most bytes Filter writes beyond the count it is given: a scan header held back until it is whole.
    static constexpr size_t MaxExtraBytes = 32;

    // From now on, scans that send AC coefficients of the component of this id (0 to 255) are left out.
    void LeaveOutAcScansOf(int componentId) { m_leftOut.set(static_cast<size_t>(componentId) & 255); }
    // Copies the next count bytes of the file to out, as libjpeg is to read them, up to the end of the next
    // scan header, so that what is left out can change before the data of the scan after it: the bytes
    // written, at most count + MaxExtraBytes; those of the file used go to used.
    size_t Filter(const unsigned char* in, size_t count, unsigned char* out, size_t* used);
    // The scans met so far, those left out too.
    int Scans() const { return m_scans; }
    // Whether the scan whose data comes next refines coefficients sent before (of a progressive JPEG, Ah
    // above 0).
    bool IsRefining() const { return m_refining; }
    // The 0xFF bytes met so far in the data of scans left out, each a step of the search for their end.
    std::uint64_t LeftOutMarks() const { return m_leftOutMarks; }
    // The bytes next in the file that pass as they are, whatever they hold: the rest of a segment libjpeg
    // reads or skips by its length. Those it skips need not be read: SkipAhead passes over them.
    std::uint64_t PassingAhead() const { return m_state == State::Segment ? m_remaining : 0; }
    // Counts the bytes given, at most PassingAhead(), as passed without their being read.
    void SkipAhead(std::uint64_t bytes);

  private:
    enum class State {
        Between,    // between segments: bytes pass up to the next 0xFF
        BetweenFF,  // after an 0xFF there, held back
        Length,     // a segment's length, 2 bytes
        Segment,    // the rest of a segment, m_remaining bytes
        ScanHeader, // a scan's header, held back until it is whole
        Data,       // a scan's coded data, passed or left out
        DataFF,     // after an 0xFF in it, held back
    };
    // The marker after an 0xFF held back: the bytes written.
    unsigned char* Marker(unsigned char code, unsigned char* out);
    unsigned char* EndScanHeader(unsigned char* out);

    State m_state = State::Between;
    bool m_leavingOut = false; // the data is of a scan left out
    bool m_refining = false;
    std::uint64_t m_leftOutMarks = 0;
    std::bitset<256> m_leftOut;
    int m_scans = 0;
    int m_lengthBytes = 0;
    std::uint64_t m_remaining = 0;
    unsigned char m_held[MaxExtraBytes] = {};
    size_t m_heldCount = 0;
};
