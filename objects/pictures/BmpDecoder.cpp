#include "objects/pictures/BmpDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <wx/image.h>
#include <wx/stream.h>

#include "objects/pictures/PictureReader.h"

namespace
{
std::uint32_t Little(const unsigned char* at, int bytes)
{
    std::uint32_t value = 0;
    for (int k = bytes - 1; k >= 0; --k)
        value = value << 8 | at[k];
    return value;
}

// A channel of a pixel under a bit field: its bits moved to the top of a byte, as the toolkit does.
struct Field {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Field(std::uint32_t fieldMask = 0) : mask(fieldMask)
    {
        if (mask == 0)
            return;
        shift = __builtin_ctz(mask);
        bits = 32 - __builtin_clz(mask) - shift;
    }
    unsigned char Of(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & mask) >> shift;
        return static_cast<unsigned char>(bits > 8 ? value >> (bits - 8) : value << (8 - bits));
    }
};

struct BmpLayout {
    int width = 0, height = 0; // height of the picture, rows
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    Field red, green, blue;
    std::vector<unsigned char> palette; // red, green, blue of each entry
};

// The pixels decoded row by row, in the order the file stores them, each handed to the reduction at
// once: memory follows the reduced picture, whatever size the header states. Rows stored bottom up come
// last first; the reduction keeps a row of sums either way. The work is spent from the budget as it goes,
// priced as measured here: a row's bytes, and each pixel of it made from them, a unit each; a code of the
// runs CodeUnits, and each pixel it places a unit.
class BmpPixels
{
  public:
    static constexpr std::uint64_t PixelUnits = 2, CodeUnits = 12;

    BmpPixels(const BmpLayout& layout, PictureReader& in, BoxFactors factors, DecodeBudget& budget)
        : m_layout(layout), m_in(in), m_budget(budget),
          m_channels(layout.bitsPerPixel == 32 && layout.compression == 0 ? 4 : 3),
          m_reducer(layout.width, layout.height, factors, m_channels, budget), m_placedFirst(layout.width)
    {
    }
    ~BmpPixels() { m_budget.Release(m_held); }

    DecodeOutcome Decode(wxImage* image)
    {
        if (!m_reducer.IsOk() || !Hold(size_t(m_layout.width) * size_t(m_channels)))
            return m_budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::OutOfMemory;
        m_line.resize(size_t(m_layout.width) * size_t(m_channels));
        const bool runs = m_layout.compression == 1 || m_layout.compression == 2;
        DecodeOutcome outcome = runs ? Runs() : Rows();
        if (m_budget.IsSpent())
            outcome = DecodeOutcome::OverBudget;
        if (outcome != DecodeOutcome::Decoded)
            return outcome;
        if (!m_reducer.Finish(image))
            return DecodeOutcome::OverBudget;
        if (m_channels == 4 && !m_anyAlpha) // the toolkit's rule: an alpha all zero is no alpha
            image->ClearAlpha();
        return DecodeOutcome::Decoded;
    }

  private:
    bool Hold(size_t bytes)
    {
        if (!m_budget.Hold(bytes))
            return false;
        m_held += bytes;
        return true;
    }

    // Row y, counted from the top, of the line's pixels from first to end.
    void Put(int y, int first, int end) { m_reducer.Row(y, m_line.data(), first, end); }

    // Uncompressed rows, padded to whole 32-bit words; the last one's padding may be missing.
    DecodeOutcome Rows()
    {
        const size_t rowBytes = (size_t(m_layout.width) * m_layout.bitsPerPixel + 7) / 8;
        const size_t stride = (rowBytes + 3) / 4 * 4;
        if (!Hold(stride))
            return DecodeOutcome::OverBudget;
        std::vector<unsigned char> row(stride);
        const std::uint64_t rowUnits = stride + std::uint64_t(m_layout.width) * PixelUnits;
        for (int k = 0; k < m_layout.height && m_budget.Spend(rowUnits); ++k) {
            // The last row's padding may be missing
            const bool last = k + 1 == m_layout.height;
            if (!m_in.Next(row.data(), last ? rowBytes : stride))
                return DecodeOutcome::CutShort;
            for (int x = 0; x < m_layout.width; ++x)
                Pixel(row.data(), x, &m_line[size_t(x) * size_t(m_channels)]);
            Put(m_layout.topDown ? k : m_layout.height - 1 - k, 0, m_layout.width);
        }
        return DecodeOutcome::Decoded;
    }

