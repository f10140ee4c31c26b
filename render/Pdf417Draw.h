#pragma once

// Painting a PDF417 symbol from its matrix text.

class BarTarget;
class CBarcode;

// Paints CBarcode::m_matrixText from the symbol's top-left corner, turned with the barcode: each set
// bit of a hexadecimal digit one bar m_moduleWidth wide and four modules high (8 the top one of the
// digit's four), each digit one module to the right, each 'Z' the start of the next band 16 modules
// lower. Other characters paint nothing and take one module. An empty text paints nothing.
void PaintPdf417MatrixText(CBarcode& barcode, BarTarget& target);
