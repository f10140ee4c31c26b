#pragma once

// Data Matrix ECC 200 builder (ISO/IEC 16022, with the rectangular-extension sizes).

#include <vector>

#include <wx/string.h>

class CBarcode;
struct DataMatrixSize;

// Builds the Data Matrix symbol of `data` (its UTF-8 form is `length` bytes) into the barcode's module
// matrix, size and matrix text. Reads CBarcode::m_option2 (1 to 42 a fixed size, else automatic),
// m_option3 (DATAMATRIX_SQUARE, DATAMATRIX_RECTANGULAR for the extension sizes, else any shape;
// automatic choice only), m_inputMode (INPUT_MODE_GS1) and the ReaderInitialisation bit of
// m_outputOptions. Returns SYMBOL_OK; SYMBOL_WARNING when the fixed size is too small and the symbol
// was built in the automatic size; SYMBOL_TOO_LONG; SYMBOL_INVALID_DATA for empty data;
// SYMBOL_INVALID_OPTION for GS1 with reader initialisation; 10 to 19 for GS1 data the verifier
// rejects. Every result but SYMBOL_OK leaves a message in m_errorText; an error leaves the matrix,
// size and matrix text as they were.
int EncodeDataMatrix(CBarcode& barcode, wxString data, int length);

// The size the automatic choice gives for `need` data codewords under a DataMatrixShape (m_option3),
// or null when none holds them. Skips 24 x 32, 26 x 32 and 24 x 36, which common readers do not read.
const DataMatrixSize* DataMatrixAutomaticSize(int need, int shape);

// Appends the check codewords of the size's blocks to its data codewords (`codewords` holds exactly
// size.dataCodewords of them): block k takes every blocks-th data codeword from k on, and its checks
// are interleaved the same way after the data (144 x 144 shifts its check blocks by two).
void DataMatrixAddEcc(std::vector<unsigned char>& codewords, const DataMatrixSize& size);

// The symbol of the size from all its codewords: rows x columns bytes, row 0 at the top, 1 dark.
std::vector<unsigned char> DataMatrixAssemble(const DataMatrixSize& size,
                                              const std::vector<unsigned char>& codewords);