    void Colour(unsigned index, unsigned char* out) const
    {
        if (size_t(index) * 3 + 3 <= m_layout.palette.size())
            std::memcpy(out, &m_layout.palette[size_t(index) * 3], 3);
        else
            std::memset(out, 0, 3);
    }

    void Pixel(const unsigned char* row, int x, unsigned char* out)
    {
        const unsigned bits = m_layout.bitsPerPixel;
        if (bits <= 8) {
            const size_t bit = size_t(x) * bits;
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            Colour(index, out);
            return;
        }
        if (bits == 24) {
            const unsigned char* p = row + size_t(x) * 3;
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
            return;
        }
        const std::uint32_t pixel = Little(row + size_t(x) * (bits / 8), int(bits / 8));
        out[0] = m_layout.red.Of(pixel);
        out[1] = m_layout.green.Of(pixel);
        out[2] = m_layout.blue.Of(pixel);
        if (m_channels == 4) {
            out[3] = static_cast<unsigned char>(pixel >> 24);
            m_anyAlpha = m_anyAlpha || out[3] != 0;
        }
    }

    // Hands over the part of the row the runs are on (row, counted from the bottom) that they placed, and
    // moves to the row given: pixels the runs skip are black, as the reduction leaves them.
    void MoveTo(long next)
    {
        if (m_row < m_layout.height && m_placedEnd > m_placedFirst) {
            Put(int(m_layout.height - 1 - m_row), m_placedFirst, m_placedEnd);
            std::fill(m_line.begin() + m_placedFirst * 3, m_line.begin() + m_placedEnd * 3, 0);
        }
        m_placedFirst = m_layout.width;
        m_placedEnd = 0;
        m_row = next;
    }

    // RLE8 and RLE4, bottom up: runs that leave the picture are refused, not placed.
    DecodeOutcome Runs()
    {
        const bool four = m_layout.compression == 2;
        long x = 0;
        unsigned char code[2];
        const auto put = [&](unsigned index) { Colour(index, &m_line[size_t(x++) * 3]); };
        const auto end = [&] {
            if (m_row + 1 < m_layout.height)
                return DecodeOutcome::CutShort;
            MoveTo(m_layout.height);
            return DecodeOutcome::Decoded;
        };
        for (;;) {
            if (!m_in.Next(code, 2) || (code[0] == 0 && code[1] == 1))
                return end();
            // Each code is read and, for a run, its pixels placed
            if (!m_budget.Spend(CodeUnits + (code[0] > 0 ? code[0] : code[1]) * PixelUnits))
                return DecodeOutcome::OverBudget;
            if (code[0] == 0 && code[1] == 0) {
                MoveTo(m_row + 1);
                x = 0;
                continue;
            }
            if (code[0] == 0 && code[1] == 2) {
                unsigned char move[2];
                if (!m_in.Next(move, 2))
                    return end();
                x += move[0];
                if (move[1] > 0)
                    MoveTo(m_row + move[1]);
                continue;
            }
            const long count = code[0] > 0 ? code[0] : code[1];
            if (m_row >= m_layout.height || x + count > m_layout.width)
                return DecodeOutcome::Damaged;
            m_placedFirst = std::min(m_placedFirst, int(x));
            m_placedEnd = std::max(m_placedEnd, int(x + count));
            if (code[0] > 0) { // one index, or two alternating for RLE4
                for (long k = 0; k < count; ++k)
                    put(four ? (k % 2 == 0 ? code[1] >> 4 : code[1] & 15) : code[1]);
                continue;
            }
            const size_t bytes = size_t(four ? (count + 1) / 2 : count);
            unsigned char indexes[256];
            if (!m_in.Next(indexes, (bytes + 1) / 2 * 2))
                return end();
            for (long k = 0; k < count; ++k)
                put(four ? (k % 2 == 0 ? indexes[k / 2] >> 4 : indexes[k / 2] & 15) : indexes[k]);
        }
    }

    const BmpLayout& m_layout;
    PictureReader& m_in;
    DecodeBudget& m_budget;
    std::uint64_t m_held = 0;
    const int m_channels; // 4 for 32 bits a pixel without bit fields, whose fourth byte is alpha
    BoxReducer m_reducer;
    std::vector<unsigned char> m_line; // the current row's pixels, full width
    bool m_anyAlpha = false;
    long m_row = 0;                     // the row the runs are on, counted from the bottom
    int m_placedFirst, m_placedEnd = 0; // the part of that row the runs placed
};

