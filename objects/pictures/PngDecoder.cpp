#include "objects/pictures/PngDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <png.h>
#include <wx/image.h>
#include <wx/stream.h>

#include "objects/pictures/PictureReader.h"

namespace
{
// Adam7: where each pass's pixels start and how far apart they are
constexpr int PassX[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr int PassStepX[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr int PassY[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr int PassStepY[7] = {8, 8, 8, 4, 4, 2, 2};

int PassSide(int side, int start, int step)
{
    return side > start ? (side - start + step - 1) / step : 0;
}

// libpng reports errors through a callback that must not return: it jumps back to Run, past libpng's
// frames and the callbacks below, none of which holds an object with a destructor. What lives across the
// jump (the reducer) is owned by this struct, freed after the jump.
struct PngDecode {
    PngDecode(const wxSize& fit, DecodeBudget& decodeBudget) : fitWithin(fit), budget(decodeBudget) {}

    png_structp png = nullptr;
    png_infop info = nullptr;
    wxSize fitWithin;
    DecodeBudget& budget;
    std::optional<BoxReducer> reducer;
    int width = 0;
    int bitsPerPixel = 0; // of the file's samples, as they are inflated
    bool interlaced = false;
    int pass = -1;     // the pass the last row was of
    long rowsLeft = 0; // the rows libpng is still to hand over, of every pass
    bool done = false;
    DecodeOutcome failure = DecodeOutcome::Damaged;

    ~PngDecode() { png_destroy_read_struct(&png, &info, nullptr); }
};

PngDecode& DecodeOf(png_structp png)
{
    return *static_cast<PngDecode*>(png_get_progressive_ptr(png));
}

// libpng takes all its memory (its rows, the inflater's window and state) through these, so that the
// decode's budget holds it: each block carries its size before it.
constexpr size_t BlockHeader = alignof(std::max_align_t);

png_voidp Allocate(png_structp png, png_alloc_size_t bytes)
{
    PngDecode& decode = *static_cast<PngDecode*>(png_get_mem_ptr(png));
    const std::uint64_t held = std::uint64_t(bytes) + BlockHeader;
    if (!decode.budget.Hold(held))
        return nullptr;
    void* block = std::malloc(size_t(held));
    if (!block) {
        decode.budget.Release(held);
        decode.failure = DecodeOutcome::OutOfMemory;
        return nullptr;
    }
    *static_cast<std::uint64_t*>(block) = held;
    return static_cast<unsigned char*>(block) + BlockHeader;
}

void Free(png_structp png, png_voidp pointer)
{
    if (!pointer)
        return;
    unsigned char* block = static_cast<unsigned char*>(pointer) - BlockHeader;
    static_cast<PngDecode*>(png_get_mem_ptr(png))->budget.Release(*reinterpret_cast<std::uint64_t*>(block));
    std::free(block);
}

// Any error of libpng is one of the data: the header check refused a file that ends before IEND, so image
// data that ends before the last row, in a whole file, is damaged.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnInfo(png_structp png, png_infop info)
{
    PngDecode& decode = DecodeOf(png);
    decode.bitsPerPixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    png_set_expand(png); // palettes, grey of under 8 bits, a transparent colour as an alpha channel
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const int width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    decode.width = width;
    decode.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    decode.rowsLeft = height;
    if (decode.interlaced) {
        decode.rowsLeft = 0;
        for (int pass = 0; pass < 7; ++pass)
            if (PassSide(width, PassX[pass], PassStepX[pass]) > 0)
                decode.rowsLeft += PassSide(height, PassY[pass], PassStepY[pass]);
    }
    const int channels = png_get_channels(png, info);
    if (channels != 3 && channels != 4)
        png_error(png, "unexpected channels");
    decode.reducer.emplace(width, height,
                           BoxFactorsFor(std::uint64_t(width), std::uint64_t(height), decode.fitWithin),
                           channels, decode.budget);
    if (!decode.reducer->IsOk()) {
        decode.failure = DecodeOutcome::OutOfMemory;
        png_error(png, "out of memory");
    }
}

// The work of a byte of the rows inflated and unfiltered, whatever the file's bits a pixel: Debian's libpng
// unfilters every row a byte at a time, and a photo's data under the Paeth filter, whose predictions
// branch at random, costs about 9 ns a byte; rows of one value repeated inflate at about 3 ns a byte
// and unfilter at 2 or 3 besides.
constexpr std::uint64_t InflatedByteUnits = 6;
// The work of a pixel libpng makes RGB or RGBA of its row (palettes, grey, fewer or more bits a sample
// than 8) and hands over.
constexpr std::uint64_t MadePixelUnits = 1;

// Rows of an interlaced picture come pass by pass, each holding its pass's pixels only.
void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass)
{
    PngDecode& decode = DecodeOf(png);
    if (!row || decode.done)
        return;
    int pixels = decode.width, y = int(number);
    if (decode.interlaced) {
        if (pass != decode.pass)
            decode.reducer->Pass(PassX[pass], PassStepX[pass], PassY[pass], PassStepY[pass]);
        decode.pass = pass;
        pixels = PassSide(decode.width, PassX[pass], PassStepX[pass]);
        y = PassY[pass] + int(number) * PassStepY[pass];
    }
    // The row as libpng inflated and unfiltered it, its filter byte and samples, then made RGB or RGBA
    decode.budget.Spend(((std::uint64_t(pixels) * std::uint64_t(decode.bitsPerPixel) + 7) / 8 + 1) *
                            InflatedByteUnits +
                        std::uint64_t(pixels) * MadePixelUnits);
    decode.reducer->Row(y, row);
    if (decode.budget.IsSpent())
        png_error(png, "over its budget");
    // Nothing after the last row is handed to libpng; what it holds of the current buffer it stops
    // inflating at the first byte of it ("Extra compressed data").
    if (--decode.rowsLeft == 0)
        decode.done = true;
}

bool Named(const unsigned char* chunk, const char* name)
{
    return std::memcmp(chunk + 4, name, 4) == 0;
}

// A byte of compressed data costs the inflater far more than a byte it makes from a match: a file of
// literals (noise, photos) inflates at about 5 ns a compressed byte, photos of 8 or 16 bits a sample alike.
constexpr std::uint64_t CompressedByteUnits = 4;
// A chunk handed to libpng costs a few tens of nanoseconds besides its bytes, its header and checksum
// read; one skipped unread, its header read and its data passed, a few. A chunk of image data that holds
// any costs a call of the inflater besides, about 100 ns whatever its length: image data a byte a chunk
// costs about 200 ns a chunk.
constexpr std::uint64_t HandedChunkUnits = 56, SkippedChunkUnits = 20, InflatedChunkUnits = 100;

// Hands libpng the next bytes, until the last row has come; false when the stream ends first.
bool Feed(PngDecode& decode, PictureReader& in, std::uint64_t bytes)
{
    while (bytes > 0 && !decode.done) {
        const size_t piece = in.Available(bytes);
        if (piece == 0)
            return false;
        if (!decode.budget.Spend(std::uint64_t(piece) * CompressedByteUnits))
            png_error(decode.png, "over its budget");
        // libpng reads what it is handed before it returns, or jumps out of the decode
        png_process_data(decode.png, decode.info, const_cast<png_bytep>(in.Peek()), piece);
        in.Pass(piece);
        bytes -= piece;
    }
    return true;
}

// The chunks libpng needs for the pixels. Any other critical chunk is one libpng fails on; ancillary
// ones are skipped unread.
DecodeOutcome Run(PngDecode& decode, PictureReader& in)
{
    if (setjmp(png_jmpbuf(decode.png)))
        return decode.budget.IsSpent() ? DecodeOutcome::OverBudget : decode.failure;
    if (!Feed(decode, in, 8))
        return DecodeOutcome::CutShort;
    int colourType = -1;
    while (!decode.done) {
        unsigned char chunk[8];
        if (!in.Next(chunk, 8))
            return DecodeOutcome::CutShort;
        const std::uint32_t length = png_get_uint_32(chunk);
        if (length > PNG_UINT_31_MAX)
            return DecodeOutcome::Damaged;
        const bool critical = (chunk[4] & 0x20) == 0;
        if (critical && !Named(chunk, "IHDR") && !Named(chunk, "PLTE") && !Named(chunk, "IDAT") &&
            !Named(chunk, "IEND"))
            return DecodeOutcome::Damaged;
        // A suggested palette of a picture in full colour plays no part; a palette longer than 256
        // colours, or a transparency longer than one a colour, is no valid one.
        const bool palette = Named(chunk, "PLTE"), transparency = Named(chunk, "tRNS");
        if (palette && colourType == PNG_COLOR_TYPE_PALETTE && length > 3 * 256)
            return DecodeOutcome::Damaged;
        const bool needed = (critical && (!palette || colourType == PNG_COLOR_TYPE_PALETTE)) ||
                            (transparency && length <= 256);
        const bool inflated = Named(chunk, "IDAT") && length > 0;
        if (!decode.budget.Spend(needed ? HandedChunkUnits + (inflated ? InflatedChunkUnits : 0)
                                        : SkippedChunkUnits))
            return DecodeOutcome::OverBudget;
        if (!needed) {
            if (!in.Skip(std::uint64_t(length) + 4))
                return DecodeOutcome::CutShort;
            continue;
        }
        if (Named(chunk, "IHDR")) {
            unsigned char header[13 + 4];
            if (length != 13 || !in.Next(header, sizeof header))
                return DecodeOutcome::Damaged;
            colourType = header[9];
            png_process_data(decode.png, decode.info, chunk, 8);
            png_process_data(decode.png, decode.info, header, sizeof header);
            continue;
        }
        png_process_data(decode.png, decode.info, chunk, 8);
        if (!Feed(decode, in, std::uint64_t(length) + 4))
            return DecodeOutcome::CutShort;
        if (Named(chunk, "IEND") && !decode.done) // a whole file whose image data ends early
            return DecodeOutcome::Damaged;
    }
    return DecodeOutcome::Decoded;
}
} // namespace

DecodeOutcome DecodePng(wxInputStream& stream, const wxSize& fitWithin, DecodeBudget& budget, wxImage* image)
{
    auto decode = std::make_unique<PngDecode>(fitWithin, budget);
    decode->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, decode.get(), OnError, OnWarning,
                                           decode.get(), Allocate, Free);
    if (!decode->png || !(decode->info = png_create_info_struct(decode->png)))
        return budget.IsSpent() ? DecodeOutcome::OverBudget : DecodeOutcome::OutOfMemory;
    // The sides the header check allows
    png_set_user_limits(decode->png, MaxPngSide, MaxPngSide);
    png_set_progressive_read_fn(decode->png, decode.get(), OnInfo, OnRow, nullptr);
    auto reader = std::make_unique<PictureReader>(stream, budget);
    const DecodeOutcome outcome = Run(*decode, *reader);
    if (outcome == DecodeOutcome::Decoded && !decode->reducer->Finish(image))
        return DecodeOutcome::OverBudget;
    return EndedWithin(budget, outcome);
}
