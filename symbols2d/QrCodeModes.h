#pragma once

// The data side of the QR Code builder: mode letters per code value, their merging, bit lengths and
// the data bit stream.

#include <string>
#include <vector>

// Code values of one build and their mode letters: N numeric, A alphanumeric, B byte, K Kanji.
struct QrSegments {
    std::vector<int> values; // 0 .. 255, or a Shift JIS code 0x8140 .. 0xEAA4
    std::string modes;       // one letter per value
    bool gs1 = false;        // FNC1 in the first position; "(" in values stands for FNC1
};

// Returns a for versions 1 to 9, b for 10 to 26, c for 27 to 40.
int QrTribus(int version, int a, int b, int c);

// Sets one mode letter per code value, short numeric runs folded into alphanumeric and short
// alphanumeric runs into byte.
void QrDefineModes(QrSegments& segments);

// Number of equal letters from `position` on (at least 1 when position is inside the text).
int QrModeRunLength(const std::string& modes, int position);

// Bit length with the widest character counts of any version: never less than the stream of the
// letters as they stand in any version.
int QrEstimateLength(const QrSegments& segments);

// Merges short runs into their neighbours with the thresholds of the version's class; changes the
// letters in place, never the number of letters.
void QrOptimiseModes(QrSegments& segments, int version);

// Exact bit length of the stream of the letters as they stand, without terminator, in `version`.
int QrStreamLength(const QrSegments& segments, int version);

// Merges the letters for `version` (QrOptimiseModes), then returns QrStreamLength.
int QrBinaryLength(QrSegments& segments, int version);

// Writes the stream into dataCodewords codewords: segments, terminator, padding to a whole codeword,
// pad codewords 236 and 17. The caller has checked that QrStreamLength fits 8 x dataCodewords bits.
std::vector<unsigned char> QrBuildBitStream(const QrSegments& segments, int version, int dataCodewords);