// Reads the headers and the palette, and leaves the stream where the pixels start: at their offset, or
// after the palette where that is later, as the toolkit does.
DecodeOutcome ReadLayout(PictureReader& in, BmpLayout* layout)
{
    unsigned char head[14 + 124 + 16] = {};
    if (!in.Next(head, 18) || head[0] != 'B' || head[1] != 'M')
        return DecodeOutcome::Damaged;
    const std::uint32_t infoBytes = Little(head + 14, 4);
    const bool old = infoBytes == 12;
    if (!old && (infoBytes < 16 || infoBytes > 124))
        return DecodeOutcome::Damaged;
    if (!in.Next(head + 18, infoBytes - 4))
        return DecodeOutcome::CutShort;
    std::uint32_t at = 14 + infoBytes;
    std::int64_t height;
    std::uint32_t colours = 0;
    if (old) {
        layout->width = static_cast<std::int16_t>(Little(head + 18, 2));
        height = static_cast<std::int16_t>(Little(head + 20, 2));
        layout->bitsPerPixel = Little(head + 24, 2);
    } else {
        layout->width = static_cast<std::int32_t>(Little(head + 18, 4));
        height = static_cast<std::int32_t>(Little(head + 22, 4));
        layout->bitsPerPixel = Little(head + 28, 2);
        layout->compression = infoBytes >= 20 ? Little(head + 30, 4) : 0;
        colours = infoBytes >= 36 ? Little(head + 46, 4) : 0;
    }
    const unsigned bits = layout->bitsPerPixel;
    if (layout->width < 1 || height == 0 || height < -0x7FFFFFFF || height > 0x7FFFFFFF ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return DecodeOutcome::Damaged;
    layout->topDown = height < 0;
    layout->height = int(std::llabs(height));
    const std::uint32_t compression = layout->compression;
    const bool runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if (!(compression == 0 || runs || (compression == 3 && (bits == 16 || bits == 32))) ||
        (runs && layout->topDown))
        return DecodeOutcome::Damaged;
    const std::uint32_t pixelsAt = Little(head + 10, 4);
    if (compression == 3 && bits == 16 && infoBytes == 40 && pixelsAt == 14 + 40) {
        // Pixels right after the common header leave no room for masks: ImageMagick writes its RGB565
        // so, and reads it as 5-6-5.
        layout->red = Field(0xF800), layout->green = Field(0x07E0), layout->blue = Field(0x001F);
    } else if (compression == 3) {
        if (infoBytes == 40) { // the masks follow the common header
            if (!in.Next(head + 54, 12))
                return DecodeOutcome::CutShort;
            at += 12;
        } else if (infoBytes < 52)
            return DecodeOutcome::Damaged;
        layout->red = Field(Little(head + 54, 4));
        layout->green = Field(Little(head + 58, 4));
        layout->blue = Field(Little(head + 62, 4));
    } else if (bits == 16) {
        layout->red = Field(0x7C00), layout->green = Field(0x03E0), layout->blue = Field(0x001F);
    } else if (bits == 32) {
        layout->red = Field(0xFF0000), layout->green = Field(0xFF00), layout->blue = Field(0xFF);
    }
    if (bits <= 8) {
        const std::uint32_t entries = colours > 0 ? colours : 1u << bits;
        const std::uint32_t entryBytes = old ? 3 : 4;
        if (entries > 256)
            return DecodeOutcome::Damaged;
        std::vector<unsigned char> raw(size_t(entries) * entryBytes);
        if (!in.Next(raw.data(), raw.size()))
            return DecodeOutcome::CutShort;
        at += std::uint32_t(raw.size());
        for (std::uint32_t k = 0; k < entries; ++k) {
            const unsigned char* entry = &raw[size_t(k) * entryBytes];
            layout->palette.insert(layout->palette.end(), {entry[2], entry[1], entry[0]});
        }
    }
    if (pixelsAt > at && !in.Skip(pixelsAt - at))
        return DecodeOutcome::CutShort;
    return DecodeOutcome::Decoded;
}

} // namespace

DecodeOutcome DecodeBmp(wxInputStream& stream, const wxSize& fitWithin, DecodeBudget& budget, wxImage* image)
{
    BmpLayout layout;
    const auto in = std::make_unique<PictureReader>(stream, budget);
    const DecodeOutcome outcome = ReadLayout(*in, &layout);
    if (outcome != DecodeOutcome::Decoded)
        return EndedWithin(budget, outcome);
    try {
        const BoxFactors factors =
            BoxFactorsFor(std::uint64_t(layout.width), std::uint64_t(layout.height), fitWithin);
        return EndedWithin(budget, BmpPixels(layout, *in, factors, budget).Decode(image));
    } catch (const std::bad_alloc&) {
        return DecodeOutcome::OutOfMemory;
    }
}
