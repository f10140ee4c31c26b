#pragma once

// The full-ASCII tables of Code 39 (ISO/IEC 16388) and Code 93 share their ranges: a character 0 to
// 127 outside the symbology's own set is one of four shift characters followed by a capital letter.

enum class AsciiShift { Dollar, Percent, Slash, Plus };

struct ShiftedChar {
    AsciiShift shift;
    wchar_t letter; // 'A' to 'Z'
};

// For c in 0 to 127 that is not a digit, capital letter, space, '-' or '.'.
ShiftedChar FullAsciiShift(wchar_t c);
