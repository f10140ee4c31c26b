#pragma once

// Aztec Code builder (ISO/IEC 24778), compact and full-range symbols.

#include <string>
#include <vector>

#include <wx/string.h>

class CBarcode;

// Builds the Aztec Code symbol of `data` (its UTF-8 form is `length` bytes) into the barcode's module
// matrix (15 to 151 modules square), size and matrix text. Reads CBarcode::m_option1 (level 1 to 19,
// else 5 with a warning), m_option2 (0 automatic, 1 to 4 compact and 5 to 36 full-range sizes),
// m_inputMode (INPUT_MODE_GS1), the ReaderInitialisation bit of m_outputOptions, m_eci (0 none, else
// 1 to 999999) and structured append (m_structAppCount 0 off, or 2 to 26 with m_structAppIndex and
// m_structAppId). Returns SYMBOL_OK; SYMBOL_WARNING after replacing the level; SYMBOL_TOO_LONG;
// SYMBOL_INVALID_DATA for empty data; SYMBOL_INVALID_OPTION. Every result but SYMBOL_OK leaves a
// message in m_errorText; an error leaves the matrix, size and matrix text as they were.
int AztecEncode(CBarcode& barcode, wxString data, int length);

// Cuts the stream into codewords of w bits (6 to 12) with the standard's bit stuffing: a codeword whose
// first w - 1 bits are all equal gets the opposite bit last. The last codeword is padded with 1 bits,
// its last bit 0 when it would be all 1. Returns the codeword values.
std::vector<int> AztecStuffAndPad(const std::string& stream, int w);
