#pragma once

// PDF417 builder (ISO/IEC 15438): compaction, error correction over GF(929), row indicators and the
// rows of codeword patterns.

#include <vector>

#include <wx/string.h>

class CBarcode;

// Compaction modes of a block, named by the codeword that latches to each.
enum Pdf417Mode { PDF417_TEXT = 900, PDF417_BYTE = 901, PDF417_NUMERIC = 902 };

// Pdf417SecurityLevel (CBarcode::m_option1): -1 automatic, 0 to 8 fixed.
constexpr int Pdf417AutomaticLevel = -1;
constexpr int Pdf417MaxLevel = 8;
// Data columns (CBarcode::m_option2): 0 automatic, 1 to 30 fixed.
constexpr int Pdf417MaxColumns = 30;
constexpr int Pdf417MinRows = 3;
constexpr int Pdf417MaxRows = 90;
// Codewords of a whole symbol: length descriptor, data, padding and error correction.
constexpr int Pdf417MaxCodewords = 928;

// What BuildSymbol returns.
enum Pdf417BuildResult {
    PDF417_BUILT = 0,
    PDF417_TOO_MANY_CODEWORDS = 2,       // length descriptor, data and checks exceed 928 codewords
    PDF417_FIXED_COLUMNS_DO_NOT_FIT = 4, // the fixed columns need over 90 rows or 928 codewords with padding
};

// One run of the data compacted in one mode.
struct Pdf417Block {
    int length; // bytes
    int mode;   // Pdf417Mode
};

// The working record of one build; make a fresh one for each.
class Pdf417Context
{
  public:
    // Builds the PDF417 symbol of `data` (its UTF-8 form is `length` bytes) into the barcode. Reads
    // m_option1 (security level), m_option2 (data columns) and the ReaderInitialisation bit of
    // m_outputOptions; an automatic level or column count is chosen for these data and kept in
    // m_chosenLevel and m_chosenDataColumns, never written into the options. Returns SYMBOL_OK;
    // SYMBOL_WARNING when an option was out of range and replaced by automatic; SYMBOL_TOO_LONG when the
    // data do not fit; SYMBOL_INVALID_DATA for empty data. Every result but SYMBOL_OK leaves a message in
    // m_errorText; an error leaves the matrix, the matrix text and the size as they were.
    int Encode(CBarcode& barcode, const wxString& data, int length);

    // The core of Encode over `count` bytes: returns a Pdf417BuildResult; only PDF417_BUILT writes the
    // symbol (module matrix with seven modules a byte, m_rows 3 to 90, m_columns 17 x (columns + 4) + 1,
    // the matrix text ending every line with 'Z', and the level and data columns used). A fixed column
    // count that would need more than 90 rows is tried one column wider.
    int BuildSymbol(CBarcode& barcode, const unsigned char* bytes, int count);

    // The data codewords of `count` bytes (reader initialisation 921 first when asked for), leaving the
    // smoothed blocks in m_blocks.
    std::vector<int> Compact(const unsigned char* bytes, int count, bool readerInitialisation);

    std::vector<Pdf417Block> m_blocks;
};

// Splits the bytes into maximal runs of digits, text characters (tab, line feed, carriage return and
// 32 to 126) and other bytes, one block each; no bytes give one empty byte block.
void Pdf417SplitBlocks(Pdf417Context& context, const unsigned char* bytes, int count);
// Turns numeric blocks too short to gain from numeric compaction into their neighbours' mode.
void Pdf417Smooth(Pdf417Context& context);
// Turns short text blocks between byte blocks into byte blocks.
void Pdf417SmoothText(Pdf417Context& context);
// Merges every run of adjacent blocks of one mode into one block.
void Pdf417Regroup(Pdf417Context& context);

// Each appends the codewords of the block bytes[first, first + length) to `codewords`, starting with
// the mode's latch. Text blocks hold text characters and digits only, numeric blocks digits only.
void Pdf417TextProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length);
// A single byte takes the byte shift 913 instead of a latch when the reader is in text compaction (at
// the start of the symbol or after a text block): readers take the shift in no other mode.
void Pdf417ByteProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length,
                       bool inTextCompaction);
void Pdf417NumericProcess(std::vector<int>& codewords, const unsigned char* bytes, int first, int length);

// The 2^(level + 1) error-correction codewords of `data` (length descriptor first), in symbol order.
std::vector<int> Pdf417ErrorCorrection(const std::vector<int>& data, int level);
