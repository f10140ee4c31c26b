#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/gdicmn.h>

#include "objects/pictures/DecodeBudget.h"

class wxImage;

// What the PNG, JPEG and BMP decoders share: how they end, how far a picture may be reduced while it is
// decoded, and the reduction itself.

enum class DecodeOutcome {
    Decoded,
    CutShort,      // the file's data ends before its picture does
    Damaged,       // the decoder fails on the data
    Unsupported,   // a kind of JPEG libjpeg does not decode (arithmetic coding where it is not built in)
    TooManyScans,  // a progressive JPEG of more scans than any encoder writes (MaxJpegScans, JpegScanPasses)
    OutOfMemory,   // the decoder's memory bound was reached
    OverBudget,    // the decode would pass the work, memory or processor time its placed size allows
                   // (DecodeBudget)
    TooLittleData, // an arithmetic-coded JPEG whose scans cost more than so little data may
                   // (IsTooLittleArithmeticData)
};

// How a decode ended: whatever failure a decoder met once its budget was spent (a read refused, a row cut
// off), that is why it stopped.
DecodeOutcome EndedWithin(const DecodeBudget& budget, DecodeOutcome outcome);

// The scans a progressive JPEG may have. Encoders write about ten; a file of thousands of empty scans
// costs a pass over every block of the picture for each.
constexpr int MaxJpegScans = 100;
// The work its scans may cost, in passes over every coefficient of the picture: each scan costs a pass
// over the blocks of its components whatever its band, and one that refines coefficients its band in
// each block besides. Encoders' scans cost six to eight (libjpeg's progression: every coefficient sent,
// then refined once or twice), a few more where scans are split finer.
constexpr int JpegScanPasses = 16;
// The work of a JPEG scan over the blocks given, in coefficients visited (JpegScanPasses): a pass over
// them, and for a scan that refines coefficients (of a progressive JPEG, Ah above 0) its band, first to
// last in zigzag order (0 to 63), in each besides.
std::uint64_t JpegScanWork(std::uint64_t blocks, bool refines, int first, int last);

// Arithmetic-coded data has no floor of size: libjpeg's encoder codes a flat grey picture of any size in a
// few bytes, and its decoder reads zeros, legally, where the data ends early at a marker, so that a few
// hundred bytes may state the work of the largest picture. Huffman-coded data has one: every block's DC
// coefficient costs at least a bit, and a file smaller than that is cut short. An arithmetic-coded file
// below that floor is decoded only while its work stays small: the scans' work (JpegScanWork) and its
// pixels at full size, each costing about as much as ArithmeticPixelWork coefficients visited (inverse
// transform, upsampling, colour conversion and the image's bytes). Measured as flat pictures made by
// libjpeg: 4000 x 4000 pixels 4:4:4 progressive, 560 million, take 0.8 s and 130 MB; 12000 x 12000
// sequential, 2.7 billion, take 2.5 s and 414 MB; the budget of about a second keeps every such file
// within the bound of 2.5 s and 400 MB, whatever it is placed at.
constexpr std::uint64_t ArithmeticPixelWork = 16;
constexpr std::uint64_t SparseArithmeticWorkBudget = 1000000000;
// Whether an arithmetic-coded JPEG of fileBytes (0: not known, which is no reason to refuse) is below the
// floor of Huffman-coded data (a bit for each of its blocks) and its work, of scans costing scanWork and
// of its pixels, passes SparseArithmeticWorkBudget.
bool IsTooLittleArithmeticData(std::uint64_t fileBytes, std::uint64_t blocks, std::uint64_t pixels,
                               std::uint64_t scanWork);

// The most pixels a side of a PNG: libpng's own default limit, which no camera or scanner comes near.
constexpr std::uint32_t MaxPngSide = 1000000;

// True when fitWithin asks for a reduced decode: positive width and height.
bool IsFitGiven(const wxSize& fitWithin);

// The work one decode may do, in DecodeBudget's units. A unit takes about a nanosecond of processor time
// on the machines the program is built for, a quarter more at most on a busy one, each kind of work
// priced as it costs with Debian's libraries (a byte of a camera's JPEG handed to libjpeg is 16 units and
// takes 8 to 25 ns, of a progressive one's scans 32 to 88 and of an arithmetic-coded one's 224 to 288; a
// row byte a PNG inflates and unfilters 6 and takes 3 to 8), so the budget is about 2.5 s: the bound
// every file is answered in, and a quarter of the processor time that ends any decode
// (DecodeProcessorSeconds). Camera JPEGs up to the pixel bound decode within it at their finest quality
// (50 megapixels at quality 99, 24 at 100 sampled 4:4:4, 100 at 100 and 200 at 92), progressive ones of
// about 50 megapixels at quality 92 and arithmetic-coded ones of about 20; a PNG photo of about 70
// megapixels, of 16 bits a sample about 35.
constexpr std::uint64_t DecodeWorkUnits = std::uint64_t{2400} << 20;
// What any decode holds besides its reduced picture: libpng's rows at the widest file it takes
// (MaxPngSide), its inflater, a decoder's own input buffer and tables.
constexpr std::uint64_t DecoderBufferBytes = std::uint64_t{64} << 20;

// The budget of a decode toward fitWithin, fixed before it starts: DecodeWorkUnits of work, and memory
// for the largest picture a reduction toward fitWithin keeps (BoxFactors: under twice fitWithin a side,
// 4 bytes a pixel) besides DecoderBufferBytes. Without a fit (a decode at the file's own size, which only
// tools ask for) the memory is that of the header check alone (IsPictureRefused).
DecodeBudget PlacedDecodeBudget(const wxSize& fitWithin);

