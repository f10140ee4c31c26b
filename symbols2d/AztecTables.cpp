// Aztec Code tables of ISO/IEC 24778: the character sets of the modes, the codewords and size of each
// symbol, and the capacities that follow from them for this program's 19 error-correction levels.
#include "symbols2d/AztecTables.h"

// clang-format off
const char AztecModeTable[128] = {
    'B', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'M', 'X', 'B', 'B', // 0x00
    'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'B', 'M', 'M', 'M', 'M', 'M', // 0x10
    'X', 'P', 'P', 'P', 'P', 'P', 'P', 'P', 'P', 'P', 'P', 'P', 'X', 'P', 'X', 'P', // 0x20
    'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'D', 'P', 'P', 'P', 'P', 'P', 'P', // 0x30
    'M', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', // 0x40
    'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'U', 'P', 'M', 'P', 'M', 'M', // 0x50
    'M', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', // 0x60
    'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'L', 'P', 'M', 'P', 'M', 'M', // 0x70
};

const unsigned char AztecValueTable[128] = {
    0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 0,  0,  0,  // 0x00
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  15, 16, 17, 18, 19, // 0x10
    0,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 0,  18, 0,  20, // 0x20
    2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 21, 22, 23, 24, 25, 26, // 0x30
    20, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, // 0x40
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 27, 21, 28, 22, 23, // 0x50
    24, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, // 0x60
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 29, 25, 30, 26, 27, // 0x70
};
// clang-format on

const int AztecCompactCodewords[AztecCompactSizes] = {17, 40, 51, 76};

const int AztecFullRangeCodewords[AztecFullRangeSizes] = {
    21,  48,  60,  88,  120, 156,  196, 240, 230,  272,  316,  364,  416,  470,  528,  588,
    652, 720, 790, 864, 940, 1020, 920, 992, 1066, 1144, 1224, 1306, 1392, 1480, 1570, 1664};

const int AztecFullRangeMargin[AztecFullRangeSizes] = {66, 64, 62, 60, 57, 55, 53, 51, 49, 47, 45,
                                                       42, 40, 38, 36, 34, 32, 30, 28, 25, 23, 21,
                                                       19, 17, 15, 13, 10, 8,  6,  4,  2,  0};

const int AztecEccPercent[AztecEccLevels] = {5,  10, 15, 20, 23, 25, 30, 35, 40, 45,
                                             50, 55, 60, 65, 70, 75, 80, 85, 90};

namespace
{

template <int Sizes>
std::array<std::array<int, Sizes>, AztecEccLevels> Capacities(const int (&codewords)[Sizes])
{
    std::array<std::array<int, Sizes>, AztecEccLevels> table{};
    for (int level = 0; level < AztecEccLevels; ++level)
        for (int size = 0; size < Sizes; ++size)
            table[level][size] =
                AztecCodewordBits(size + 1) * (codewords[size] * (100 - AztecEccPercent[level]) / 100);
    return table;
}

} // namespace

// 19 x 36 numbers that follow from the codeword counts and the levels' shares.
const std::array<std::array<int, AztecCompactSizes>, AztecEccLevels> AztecCompactCapacity =
    Capacities(AztecCompactCodewords);
const std::array<std::array<int, AztecFullRangeSizes>, AztecEccLevels> AztecFullRangeCapacity =
    Capacities(AztecFullRangeCodewords);
