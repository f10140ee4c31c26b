#pragma once

// Data Matrix encodation: data bytes to data codewords (ASCII, C40, Text, X12, EDIFACT and Base 256,
// chosen by look-ahead), and the end of the data for a given number of free codewords.

#include <string>
#include <vector>

// Encodation modes; the numbers are the ones the look-ahead works with.
enum DataMatrixMode {
    DM_ASCII = 1,
    DM_C40 = 2,
    DM_TEXT = 3,
    DM_X12 = 4,
    DM_EDIFACT = 5,
    DM_BASE256 = 6,
};

// FNC1: first codeword of GS1 data, and the separator between its elements in ASCII.
constexpr unsigned char DataMatrixFnc1 = 232;

// Data codewords of the largest symbol (144 x 144).
constexpr int DataMatrixMaxCodewords = 1558;

// The codewords of the data and the state the encodation ended in.
struct DataMatrixEncoding {
    std::vector<unsigned char> codewords; // written so far, Base 256 segments randomised
    int mode = DM_ASCII;                  // mode at the end of the data
    int values[8] = {};                   // C40, Text, X12 or EDIFACT values not yet packed
    int valueCount = 0;                   // 0 to 2 (C40, Text, X12), 0 to 3 (EDIFACT)
    // The fewest data codewords a symbol must have: an EDIFACT unlatch group shorter than three
    // codewords is read only when three codewords are left at its start.
    int minimumCapacity = 0;
};

// Encodes the data bytes (after any FNC1, reader initialisation or Macro codeword already in
// `encoding`). GS1 makes "(" an FNC1. False when more than DataMatrixMaxCodewords are needed.
bool DataMatrixEncodeData(const std::string& data, bool gs1, DataMatrixEncoding& encoding);

// The mode the data from `position` on (0 <= position < data.size()) is best encoded in, starting
// from `mode`, by the look-ahead test of ISO/IEC 16022 Annex P.
int DataMatrixLookAhead(const std::string& data, int position, int mode, bool gs1);

// The fewest codewords the end of the data needs (unlatch, pending values), 0 to 3.
int DataMatrixFinishCost(const DataMatrixEncoding& encoding, const std::string& data);

// Ends the data so that a reader returns to ASCII before the pad codewords, using at most
// `codewordsLeft` codewords, which must be at least DataMatrixFinishCost.
void DataMatrixFinishEncoding(DataMatrixEncoding& encoding, const std::string& data, int codewordsLeft);