// The largest box: the sums of its pixels stay within 32 bits.
constexpr int MaxBoxFactor = 4096;

// How a picture is reduced by boxes of x by y pixels, each 1 to MaxBoxFactor.
struct BoxFactors {
    int x = 1;
    int y = 1;
};

// The box factors by which a picture of width x height may be reduced while each side stays at least
// fitWithin's: each side by its own, the largest whose boxes still number fitWithin's side; 1 for a side
// no longer than fitWithin's, or when no fit is given. A reduced side is thus under twice fitWithin's:
// a picture of extreme shape (a row of a million pixels) keeps no more pixels than one of the label's
// shape would, whatever its other side.
BoxFactors BoxFactorsFor(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin);
// A side reduced by the box factor: its boxes, the last one possibly partial.
std::uint64_t BoxedSide(std::uint64_t side, int factor);

// libjpeg's scale while decoding, in eighths (1 to 8): the smallest whose output still covers fitWithin.
int JpegScaleEighths(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin);
// A side as libjpeg scales it by eighths: rounded up.
std::uint64_t JpegScaledSide(std::uint64_t side, int eighths);

// Reduces a picture by averaging boxes of factors.x x factors.y pixels as its rows come, into an image of
// BoxedSide(width, factors.x) x BoxedSide(height, factors.y), with an alpha channel when it has 4
// channels (RGBA; else RGB). Rows come in passes (one for most pictures; Adam7's seven for an interlaced
// PNG), each a grid of pixels (Pass) whose rows come in order, top down or bottom up, each at most once;
// pixels that never come are black. Each pass is reduced into the image as it comes, with a row of sums:
// the image holds the mean of the passes so far. Memory, held in the budget: the image, a row of sums (4
// bytes a channel), the current pass's boxes (8 bytes a reduced column) and, for passes after the first,
// a count a reduced column and one more in all. Work, spent from the budget as rows come, priced by what
// each costs: PixelUnits a pixel, BoxUnits a box a row reaches, and for each reduced row made MergeUnits a
// channel of each box merged and a unit a reduced column for each pass before. Once the budget is spent
// rows are ignored; the decoder sees it (DecodeBudget::IsSpent) and stops.
class BoxReducer
{
  public:
    // The work of a pixel added into its box, or copied where the picture is not reduced: with the rest of
    // its row where it has 3 channels and its row is whole, else on its own.
    static constexpr std::uint64_t PixelUnits = 1, WholeRowPixelUnits = 1, CopiedPixelUnits = 3;
    // The work of a box a row reaches, besides its pixels: where a side is not reduced, or a pass's pixels
    // fall a box apart, each pixel is a box of its own.
    static constexpr std::uint64_t BoxUnits = 2;
    // The work of a channel of a box merged into the image, a mean worked out in floating point: a
    // reduced row is merged once a pass, so an interlaced picture merges each box seven times.
    static constexpr std::uint64_t MergeUnits = 5;

  public:
    BoxReducer(int width, int height, BoxFactors factors, int channels, DecodeBudget& budget);
    ~BoxReducer();
    BoxReducer(const BoxReducer&) = delete;
    BoxReducer& operator=(const BoxReducer&) = delete;

    // False when the memory for the image or the sums could not be had.
    bool IsOk() const { return m_ok; }
    // Starts a pass over the pixels at x = firstX, firstX + stepX, ... of rows y = firstY, firstY + stepY,
    // ...; before it, the pass is every pixel.
    void Pass(int firstX, int stepX, int firstY, int stepY);
    // Row y of the pass (the pass's pixels of that row, of the channels), each once; rows top down, or
    // bottom up. A row may be given from its pixel `first` to before `end` only (pixels still points at
    // the row's first), counted in the pass's pixels.
    void Row(int y, const unsigned char* pixels);
    void Row(int y, const unsigned char* pixels, int first, int end);
    // The reduced picture, once the rows have come; false, the image untouched, when the budget was
    // spent before the last rows were merged.
    bool Finish(wxImage* image);

    // The pass's pixels in a box of a reduced row: the box, and the pass's pixel after its last.
    struct Run {
        std::uint32_t box;
        std::uint32_t end;
    };

  private:
    struct Grid {
        int firstX = 0, stepX = 1, firstY = 0, stepY = 1;
    };
    // The pixels of the grid in the box of the side given, from `start` to before `end`.
    static std::uint32_t InBox(int start, int end, int first, int step);
    std::uint32_t RowsInBox(const Grid& grid, int boxRow) const;
    // The grid's pixels in each reduced column.
    std::vector<std::uint32_t> Columns(const Grid& grid) const;
    // The pass's runs (m_runs) from its columns.
    void MakeRuns();
    // Puts the sums of the current box row into the image, merged with the passes before.
    void Flush();

    int m_width, m_height, m_channels, m_outWidth, m_outHeight;
    BoxFactors m_factors;
    DecodeBudget& m_budget;
    bool m_ok = true;
    std::uint64_t m_held = 0;
    Grid m_grid;
    bool m_rowsInPass = false;
    std::vector<Grid> m_done;                          // the passes before this one
    std::vector<std::uint32_t> m_before;               // their pixels in each box of the row being flushed
    std::vector<std::vector<std::uint32_t>> m_columns; // each pass's pixels in each reduced column
    std::vector<Run> m_runs;                           // this pass's boxes that hold any of its pixels
    int m_boxRow = -1;                                 // the reduced row the sums are of; -1: none
    std::vector<std::uint32_t> m_sums;
    unsigned char* m_rgb = nullptr; // owned until Finish hands them to the image
    unsigned char* m_alpha = nullptr;
};
