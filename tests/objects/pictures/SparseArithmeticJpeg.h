#pragma once

// Arithmetic-coded JPEGs whose every block is alike and nearly empty: made from their coefficients, so
// that each scan's data is a bit a block or less while the decoder decides each coefficient of its band.

#include <vector>

// A grey arithmetic-coded JPEG of side x side pixels (side a multiple of 8) whose every block has its
// last coefficient alone set, to 2^refinements: in one sequential scan when refinements is 0; else
// progressive, the DC coefficients, then the AC band sent at its top bit and refined bit by bit in
// `refinements` scans over the whole band.
std::vector<unsigned char> LastCoefficientArithmeticJpeg(int side, int refinements);
