#pragma once

#include <vector>

// Fills `array` (rows x columns ints, row 0 at the top, cleared by the caller) with the module
// placement of ISO/IEC 16022 Annex F for a data area of rows x columns modules (6 to 132 each):
// codeword k (1-based) bit b (7 the most significant) at a module gives k x 8 + b; the fixed dark
// modules of the bottom-right corner give 1; modules left empty stay 0.
void DataMatrixPlacement(std::vector<int>& array, int rows, int columns);
