#pragma once

// Character tables of the linear symbologies, each defined in its own file after its standard.

// Code 39: the 43 data characters in check-value order, then '*'; n/w letters of the nine elements.
extern const wchar_t Code39Chars[];
extern const wchar_t* const Code39Patterns[44];

// Code 93: the 47 characters in value order (shifts ($) (%) (/) (+) as code 64, '#', '^', '&');
// six widths each; start and stop share one pattern.
extern const wchar_t Code93Chars[];
extern const wchar_t* const Code93Patterns[47];
extern const wchar_t Code93StartStop[];

// Codabar: the 20 characters and their seven n/w elements.
extern const wchar_t CodabarChars[];
extern const wchar_t* const CodabarPatterns[20];

// 2 of 5: the five N/W elements of each digit 0 to 9.
extern const wchar_t* const TwoOfFiveElements[10];

// Code 11: "0123456789-" by value, then the start/stop '*'; six widths each, the gap included.
extern const wchar_t Code11Chars[];
extern const wchar_t* const Code11Patterns[12];
