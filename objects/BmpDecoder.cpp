/*
 * Decodes a BMP stream into 8-bit red, green and blue bytes, plus alpha where the file carries
 * some. ReadLayout parses the file header, the info header and the palette into a BmpLayout, then
 * leaves the stream at the pixel data. BmpPixels then reads the rows or runs into malloc'd Blocks,
 * always placing them top down. DecodeBmp runs the two in that order. It then hands the blocks to
 * the image, which takes them over, or feeds them to a BoxReducer when BoxFactor asks for a factor
 * above 1. Every failure comes back as a DecodeOutcome and leaves the image untouched.
 */
#include "objects/BmpDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <wx/image.h>
#include <wx/stream.h>

namespace
{
// Reads an unsigned little-endian value of 1 to 4 bytes by shifting bytes in from the last one
// down; the bytes 0x34 0x12 give 0x1234.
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

    // shift is the number of zero bits below the mask, and bits is the span from its lowest to its
    // highest set bit; 0x7C00 gives shift 10 and bits 5. A zero mask leaves both at 0, so Of
    // returns 0 for that channel.
    explicit Field(std::uint32_t fieldMask = 0) : mask(fieldMask)
    {
        if (mask == 0)
            return;
        shift = __builtin_ctz(mask);
        bits = 32 - __builtin_clz(mask) - shift;
    }
    // Scales the channel to 8 bits by shifting alone: a wider field loses its low bits, and a
    // narrower one is moved up with zeros below, so the 5-bit value 31 gives 248, not 255.
    unsigned char Of(std::uint32_t pixel) const
    {
        const std::uint32_t value = (pixel & mask) >> shift;
        return static_cast<unsigned char>(bits > 8 ? value >> (bits - 8) : value << (8 - bits));
    }
};

// Filled by ReadLayout and read by BmpPixels; height is always positive here, and the sign it had
// in the file is kept in topDown.
struct BmpLayout {
    int width = 0, height = 0; // height of the picture, rows
    bool topDown = false;
    unsigned bitsPerPixel = 0;
    std::uint32_t compression = 0; // 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
    Field red, green, blue;
    std::vector<unsigned char> palette; // red, green, blue of each entry
};

// A block from malloc, as the image takes its pixels; freed unless handed on.
struct Block {
    unsigned char* data = nullptr;

    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { std::free(data); }
    // Frees any earlier block and takes a zeroed one, so pixels that a run-length picture never
    // sets stay black; returns false when calloc fails.
    bool Allocate(size_t bytes)
    {
        std::free(data);
        data = static_cast<unsigned char*>(std::calloc(bytes, 1));
        return data != nullptr;
    }
    // Leaves data null, so the destructor no longer frees the block and later checks of data see
    // nothing there.
    unsigned char* Release()
    {
        unsigned char* taken = data;
        data = nullptr;
        return taken;
    }
};

// The picture's full-size pixels, decoded into rgb (3 bytes a pixel, rows top down) and alpha (a byte a
// pixel, for 32 bits a pixel without bit fields, and only where some pixel's alpha is not zero).
class BmpPixels
{
  public:
    BmpPixels(const BmpLayout& layout, wxInputStream& stream) : m_layout(layout), m_stream(stream) {}

