#include "objects/BmpDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include <wx/image.h>
#include <wx/stream.h>

namespace
{
constexpr int FileHeaderBytes = 14;
constexpr int CommonHeaderBytes = 40;
constexpr int MasksBytes = 12;    // red, green and blue masks after the common header
constexpr int AlphaMaskBytes = 4; // the 56-byte header's fourth mask
constexpr wxFileOffset Moved = FileHeaderBytes + CommonHeaderBytes + MasksBytes;

void Put32(unsigned char* at, std::uint32_t value)
{
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<unsigned char>(value >> (8 * k));
}

std::uint32_t Get32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 |
           std::uint32_t(at[3]) << 24;
}

// The file as it would be with a 56-byte info header: its first bytes rewritten (header size, offsets),
// an empty alpha mask put in after the three masks, the rest read from the file where it is.
class WiderHeaderStream : public wxInputStream
{
  public:
    WiderHeaderStream(wxInputStream& file, const unsigned char* start) : m_file(file)
    {
        std::memcpy(m_start, start, Moved);
        std::memset(m_start + Moved, 0, AlphaMaskBytes);
        Put32(m_start + 2, Get32(m_start + 2) + AlphaMaskBytes);   // the file's size
        Put32(m_start + 10, Get32(m_start + 10) + AlphaMaskBytes); // where pixels start
        Put32(m_start + FileHeaderBytes, CommonHeaderBytes + MasksBytes + AlphaMaskBytes);
        const wxFileOffset length = file.GetLength();
        m_length = length == wxInvalidOffset ? wxInvalidOffset : length + AlphaMaskBytes;
    }

    wxFileOffset GetLength() const override { return m_length; }
    bool IsSeekable() const override { return true; }

  protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        auto* into = static_cast<unsigned char*>(buffer);
        size_t done = 0;
        while (done < size && m_at < Moved + AlphaMaskBytes) // from the rewritten start
            into[done++] = m_start[m_at++];
        if (done < size) {
            if (m_file.SeekI(m_at - AlphaMaskBytes) == wxInvalidOffset)
                return Ended(done);
            const size_t got = m_file.Read(into + done, size - done).LastRead();
            m_at += wxFileOffset(got);
            done += got;
        }
        return done < size ? Ended(done) : done;
    }
    wxFileOffset OnSysSeek(wxFileOffset offset, wxSeekMode mode) override
    {
        const wxFileOffset base = mode == wxFromStart ? 0 : mode == wxFromCurrent ? m_at : m_length;
        if (base == wxInvalidOffset || base + offset < 0)
            return wxInvalidOffset;
        return m_at = base + offset;
    }
    wxFileOffset OnSysTell() const override { return m_at; }

  private:
    size_t Ended(size_t done)
    {
        m_lasterror = wxSTREAM_EOF;
        return done;
    }

    wxInputStream& m_file;
    unsigned char m_start[Moved + AlphaMaskBytes];
    wxFileOffset m_at = 0;
    wxFileOffset m_length;
};

bool HasBitFieldsAfterCommonHeader(const unsigned char* start)
{
    const unsigned bitsPerPixel = start[28] | start[29] << 8;
    return Get32(start + FileHeaderBytes) == CommonHeaderBytes && Get32(start + 30) == 3 && // BI_BITFIELDS
           (bitsPerPixel == 16 || bitsPerPixel == 32);
}

bool Reduce(const wxImage& full, int factor, wxImage* image)
{
    const int width = full.GetWidth(), height = full.GetHeight();
    const bool alpha = full.HasAlpha();
    BoxReducer reducer(width, height, factor, alpha ? 4 : 3, false);
    if (!reducer.IsOk())
        return false;
    std::vector<unsigned char> row(alpha ? size_t(width) * 4 : 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* rgb = full.GetData() + size_t(y) * size_t(width) * 3;
        if (!alpha) {
            reducer.Row(rgb);
            continue;
        }
        const unsigned char* a = full.GetAlpha() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            std::memcpy(&row[size_t(x) * 4], rgb + size_t(x) * 3, 3);
            row[size_t(x) * 4 + 3] = a[x];
        }
        reducer.Row(row.data());
    }
    reducer.Finish(image);
    return true;
}
} // namespace

DecodeOutcome DecodeBmp(wxInputStream& stream, const wxSize& fitWithin, wxImage* image)
{
    unsigned char start[Moved];
    const bool read = stream.Read(start, sizeof start).LastRead() == sizeof start;
    if (stream.SeekI(0) != 0)
        return DecodeOutcome::Damaged;
    wxImage full;
    full.SetLoadFlags(full.GetLoadFlags() & ~wxImage::Load_Verbose);
    bool decoded;
    if (read && HasBitFieldsAfterCommonHeader(start)) {
        WiderHeaderStream wider(stream, start);
        decoded = full.LoadFile(wider, wxBITMAP_TYPE_BMP);
    } else
        decoded = full.LoadFile(stream, wxBITMAP_TYPE_BMP);
    if (!decoded || !full.IsOk())
        return DecodeOutcome::Damaged;
    const int factor = BoxFactor(std::uint64_t(full.GetWidth()), std::uint64_t(full.GetHeight()), fitWithin);
    if (factor == 1)
        *image = full;
    else if (!Reduce(full, factor, image))
        return DecodeOutcome::OutOfMemory;
    return DecodeOutcome::Decoded;
}
