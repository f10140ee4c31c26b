#include "objects/pictures/JpegScanFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
// The markers that stand alone, without a length and a segment: start and end of the image, restarts, TEM.
bool StandsAlone(unsigned char code)
{
    return code == 0xD8 || code == 0xD9 || code == 0x01 || (code >= 0xD0 && code <= 0xD7);
}

// Up to the next 0xFF, or the end: where it stands, or end.
const unsigned char* NextFF(const unsigned char* in, const unsigned char* end)
{
    const void* found = std::memchr(in, 0xFF, static_cast<size_t>(end - in));
    return found ? static_cast<const unsigned char*>(found) : end;
}
} // namespace

size_t JpegScanFilter::Filter(const unsigned char* in, size_t count, unsigned char* out, size_t* used)
{
    unsigned char* const start = out;
    const unsigned char* const first = in;
    const unsigned char* const end = in + count;
    const int scans = m_scans;
    while (in < end && m_scans == scans) {
        switch (m_state) {
        case State::Between:
        case State::Data: {
            const unsigned char* ff = NextFF(in, end);
            if (m_state == State::Between || !m_leavingOut)
                out = std::copy(in, ff, out);
            in = ff;
            if (ff != end) {
                ++in;
                m_leftOutMarks += m_state == State::Data && m_leavingOut;
                m_state = m_state == State::Between ? State::BetweenFF : State::DataFF;
            }
            break;
        }
        case State::BetweenFF: {
            const unsigned char code = *in++;
            if (code == 0xFF) // fill bytes before a marker are as one
                break;
            if (code == 0) { // no marker: bytes libjpeg skips
                *out++ = 0xFF;
                *out++ = 0;
                m_state = State::Between;
                break;
            }
            out = Marker(code, out);
            break;
        }
        case State::DataFF: {
            const unsigned char code = *in++;
            if (code == 0xFF) {
                m_leftOutMarks += m_leavingOut;
                break;
            }
            if (code == 0 || (code >= 0xD0 && code <= 0xD7)) { // a coded 0xFF, or a restart: still data
                if (!m_leavingOut) {
                    *out++ = 0xFF;
                    *out++ = code;
                }
                m_state = State::Data;
                break;
            }
            m_leavingOut = false;
            out = Marker(code, out);
            break;
        }
        case State::Length: {
            const unsigned char byte = *in++;
            *out++ = byte;
            m_remaining = m_remaining << 8 | byte;
            if (++m_lengthBytes == 2) {
                // The length counts its own two bytes; libjpeg reads nothing more of a shorter one.
                m_remaining = m_remaining > 2 ? m_remaining - 2 : 0;
                m_state = m_remaining > 0 ? State::Segment : State::Between;
            }
            break;
        }
        case State::Segment: {
            const size_t piece = static_cast<size_t>(std::min<std::uint64_t>(m_remaining, end - in));
            out = std::copy(in, in + piece, out);
            in += piece;
            m_remaining -= piece;
            if (m_remaining == 0)
                m_state = State::Between;
            break;
        }
        case State::ScanHeader: {
            m_held[m_heldCount++] = *in++;
            if (m_heldCount < 5)
                break;
            // FF DA, the length, the count of components: a header libjpeg reads is 6 bytes and 2 a
            // component long, of 1 to 4 components. Another is passed on for libjpeg to fail on.
            const size_t length = size_t(m_held[2]) << 8 | m_held[3];
            const int components = m_held[4];
            if (components < 1 || components > 4 || length != 6 + 2 * size_t(components)) {
                out = std::copy(m_held, m_held + m_heldCount, out);
                m_heldCount = 0;
                m_leavingOut = false;
                m_state = State::Data;
                break;
            }
            if (m_heldCount == 2 + length)
                out = EndScanHeader(out);
            break;
        }
        }
    }
    *used = static_cast<size_t>(in - first);
    return static_cast<size_t>(out - start);
}

void JpegScanFilter::SkipAhead(std::uint64_t bytes)
{
    m_remaining -= std::min(bytes, PassingAhead());
    if (m_state == State::Segment && m_remaining == 0)
        m_state = State::Between;
}

unsigned char* JpegScanFilter::Marker(unsigned char code, unsigned char* out)
{
    if (code == 0xDA) {
        m_held[0] = 0xFF;
        m_held[1] = code;
        m_heldCount = 2;
        m_state = State::ScanHeader;
        return out;
    }
    *out++ = 0xFF;
    *out++ = code;
    m_lengthBytes = 0;
    m_remaining = 0;
    m_state = StandsAlone(code) ? State::Between : State::Length;
    return out;
}

// A scan of one component whose band starts past the DC coefficient sends AC coefficients only (a
// progressive file's; a sequential scan's band starts at the DC).
unsigned char* JpegScanFilter::EndScanHeader(unsigned char* out)
{
    ++m_scans;
    const int components = m_held[4];
    const int first = m_held[5 + 2 * components];
    m_leavingOut = components == 1 && first > 0 && m_leftOut.test(m_held[5]);
    m_refining = (m_held[7 + 2 * components] >> 4) != 0;
    if (!m_leavingOut)
        out = std::copy(m_held, m_held + m_heldCount, out);
    m_heldCount = 0;
    m_state = State::Data;
    return out;
}