    // Returns OutOfMemory when a block can't be had and CutShort when the stream ends early;
    // run-length pictures go to Runs, which fills rgb only.
    DecodeOutcome Decode(Block* rgb, Block* alpha)
    {
        const size_t pixels = size_t(m_layout.width) * size_t(m_layout.height);
        if (!rgb->Allocate(pixels * 3))
            return DecodeOutcome::OutOfMemory;
        if (m_layout.compression == 1 || m_layout.compression == 2)
            return Runs(rgb->data);
        if (m_layout.bitsPerPixel == 32 && m_layout.compression == 0 && !alpha->Allocate(pixels))
            return DecodeOutcome::OutOfMemory;
        // A row is padded to whole 32-bit words; the last one's padding may be missing.
        const size_t rowBytes = (size_t(m_layout.width) * m_layout.bitsPerPixel + 7) / 8;
        // Example: 3 pixels at 24 bits are 9 bytes, padded to a stride of 12; 10 pixels at 1 bit
        // are 2 bytes, with a stride of 4.
        const size_t stride = (rowBytes + 3) / 4 * 4;
        std::vector<unsigned char> row(stride);
        bool anyAlpha = false;
        for (int k = 0; k < m_layout.height; ++k) {
            const size_t got = m_stream.Read(row.data(), stride).LastRead();
            // Every row but the last must arrive whole, padding included; the last row needs only
            // its rowBytes.
            if (got < (k + 1 == m_layout.height ? rowBytes : stride))
                return DecodeOutcome::CutShort;
            // k counts rows in file order, and the file stores them bottom up unless its height
            // was negative.
            const int y = m_layout.topDown ? k : m_layout.height - 1 - k;
            unsigned char* out = rgb->data + size_t(y) * size_t(m_layout.width) * 3;
            unsigned char* outAlpha =
                alpha->data ? alpha->data + size_t(y) * size_t(m_layout.width) : nullptr;
            for (int x = 0; x < m_layout.width; ++x)
                Pixel(row.data(), x, out + size_t(x) * 3, outAlpha ? outAlpha + x : nullptr, &anyAlpha);
        }
        // Freeing through Release leaves alpha->data null, which Reduce and DecodeBmp take as no
        // alpha.
        if (!anyAlpha) // the toolkit's rule: an alpha all zero is no alpha
            std::free(alpha->Release());
        return DecodeOutcome::Decoded;
    }

  private:
    // An index that the palette has no entry for gives black.
    void Colour(unsigned index, unsigned char* out) const
    {
        if (size_t(index) * 3 + 3 <= m_layout.palette.size())
            std::memcpy(out, &m_layout.palette[size_t(index) * 3], 3);
        else
            std::memset(out, 0, 3);
    }

    void Pixel(const unsigned char* row, int x, unsigned char* out, unsigned char* alpha,
               bool* anyAlpha) const
    {
        const unsigned bits = m_layout.bitsPerPixel;
        if (bits <= 8) {
            const size_t bit = size_t(x) * bits;
            // Indexed pixels are packed from the top bit down: at 4 bits, x = 0 takes the high
            // nibble of byte 0 (shift 4) and x = 1 its low nibble (shift 0).
            const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            Colour(index, out);
            return;
        }
        if (bits == 24) {
            const unsigned char* p = row + size_t(x) * 3;
            // The file stores 24-bit pixels as blue, green, red; they are written out as red,
            // green, blue.
            out[0] = p[2], out[1] = p[1], out[2] = p[0];
            return;
        }
        // 16- and 32-bit pixels are read as 2- or 4-byte little-endian words and split by the
        // layout's masks.
        const std::uint32_t pixel = Little(row + size_t(x) * (bits / 8), int(bits / 8));
        out[0] = m_layout.red.Of(pixel);
        out[1] = m_layout.green.Of(pixel);
        out[2] = m_layout.blue.Of(pixel);
        // The top byte is taken as alpha whatever the masks say; alpha is non-null only for
        // uncompressed 32-bit pictures.
        if (alpha) {
            *alpha = static_cast<unsigned char>(pixel >> 24);
            *anyAlpha = *anyAlpha || *alpha != 0;
        }
    }

