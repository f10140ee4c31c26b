#pragma once

// The Aztec Code bit stream of a text: the mode of each character, latches and shifts, binary runs,
// and the FNC1 and ECI headers.

#include <string>

// The most bits a stream may hold, and the most bytes one binary run may carry (a run's length is
// written in at most 5 + 11 bits: 2047 + 31).
constexpr int AztecMaxStreamBits = 17940;
constexpr int AztecMaxBinaryRun = 2078;

// Appends the bit stream of bytes[0 .. count) to `stream` ('0' and '1' characters, whose size is the
// first bit position), starting in the Upper mode. With `gs1` the stream starts with FNC1, a '(' that
// opens a later element string writes FNC1 and ')' writes nothing; an `eci` above 0 (at most 999999)
// starts the stream with that ECI. Returns 0, or 5 when the stream would pass AztecMaxStreamBits or
// a binary run AztecMaxBinaryRun bytes (the stream then holds a partial text).
int AztecProcessText(const unsigned char* bytes, int count, std::string& stream, bool gs1, int eci);

// Appends the low `count` bits of the value to `bits`, most significant first, as '0' and '1'.
void AztecAppendBits(std::string& bits, int value, int count);
