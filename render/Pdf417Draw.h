#pragma once

// Painting a PDF417 symbol from its matrix text.

#include <vector>

#include "render/ModuleBlocks.h"

class BarTarget;
class CBarcode;

// The dark cells of a matrix text as blocks: a column for each character of a line, four rows of cells for
// each line ('Z' ends a line; the set bits of a hexadecimal digit, 8 the top one, are its dark cells; any
// other character is four light cells), up to the zero byte or `size` characters.
std::vector<ModuleBlock> Pdf417CellBlocks(const char* matrixText, size_t size);

// Paints CBarcode::m_matrixText from the symbol's top-left corner, turned with the barcode: each dark cell
// one module (CBarcode::m_moduleWidth) wide and four modules high, so a line of the text is a band 16
// modules high. Touching dark cells are filled as one shape. An empty text paints nothing.
void PaintPdf417MatrixText(CBarcode& barcode, BarTarget& target);