    // RLE8 and RLE4, bottom up: runs that leave the picture are refused, not placed.
    DecodeOutcome Runs(unsigned char* rgb)
    {
        const bool four = m_layout.compression == 2;
        // row counts up from the bottom picture row, since run-length pictures are never top down;
        // put therefore writes at height - 1 - row.
        long x = 0, row = 0;
        unsigned char code[2];
        const auto put = [&](unsigned index) {
            Colour(index, rgb + (size_t(m_layout.height - 1 - row) * size_t(m_layout.width) + size_t(x)) * 3);
            ++x;
        };
        for (;;) {
            // A failed read and the end-of-picture code are treated alike: the result is Decoded
            // only once the last row was reached, so a picture cut off before it is CutShort.
            if (m_stream.Read(code, 2).LastRead() != 2 || (code[0] == 0 && code[1] == 1))
                return row + 1 >= m_layout.height ? DecodeOutcome::Decoded : DecodeOutcome::CutShort;
            // End of line: the rest of the row keeps the black that calloc left in it.
            if (code[0] == 0 && code[1] == 0) {
                ++row;
                x = 0;
                continue;
            }
            // Delta moves right and up by the two bytes that follow; the bounds are checked only
            // when the next run is placed.
            if (code[0] == 0 && code[1] == 2) {
                unsigned char move[2];
                if (m_stream.Read(move, 2).LastRead() != 2)
                    return row + 1 >= m_layout.height ? DecodeOutcome::Decoded : DecodeOutcome::CutShort;
                x += move[0];
                row += move[1];
                continue;
            }
            // An encoded run has its count in the first byte and its index in the second. A first
            // byte of 0 with a second of 3 or more starts an absolute run of that many indexes.
            const long count = code[0] > 0 ? code[0] : code[1];
            // Checked before any pixel is placed, so a run that crosses the row's end or lies
            // above the picture writes nothing.
            if (row >= m_layout.height || x + count > m_layout.width)
                return DecodeOutcome::Damaged;
            if (code[0] > 0) { // one index, or two alternating for RLE4
                for (long k = 0; k < count; ++k)
                    put(four ? (k % 2 == 0 ? code[1] >> 4 : code[1] & 15) : code[1]);
                continue;
            }
            // Absolute runs are padded to a 16-bit boundary, so 5 RLE4 indexes take 3 bytes and 4
            // are read; count is at most 255, so the read is at most 256 bytes.
            const size_t bytes = size_t(four ? (count + 1) / 2 : count);
            unsigned char indexes[256];
            if (m_stream.Read(indexes, (bytes + 1) / 2 * 2).LastRead() != (bytes + 1) / 2 * 2)
                return row + 1 >= m_layout.height ? DecodeOutcome::Decoded : DecodeOutcome::CutShort;
            for (long k = 0; k < count; ++k)
                put(four ? (k % 2 == 0 ? indexes[k / 2] >> 4 : indexes[k / 2] & 15) : indexes[k]);
        }
    }

    const BmpLayout& m_layout;
    wxInputStream& m_stream;
};

