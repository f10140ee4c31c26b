/*
 * Draws the fixed parts of a QR Code module grid, then fills in its data and information bits.
 * QrSetupGrid runs first and marks function modules with bytes of 16 or more. QrPlaceCodewords
 * skips those modules, and QrAddVersionInfo and QrAddFormatInfo overwrite the areas QrSetupGrid
 * reserved.
 */
#include "symbols2d/QrCodeGrid.h"

#include <algorithm>
#include <cstdlib>

#include "symbols2d/QrCodeTables.h"

namespace
{

// The finder flag makes codeword placement skip this pattern too.
void PlaceAlignmentPattern(QrGrid& grid, int centreRow, int centreColumn)
{
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            const bool dark = std::max(std::abs(dr), std::abs(dc)) != 1;
            grid.At(centreRow + dr, centreColumn + dc) = QrFinderModule | (dark ? QrDark : 0);
        }
}

} // namespace

void QrPlaceFinderPattern(QrGrid& grid, int top, int left)
{
    for (int r = -1; r <= 7; ++r)
        for (int c = -1; c <= 7; ++c) {
            const int row = top + r;
            const int column = left + c;
            if (row < 0 || row >= grid.size || column < 0 || column >= grid.size)
                continue;
            // Rings from the centre: 3 x 3 dark, light ring, dark ring, then the light separator.
            const int ring = std::max(std::abs(r - 3), std::abs(c - 3));
            // Ring 4 is the separator: (r, c) = (-1, 3) stays light, and (0, 0), at ring 3, is
            // dark.
            const bool dark = ring != 2 && ring != 4;
            grid.At(row, column) = QrFinderModule | (dark ? QrDark : 0);
        }
}

void QrSetupGrid(QrGrid& grid, int version)
{
    const int size = grid.size;
    // Timing is drawn across the whole of row and column 6, and the finders drawn next overwrite
    // the parts that fall inside them.
    for (int i = 0; i < size; ++i) {
        const unsigned char timing = QrReservedModule | (i % 2 == 0 ? QrDark : 0);
        grid.At(6, i) = timing;
        grid.At(i, 6) = timing;
    }

    QrPlaceFinderPattern(grid, 0, 0);
    QrPlaceFinderPattern(grid, 0, size - 7);
    QrPlaceFinderPattern(grid, size - 7, 0);

    const unsigned char* positions = QrAlignmentPositions[version - 1];
    // Centres are paired from the version's list, which ends at 0. A centre already inside a
    // finder is skipped, which needs the finders drawn first.
    for (int i = 0; i < 7 && positions[i] != 0; ++i)
        for (int j = 0; j < 7 && positions[j] != 0; ++j)
            if ((grid.At(positions[i], positions[j]) & QrFinderModule) == 0)
                PlaceAlignmentPattern(grid, positions[i], positions[j]);

    // Reserved light here so that placement skips them; QrAddFormatInfo fills them in later.
    QrForEachFormatModule(size, [&](int row, int column, int) { grid.At(row, column) = QrReservedModule; });
    grid.At(size - 8, 8) = QrReservedModule | QrDark;

    if (version >= 7)
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 3; ++k) {
                grid.At(size - 11 + k, i) = QrReservedModule;
                grid.At(i, size - 11 + k) = QrReservedModule;
            }
}

void QrPlaceCodewords(QrGrid& grid, const std::vector<unsigned char>& codewords)
{
    const int size = grid.size;
    const int bitCount = static_cast<int>(codewords.size()) * 8;
    int bit = 0;
    // For size 21, the pair 20/19 goes up and 18/17 goes down. Moving from 6 to 5 keeps the
    // parity, so 5/4 runs down like the pair it replaces.
    for (int right = size - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5; // the vertical timing pattern takes a column of its own
        const bool upward = ((right + 1) & 2) == 0;
        for (int step = 0; step < size; ++step) {
            const int row = upward ? size - 1 - step : step;
            for (int column = right; column >= right - 1; --column) {
                unsigned char& cell = grid.At(row, column);
                // Data cells start at 0, so only dark bits need writing, and bits past the
                // codewords leave cells light.
                if (cell >= 16)
                    continue;
                if (bit < bitCount && ((codewords[bit >> 3] >> (7 - (bit & 7))) & 1))
                    cell = QrDark;
                ++bit;
            }
        }
    }
}

void QrAddVersionInfo(QrGrid& grid, int version)
{
    if (version < 7)
        return;
    const int size = grid.size;
    const int info = QrVersionInfo[version - 7];
    for (int k = 0; k < 18; ++k) {
        const unsigned char cell = QrReservedModule | (((info >> k) & 1) ? QrDark : 0);
        // For example, k = 4 lands at (size - 10, 1) and at (1, size - 10).
        grid.At(size - 11 + k % 3, k / 3) = cell;
        grid.At(k / 3, size - 11 + k % 3) = cell;
    }
}

void QrAddFormatInfo(QrGrid& grid, int levelIndicator, int mask)
{
    const int info = QrFormatInfo[levelIndicator * 8 + mask];
    QrForEachFormatModule(grid.size, [&](int row, int column, int bit) {
        grid.At(row, column) = QrReservedModule | (((info >> bit) & 1) ? QrDark : 0);
    });
}
