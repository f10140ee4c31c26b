#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include <jpeglib.h>

class DecodeBudget;

// libjpeg keeps every coefficient of a progressive JPEG (128 bytes a block of 8 x 8 samples) until its
// last scan has come. Decoding it scaled, the inverse DCT of each component reads only some of them:
// the DC alone at 1/8, the top left N x N at N/8 (N = 3, 5, 6, 7), all but row and column 4 at 4/8, and
// rows and columns 0, 1, 3, 5 and 7 at 2/8. These arrays stand in for libjpeg's whole-picture
// coefficient arrays (its memory manager's virtual block arrays) and keep only those, and of the others
// whether they are not zero, which is all a later scan refining them needs to be read right; they hand
// libjpeg whole blocks for the rows it works on. Most coefficients of a picture are zero: a block keeps
// its DC coefficient, and in a row of blocks packed one after the other, a map of its AC coefficients
// that are not zero (a byte telling which of its 8 bytes follow) and the values of those kept. A scan of
// DC coefficients hands in and takes back those alone. The memory held, and the work of handing blocks
// out and taking them back, count against the decode's budget.

// The coefficients of a block the inverse DCT of the scaled size (1 to 16) reads: 1 to 64.
int JpegKeptCoefficients(int dctScaledSize);
// The most bytes a block takes in these arrays: its DC coefficient, the map of its others, the AC
// coefficients kept.
int JpegKeptBlockBytes(int dctScaledSize);
// libjpeg's inverse DCT size of a component at the scale of eighths given (jpeg_calc_output_dimensions):
// chroma sampled at a fraction of the luma is scaled up by the DCT where that is exact.
int JpegComponentDctSize(int eighths, int maxHorizontal, int maxVertical, int horizontal, int vertical);

class JpegCoefficients
{
  public:
    explicit JpegCoefficients(DecodeBudget& budget);
    ~JpegCoefficients();

    // The next component's array (libjpeg requests them in component order), of blocksPerRow x rows
    // blocks, rows handed out at most maxAccess at once.
    jvirt_barray_ptr Request(int dctScaledSize, bool preZero, JDIMENSION blocksPerRow, JDIMENSION rows,
                             JDIMENSION maxAccess);
    // Takes the memory of every array requested; false when it cannot be had or passes the budget.
    bool Realize();
    // The scan read next changes only the coefficients first to last in zigzag order (0 to 63) of the
    // blocks it writes; until the first scan every coefficient may change. False when the memory of the
    // rows written would pass the budget.
    bool StartScan(int first, int last);
    // The scans are all read: the blocks read from now on carry the coefficients the inverse DCT reads.
    // False as StartScan.
    bool StartOutput();
    // The rows from start, count of them, as whole blocks; they stay valid until the array's next access.
    // Null for an access outside the array, a read of rows never written (libjpeg's own arrays fail on
    // both), and when the memory of the rows would pass the budget.
    JBLOCKARRAY Access(jvirt_barray_ptr array, JDIMENSION start, JDIMENSION count, bool writable);

  private:
    struct Array;
    // Takes the rows handed out back into the array: false when their memory would pass the budget.
    bool Flush(Array& array);
    // Hands out the rows from start, count of them: no more than asked for, so that the blocks stay in the
    // processor's cache while libjpeg works on them. False when their work would pass the budget.
    bool Load(Array& array, JDIMENSION start, JDIMENSION count);
    // The work of a row handed out or taken back, in the budget's units, of the bands it carries and its
    // packed AC coefficients: measured here, a block's DC coefficient copied costs DcBlockUnits, its AC
    // coefficients mapped, cleared or packed AcBlockUnits, or ClearBlockUnits in a row that has none (found
    // so at a glance), and each byte packed PackedByteUnits.
    static constexpr std::uint64_t DcBlockUnits = 1, AcBlockUnits = 12, ClearBlockUnits = 2,
                                   PackedByteUnits = 2;
    static std::uint64_t RowWork(const Array& array, size_t packedBytes, bool clear);
    // What the rows handed out from now on carry: the DC coefficients, the AC ones.
    bool SetBand(bool dc, bool ac);

    DecodeBudget& m_budget;
    std::vector<std::unique_ptr<Array>> m_arrays;
    std::vector<unsigned char> m_packing; // a row being packed, before it takes its place
};