// Reads the headers and the palette, and leaves the stream where the pixels start: at their offset, or
// after the palette where that is later, as the toolkit does.
DecodeOutcome ReadLayout(wxInputStream& stream, BmpLayout* layout)
{
    // Room for the 14-byte file header, the longest info header accepted (124 bytes) and the 12
    // mask bytes after a 40-byte one; the first 18 bytes read are the file header plus the info
    // header's size.
    unsigned char head[14 + 124 + 16] = {};
    if (stream.Read(head, 18).LastRead() != 18 || head[0] != 'B' || head[1] != 'M')
        return DecodeOutcome::Damaged;
    const std::uint32_t infoBytes = Little(head + 14, 4);
    // A 12-byte info header is the old form, with 16-bit width and height and 3-byte palette
    // entries.
    const bool old = infoBytes == 12;
    if (!old && (infoBytes < 16 || infoBytes > 124))
        return DecodeOutcome::Damaged;
    if (stream.Read(head + 18, infoBytes - 4).LastRead() != infoBytes - 4)
        return DecodeOutcome::CutShort;
    // Counts the bytes of the file read so far, for the seek to the pixels.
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
    // The height's magnitude is bounded so that llabs fits an int, which turns away the most
    // negative 32-bit value.
    if (layout->width < 1 || height == 0 || height < -0x7FFFFFFF || height > 0x7FFFFFFF ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return DecodeOutcome::Damaged;
    layout->topDown = height < 0;
    layout->height = int(std::llabs(height));
    const std::uint32_t compression = layout->compression;
    // Run-length coding is taken only as RLE8 with 8 bits or RLE4 with 4, and bit fields only with
    // 16 or 32 bits; neither run form may be top down.
    const bool runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if (!(compression == 0 || runs || (compression == 3 && (bits == 16 || bits == 32))) ||
        (runs && layout->topDown))
        return DecodeOutcome::Damaged;
    if (compression == 3) {
        if (infoBytes == 40) { // the masks follow the common header
            if (stream.Read(head + 54, 12).LastRead() != 12)
                return DecodeOutcome::CutShort;
            at += 12;
        } else if (infoBytes < 52)
            return DecodeOutcome::Damaged;
        // A header of 52 bytes or more already holds the masks at offset 54, where the 12 bytes
        // read after a 40-byte header also land.
        layout->red = Field(Little(head + 54, 4));
        layout->green = Field(Little(head + 58, 4));
        layout->blue = Field(Little(head + 62, 4));
    } else if (bits == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5, and 32-bit pixels take red, green and blue
        // from their lower three bytes.
        layout->red = Field(0x7C00), layout->green = Field(0x03E0), layout->blue = Field(0x001F);
    } else if (bits == 32) {
        layout->red = Field(0xFF0000), layout->green = Field(0xFF00), layout->blue = Field(0xFF);
    }
    if (bits <= 8) {
        // Uses the header's colour count, or a full palette of 2, 16 or 256 entries when that
        // count is 0; entries are stored blue, green, red.
        const std::uint32_t entries = colours > 0 ? colours : 1u << bits;
        const std::uint32_t entryBytes = old ? 3 : 4;
        if (entries > 256)
            return DecodeOutcome::Damaged;
        std::vector<unsigned char> raw(size_t(entries) * entryBytes);
        if (stream.Read(raw.data(), raw.size()).LastRead() != raw.size())
            return DecodeOutcome::CutShort;
        at += std::uint32_t(raw.size());
        for (std::uint32_t k = 0; k < entries; ++k) {
            const unsigned char* entry = &raw[size_t(k) * entryBytes];
            layout->palette.insert(layout->palette.end(), {entry[2], entry[1], entry[0]});
        }
    }
    const std::uint32_t pixelsAt = Little(head + 10, 4);
    // Skips forward to the file header's pixel offset; an offset at or before the palette's end is
    // ignored. Example: a 40-byte header with 256 entries gives at = 14 + 40 + 1024 = 1078.
    if (pixelsAt > at && stream.SeekI(pixelsAt - at, wxFromCurrent) == wxInvalidOffset)
        return DecodeOutcome::CutShort;
    return DecodeOutcome::Decoded;
}

// Feeds the picture to the BoxReducer one row at a time, top down: 3 bytes a pixel, or 4 with
// alpha placed after red, green and blue in one reused row. Returns false when the reducer isn't
// ready.
bool Reduce(int width, int height, const Block& rgb, const Block& alpha, int factor, wxImage* image)
{
    BoxReducer reducer(width, height, factor, alpha.data ? 4 : 3, false);
    if (!reducer.IsOk())
        return false;
    std::vector<unsigned char> row(alpha.data ? size_t(width) * 4 : 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = rgb.data + size_t(y) * size_t(width) * 3;
        if (!alpha.data) {
            reducer.Row(from);
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::memcpy(&row[size_t(x) * 4], from + size_t(x) * 3, 3);
            row[size_t(x) * 4 + 3] = alpha.data[size_t(y) * size_t(width) + size_t(x)];
        }
        reducer.Row(row.data());
    }
    reducer.Finish(image);
    return true;
}
} // namespace

DecodeOutcome DecodeBmp(wxInputStream& stream, const wxSize& fitWithin, wxImage* image)
{
    BmpLayout layout;
    DecodeOutcome outcome = ReadLayout(stream, &layout);
    if (outcome != DecodeOutcome::Decoded)
        return outcome;
    Block rgb, alpha;
    // bad_alloc from the vectors in decoding and reduction is reported as OutOfMemory.
    try {
        outcome = BmpPixels(layout, stream).Decode(&rgb, &alpha);
        if (outcome != DecodeOutcome::Decoded)
            return outcome;
        // Only a factor above 1 reduces the picture; otherwise the full-size blocks go to the
        // image.
        const int factor = BoxFactor(std::uint64_t(layout.width), std::uint64_t(layout.height), fitWithin);
        if (factor > 1)
            return Reduce(layout.width, layout.height, rgb, alpha, factor, image)
                       ? DecodeOutcome::Decoded
                       : DecodeOutcome::OutOfMemory;
    } catch (const std::bad_alloc&) {
        return DecodeOutcome::OutOfMemory;
    }
    // The image takes both malloc'd blocks over, so they are released here rather than freed when
    // rgb and alpha go out of scope.
    image->Create(layout.width, layout.height, rgb.Release());
    if (alpha.data)
        image->SetAlpha(alpha.Release());
    return DecodeOutcome::Decoded;
}
