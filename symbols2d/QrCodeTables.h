#pragma once

// Standard tables of the QR Code builder, indexed by version - 1 (version 1 to 40) and, where a level
// applies, by QrLevel.

constexpr int QrVersionCount = 40;

// Error-correction levels in the order of the capacity tables' columns.
enum QrLevel { QR_LEVEL_L = 0, QR_LEVEL_M = 1, QR_LEVEL_Q = 2, QR_LEVEL_H = 3 };

// All codewords of a version, data and error correction: 26 to 3706.
extern const int QrTotalCodewords[QrVersionCount];
// Data codewords of a version at a level: 9 (1-H) to 2956 (40-L).
extern const int QrDataCodewords[QrVersionCount][4];
// Error-correction blocks of a version at a level: 1 to 81.
extern const int QrBlockCount[QrVersionCount][4];
// Alignment pattern centre coordinates, ascending, 0 after the last (version 1 has none).
extern const unsigned char QrAlignmentPositions[QrVersionCount][7];
// The 15-bit format information, masked, at level indicator x 8 + mask.
extern const int QrFormatInfo[32];
// The 18-bit version information of versions 7 to 40, at version - 7.
extern const int QrVersionInfo[34];

// Unicode code point and Shift JIS code of a JIS X 0208 character.
struct QrShiftJisPair {
    unsigned short codePoint;
    unsigned short shiftJis;
};
// JIS X 0208 characters above U+00FF, sorted by code point, Shift JIS codes 0x8140 to 0xEAA4.
extern const QrShiftJisPair QrShiftJisTable[];
extern const int QrShiftJisCount;
