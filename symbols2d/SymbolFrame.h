#pragma once

// What the two-dimensional builders share: input modes, result codes, the UTF-8 form of the data
// with its bound, the UTF-8 decoder and the store of a finished symbol into the barcode.

#include <string>
#include <vector>

#include <wx/string.h>

class CBarcode;

// CBarcode::m_inputMode: how a builder reads the data text.
enum InputMode { INPUT_MODE_BYTES = 0, INPUT_MODE_UNICODE = 1, INPUT_MODE_GS1 = 2 };

// Results of a build. Every result other than SYMBOL_OK leaves a message in CBarcode::m_errorText;
// GS1 data rejected by the verifier returns the verifier's code (10 to 19).
enum SymbolResult {
    SYMBOL_OK = 0,
    SYMBOL_WARNING = 2,        // an option was replaced by its default; the symbol was built
    SYMBOL_TOO_LONG = 5,       // the data does not fit the symbol or the chosen options
    SYMBOL_INVALID_DATA = 6,   // a character the symbology cannot take
    SYMBOL_INVALID_OPTION = 8, // an option or a combination of options not allowed
    SYMBOL_BAD_UNICODE = 13,   // UTF-8 that Utf8ToCodePoints cannot decode
};

// CBarcode::m_outputOptions bit that makes a reader initialisation symbol.
constexpr int ReaderInitialisation = 0x10;

// The most UTF-8 bytes of data a build takes.
constexpr int MaxSymbolDataBytes = 4195;

// Converts the data text to UTF-8 (a text that does not convert counts as empty) into `utf8`.
// Returns SYMBOL_OK, or SYMBOL_TOO_LONG with a message when the text is longer than
// MaxSymbolDataBytes: a symbol never carries a silently shortened text. `length` is the byte count
// the caller measured; the bound applies to it as well as to the converted text.
int SymbolDataToUtf8(CBarcode& barcode, const wxString& data, int length, std::string& utf8);

// Refuses empty data: SYMBOL_INVALID_DATA with a message that says what to do.
int RefuseEmptyData(CBarcode& barcode);

// Decodes `length` bytes of UTF-8 (sequences of one to three bytes) into codePoints, which must have
// room for `length` values, and sets `length` to the number of code points. Returns SYMBOL_OK, or
// SYMBOL_BAD_UNICODE with a message for a stray continuation byte, an overlong lead byte or a
// sequence of four bytes or more. Missing bytes of a sequence cut short by the end read as 0.
int Utf8ToCodePoints(CBarcode& barcode, const unsigned char* utf8, int* codePoints, int& length);

// Stores a finished symbol: modules holds rows x columns bytes, row by row, non-zero for dark
// (rows 1 to 178, columns 1 to 177). Sets the dark bytes of the module matrix (the caller cleared
// it), CBarcode::m_rows, CBarcode::m_columns and the matrix text ending every line with a line feed.
void StoreSymbol(CBarcode& barcode, const std::vector<unsigned char>& modules, int rows, int columns);

// Writes CBarcode::m_matrixText from the module matrix: a line of hexadecimal digits per four module
// rows, one digit per column (8 for the top row of the four ... 1 for the bottom one), each line
// ended by `lineEnd`, then a zero byte. Rows below m_rows count as light.
void WriteMatrixText(CBarcode& barcode, char lineEnd);
