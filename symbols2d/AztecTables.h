#pragma once

// Standard tables of the Aztec Code builder.

#include <array>

// Modes of the character tables: 'U' Upper, 'L' Lower, 'M' Mixed, 'P' Punctuation, 'D' Digit,
// 'B' no mode (written after a binary shift), 'X' held by more than one mode (carriage return,
// space, comma, full stop), resolved by the text encoder.
extern const char AztecModeTable[128];
// The value of each character 0 to 127 in the mode AztecModeTable gives it (0 for 'B' and 'X').
extern const unsigned char AztecValueTable[128];

constexpr int AztecCompactSizes = 4;
constexpr int AztecFullRangeSizes = 32;
constexpr int AztecEccLevels = 19;

// Codewords of a symbol (data and check together) by number of layers less one.
extern const int AztecCompactCodewords[AztecCompactSizes];
extern const int AztecFullRangeCodewords[AztecFullRangeSizes];
// Margin of a full-range symbol within the 151-module map of 32 layers, by layers less one.
extern const int AztecFullRangeMargin[AztecFullRangeSizes];
// Share of the codewords set aside for error correction, in per cent, by level less one (5 to 90).
extern const int AztecEccPercent[AztecEccLevels];

// AztecCapacityTables: the largest data stream in bits that the automatic size choice accepts for
// level L and a size, w x floor(N x (100 - p) / 100), indexed [L - 1][layers - 1].
extern const std::array<std::array<int, AztecCompactSizes>, AztecEccLevels> AztecCompactCapacity;
extern const std::array<std::array<int, AztecFullRangeSizes>, AztecEccLevels> AztecFullRangeCapacity;

// Bits per codeword for a symbol of 1 to 32 layers (compact symbols have at most 4): 6, 8, 10 or 12.
constexpr int AztecCodewordBits(int layers)
{
    return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12;
}
