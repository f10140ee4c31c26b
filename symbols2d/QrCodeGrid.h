#pragma once

// The module grid of the QR Code builder: function patterns, codeword placement, version and format
// information, and the choice of the data mask.

#include <cstddef>
#include <vector>

// Grid byte flags: bit 0 is the colour (1 dark); a byte of 16 or more is a function module.
constexpr unsigned char QrDark = 0x01;
constexpr unsigned char QrFinderModule = 0x10;   // finder patterns, separators, alignment patterns
constexpr unsigned char QrReservedModule = 0x20; // timing patterns, format and version areas

// size x size modules, row by row; size = 17 + 4 x version (21 to 177).
struct QrGrid {
    explicit QrGrid(int version) : size(17 + 4 * version), cells(static_cast<std::size_t>(size) * size, 0) {}

    unsigned char& At(int row, int column) { return cells[static_cast<std::size_t>(row) * size + column]; }
    unsigned char At(int row, int column) const
    {
        return cells[static_cast<std::size_t>(row) * size + column];
    }

    int size;
    std::vector<unsigned char> cells;
};

// Draws the timing, finder and alignment patterns and the dark module, and reserves the format
// areas and (versions 7 and up) the version areas.
void QrSetupGrid(QrGrid& grid, int version);

// Draws a finder pattern with its light separator, top-left module at (top, left).
void QrPlaceFinderPattern(QrGrid& grid, int top, int left);

// Places the codewords, most significant bit first, in two-module columns from the right edge,
// skipping function modules; remainder modules stay light.
void QrPlaceCodewords(QrGrid& grid, const std::vector<unsigned char>& codewords);

// Writes the 18-bit version information into both version areas (versions 7 to 40).
void QrAddVersionInfo(QrGrid& grid, int version);

// Calls place(row, column, bit) for the 30 format modules: bits 0 to 14 of both copies.
template <typename Place> void QrForEachFormatModule(int size, Place place)
{
    for (int bit = 0; bit < 15; ++bit) {
        if (bit < 6)
            place(bit, 8, bit);
        else if (bit < 8)
            place(bit + 1, 8, bit);
        else if (bit == 8)
            place(8, 7, bit);
        else
            place(8, 14 - bit, bit);

        if (bit < 8)
            place(8, size - 1 - bit, bit);
        else
            place(size - 15 + bit, 8, bit);
    }
}

// Writes the format information of the level indicator (M 0, L 1, H 2, Q 3) and mask 0 to 7.
void QrAddFormatInfo(QrGrid& grid, int levelIndicator, int mask);

// Scores the eight masks with the format information of each, applies the best (lowest score,
// lower number on a tie) to the data modules and returns its number, 0 to 7.
int QrApplyBestMask(QrGrid& grid, int levelIndicator);
