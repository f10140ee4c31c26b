#pragma once

#include <wx/string.h>

class CBarcode;

// Builds the QR Code (model 2, versions 1 to 40) of `data` into the barcode's module matrix
// (21 to 177 modules square). Reads CBarcode::m_option1 (2 level M, 3 Q, 4 H, else L; raised as far
// as the chosen version holds the data), CBarcode::m_option2 (version 1 to 40 when larger than the
// smallest that fits; else automatic) and CBarcode::m_inputMode. `length` is the UTF-8 byte count of
// the data. Returns 0, or 5 data too long, 6 a character without a Shift JIS code, 13 undecodable
// UTF-8, 10 to 19 GS1 data rejected; every failure leaves its message in CBarcode::m_errorText and
// the matrix, size and matrix text untouched.
int EncodeQrCode(CBarcode& barcode, wxString data, int length);
