#pragma once

#include <array>

// Ten 7-module strings, '1' dark and '0' light, indexed by the digit 0 to 9.
using EanPatternSet = std::array<const wchar_t*, 10>;

// Left half, odd parity (number set A).
extern const EanPatternSet EanPatternsA;
// Left half, even parity (number set B).
extern const EanPatternSet EanPatternsB;
// Right half (number set C).
extern const EanPatternSet EanPatternsC;

// Parity strings: one letter per digit, 'A' for set A and 'B' for set B.
// EAN-13: the sets of the six left digits, chosen by the first digit, which has no bars of its own.
extern const std::array<const wchar_t*, 10> Ean13FirstDigitParity;
// UPC-E, number system 0: the sets of the six body digits, chosen by the check digit.
extern const std::array<const wchar_t*, 10> UpcEParity;
// EAN-2 add-on: the sets of its two digits, chosen by the add-on's value mod 4.
extern const std::array<const wchar_t*, 4> Ean2Parity;
// EAN-5 add-on: the sets of its five digits, chosen by its checksum.
extern const std::array<const wchar_t*, 10> Ean5Parity;
