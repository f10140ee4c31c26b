#pragma once

// Bar and space patterns of the PDF417 codewords (ISO/IEC 15438).

// Codeword values 0 to 928.
constexpr int Pdf417CodewordCount = 929;

// The 17 modules of each codeword in the clusters 0, 3 and 6 (index cluster / 3), leftmost module in
// bit 16, 1 dark; every pattern starts dark and ends light.
extern const unsigned int Pdf417Patterns[3][Pdf417CodewordCount];
