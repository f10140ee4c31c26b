// Data Matrix ECC 200 tables of ISO/IEC 16022 (symbol attributes, C40 and Text character sets), with the
// rectangular-extension sizes of ISO/IEC 21471 (DMRE).
#include "symbols2d/DataMatrixTables.h"

// Rows follow the DataMatrixSize field order, sorted by ascending dataCodewords; where two sizes
// tie, the square size comes first. regionRows × regionHeight gives rows, and regionColumns ×
// regionWidth gives columns. For example, option 15 is a 52 × 52 symbol built from 2 × 2 regions
// of 26 modules each. Its 204 data codewords are shared over 2 blocks, and each block carries 42
// checks, so the symbol has 84 check codewords in all.
const DataMatrixSize DataMatrixSizes[DataMatrixSizeCount] = {
    {1, 10, 10, 3, 1, 1, 10, 10, 1, 5, false},        {2, 12, 12, 5, 1, 1, 12, 12, 1, 7, false},
    {25, 8, 18, 5, 1, 1, 8, 18, 1, 7, false},         {3, 14, 14, 8, 1, 1, 14, 14, 1, 10, false},
    {26, 8, 32, 10, 1, 2, 8, 16, 1, 11, false},       {4, 16, 16, 12, 1, 1, 16, 16, 1, 12, false},
    {27, 12, 26, 16, 1, 1, 12, 26, 1, 14, false},     {5, 18, 18, 18, 1, 1, 18, 18, 1, 14, false},
    {31, 8, 48, 18, 1, 2, 8, 24, 1, 15, true},        {6, 20, 20, 22, 1, 1, 20, 20, 1, 18, false},
    {28, 12, 36, 22, 1, 2, 12, 18, 1, 18, false},     {32, 8, 64, 24, 1, 4, 8, 16, 1, 18, true},
    {7, 22, 22, 30, 1, 1, 22, 22, 1, 20, false},      {29, 16, 36, 32, 1, 2, 16, 18, 1, 24, false},
    {8, 24, 24, 36, 1, 1, 24, 24, 1, 24, false},      {33, 12, 64, 43, 1, 4, 12, 16, 1, 27, true},
    {9, 26, 26, 44, 1, 1, 26, 26, 1, 28, false},      {30, 16, 48, 49, 1, 2, 16, 24, 1, 28, false},
    {35, 24, 32, 49, 1, 2, 24, 16, 1, 28, true},      {39, 26, 32, 52, 1, 2, 26, 16, 1, 32, true},
    {36, 24, 36, 55, 1, 2, 24, 18, 1, 33, true},      {10, 32, 32, 62, 2, 2, 16, 16, 1, 36, false},
    {34, 16, 64, 62, 1, 4, 16, 16, 1, 36, true},      {40, 26, 40, 70, 1, 2, 26, 20, 1, 38, true},
    {37, 24, 48, 80, 1, 2, 24, 24, 1, 41, true},      {11, 36, 36, 86, 2, 2, 18, 18, 1, 42, false},
    {41, 26, 48, 90, 1, 2, 26, 24, 1, 42, true},      {38, 24, 64, 108, 1, 4, 24, 16, 1, 46, true},
    {12, 40, 40, 114, 2, 2, 20, 20, 1, 48, false},    {42, 26, 64, 118, 1, 4, 26, 16, 1, 50, true},
    {13, 44, 44, 144, 2, 2, 22, 22, 1, 56, false},    {14, 48, 48, 174, 2, 2, 24, 24, 1, 68, false},
    {15, 52, 52, 204, 2, 2, 26, 26, 2, 42, false},    {16, 64, 64, 280, 4, 4, 16, 16, 2, 56, false},
    {17, 72, 72, 368, 4, 4, 18, 18, 4, 36, false},    {18, 80, 80, 456, 4, 4, 20, 20, 4, 48, false},
    {19, 88, 88, 576, 4, 4, 22, 22, 4, 56, false},    {20, 96, 96, 696, 4, 4, 24, 24, 4, 68, false},
    {21, 104, 104, 816, 4, 4, 26, 26, 6, 56, false},  {22, 120, 120, 1050, 6, 6, 20, 20, 6, 68, false},
    {23, 132, 132, 1304, 6, 6, 22, 22, 8, 62, false}, {24, 144, 144, 1558, 6, 6, 24, 24, 10, 62, false},
};

// To find a byte's C40 value, take the first range whose first..last holds the byte, then add
// (byte − first) to firstValue within that range's set. For example, 'Z' (90) gives 14 + 25 = 39
// in the basic set, '5' gives 4 + 5 = 9, and '[' (91) gives 22 in shift set 2. Bytes above 127 are
// not in the table.
const DataMatrixCharRange DataMatrixC40Ranges[DataMatrixC40RangeCount] = {
    {0, 31, 1, 0},   // shift 1: control characters
    {32, 32, 0, 3},  // space
    {33, 47, 2, 0},  // shift 2: ! to /
    {48, 57, 0, 4},  // digits
    {58, 64, 2, 15}, // shift 2: : to @
    {65, 90, 0, 14}, // upper-case letters
    {91, 95, 2, 22}, // shift 2: [ to _
    {96, 127, 3, 0}, // shift 3: ` to DEL
};

// Text uses the same lookup as C40 but swaps the cases. Lower-case letters sit in the basic set,
// so 'a' (97) gives 14. Upper-case letters move to shift set 3, so 'A' (65) gives 1. The bytes '{'
// to DEL continue shift set 3 from 27 to 31.
const DataMatrixCharRange DataMatrixTextRanges[DataMatrixTextRangeCount] = {
    {0, 31, 1, 0},     // shift 1: control characters
    {32, 32, 0, 3},    // space
    {33, 47, 2, 0},    // shift 2: ! to /
    {48, 57, 0, 4},    // digits
    {58, 64, 2, 15},   // shift 2: : to @
    {65, 90, 3, 1},    // shift 3: upper-case letters
    {91, 95, 2, 22},   // shift 2: [ to _
    {96, 96, 3, 0},    // shift 3: `
    {97, 122, 0, 14},  // lower-case letters
    {123, 127, 3, 27}, // shift 3: { to DEL
};
