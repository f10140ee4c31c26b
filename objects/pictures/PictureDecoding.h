#pragma once

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/gdicmn.h>

class wxImage;

// What the PNG, JPEG and BMP decoders share: how they end, how far a picture may be reduced while it is
// decoded, and the reduction itself.

enum class DecodeOutcome {
    Decoded,
    CutShort,     // the file's data ends before its picture does
    Damaged,      // the decoder fails on the data
    Unsupported,  // a kind of JPEG libjpeg does not decode (arithmetic coding where it is not built in)
    TooManyScans, // a progressive JPEG of more scans than any encoder writes (MaxJpegScans, JpegScanPasses)
    OutOfMemory,  // the decoder's memory bound was reached
    OverBudget,   // the decode would pass the work or memory its placed size allows (DecodeBudget)
};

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

// The most pixels a side of a PNG: libpng's own default limit, which no camera or scanner comes near.
constexpr std::uint32_t MaxPngSide = 1000000;

// True when fitWithin asks for a reduced decode: positive width and height.
bool IsFitGiven(const wxSize& fitWithin);

// The largest box: the sums of its pixels stay within 32 bits.
constexpr int MaxBoxFactor = 4096;

// The box factor, 1 to MaxBoxFactor, by which a picture of width x height may be reduced while each side
// stays at least fitWithin's: 1 when no fit is given or the picture is no larger. A picture with a side
// shorter than fitWithin's is reduced by its longer side, where it holds more than 16 times the pixels
// fitWithin shows, to no more than those, that side staying at least fitWithin's.
int BoxFactor(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin);
// A side reduced by the box factor: its boxes, the last one possibly partial.
std::uint64_t BoxedSide(std::uint64_t side, int factor);

// libjpeg's scale while decoding, in eighths (1 to 8): the smallest whose output still covers fitWithin.
int JpegScaleEighths(std::uint64_t width, std::uint64_t height, const wxSize& fitWithin);
// A side as libjpeg scales it by eighths: rounded up.
std::uint64_t JpegScaledSide(std::uint64_t side, int eighths);

// Reduces a picture by averaging boxes of factor x factor pixels as its rows come, into an image of
// BoxedSide(width) x BoxedSide(height) with an alpha channel when it has 4 channels (RGBA; else RGB).
// Rows may come in order (Row, each once, top down) or interlaced (Pixels, each pixel once, in any
// order: the sums of the whole reduced picture are kept then). Memory: the image, and for a factor
// above 1 a row of sums (in order) or every reduced pixel's sums (interlaced), 4 bytes a channel.
class BoxReducer
{
  public:
    BoxReducer(int width, int height, int factor, int channels, bool interlaced);
    ~BoxReducer();

    // False when the memory for the image or the sums could not be had.
    bool IsOk() const { return m_ok; }
    // The next row in order, width pixels of the channels.
    void Row(const unsigned char* pixels);
    // Pixels of row y at x = first, first + step, ..., count of them.
    void Pixels(int y, int first, int step, int count, const unsigned char* pixels);
    // The reduced picture, once every pixel has come.
    void Finish(wxImage* image);

  private:
    void Emit(int outY, const std::uint32_t* sums, int rows);

    int m_width, m_height, m_factor, m_channels, m_outWidth, m_outHeight;
    bool m_interlaced, m_ok = true;
    int m_nextRow = 0;
    std::vector<std::uint32_t> m_sums;
    unsigned char* m_rgb = nullptr; // owned until Finish hands them to the image
    unsigned char* m_alpha = nullptr;
};
