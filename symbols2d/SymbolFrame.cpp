/*
 * Holds the steps the two-dimensional builders share around a build: refusing empty data,
 * converting the data text to UTF-8 within a byte bound, and decoding that UTF-8 into code points.
 * It also stores a finished module grid in the CBarcode together with its hexadecimal text form.
 * Each failure sets CBarcode::m_errorText and returns a SymbolResult code.
 */
#include "symbols2d/SymbolFrame.h"

#include <algorithm>

#include "objects/CBarcode.h"

int RefuseEmptyData(CBarcode& barcode)
{
    barcode.m_errorText = "No data to encode: enter the text the symbol should carry";
    return SYMBOL_INVALID_DATA;
}

int SymbolDataToUtf8(CBarcode& barcode, const wxString& data, int length, std::string& utf8)
{
    // A text that does not convert (a lone surrogate) gives no buffer and counts as empty.
    const wxScopedCharBuffer converted = data.utf8_str();
    if (converted.data() != nullptr)
        utf8.assign(converted.data(), converted.length());
    else
        utf8.clear();
    // On either bound the UTF-8 buffer is emptied, so a caller that goes on after the error has no
    // shortened text to encode.
    if (length > MaxSymbolDataBytes || static_cast<int>(utf8.size()) > MaxSymbolDataBytes) {
        utf8.clear();
        barcode.m_errorText = wxString::Format("Data too long: at most %d bytes of UTF-8 text can be encoded",
                                               MaxSymbolDataBytes);
        return SYMBOL_TOO_LONG;
    }
    return SYMBOL_OK;
}

int Utf8ToCodePoints(CBarcode& barcode, const unsigned char* utf8, int* codePoints, int& length)
{
    const int byteCount = length;
    // Bytes past the end read as 0, so a sequence cut short decodes with zero low bits and is
    // never read beyond the buffer.
    auto byteAt = [&](int position) { return position < byteCount ? utf8[position] : 0; };

    int count = 0;
    for (int i = 0; i < byteCount;) {
        const int b = utf8[i];
        if (b < 0x80) {
            codePoints[count++] = b;
            i += 1;
        } else if (b < 0xC0) {
            barcode.m_errorText = "Corrupt Unicode data (B40)";
            return SYMBOL_BAD_UNICODE;
        } else if (b < 0xC2) {
            barcode.m_errorText = "Overlong encoding not supported (B41)";
            return SYMBOL_BAD_UNICODE;
        } else if (b < 0xE0) {
            // Two bytes carry 11 bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            codePoints[count++] = ((b & 0x1F) << 6) | (byteAt(i + 1) & 0x3F);
            i += 2;
        } else if (b < 0xF0) {
            // Three bytes carry 16 bits: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
            codePoints[count++] = ((b & 0x0F) << 12) | ((byteAt(i + 1) & 0x3F) << 6) | (byteAt(i + 2) & 0x3F);
            i += 3;
        } else {
            barcode.m_errorText = "Unicode sequences of more than 3 bytes not supported (B42)";
            return SYMBOL_BAD_UNICODE;
        }
    }
    // Each code point takes at least one byte, so count never exceeds the byte count that the
    // buffer was sized for.
    length = count;
    return SYMBOL_OK;
}

void StoreSymbol(CBarcode& barcode, const std::vector<unsigned char>& modules, int rows, int columns)
{
    // The stride is the unclipped width, so each row is found at its true place in modules even
    // when columns is cut to the matrix.
    const size_t stride = static_cast<size_t>(columns);
    rows = std::min(rows, ModuleMatrixRows);
    columns = std::min(columns, ModuleMatrixColumns);
    for (int r = 0; r < rows; ++r) {
        const unsigned char* source = &modules[r * stride];
        // Only dark modules are set, so the matrix must be cleared beforehand.
        for (int c = 0; c < columns; ++c)
            if (source[c] != 0)
                barcode.m_moduleMatrix[r][c] = 1;
    }
    barcode.m_rows = rows;
    barcode.m_columns = columns;
    WriteMatrixText(barcode, '\n');
}

void WriteMatrixText(CBarcode& barcode, char lineEnd)
{
    static const char HexDigits[] = "0123456789ABCDEF";
    const int rows = std::min(barcode.m_rows, ModuleMatrixRows);
    const int columns = std::min(barcode.m_columns, ModuleMatrixColumns);
    char* out = barcode.m_matrixText;
    char* const last = barcode.m_matrixText + MatrixTextSize - 1; // room for the zero byte

    // Each line packs four module rows and needs columns digits plus the line end. Writing stops
    // before it would use the place kept for the zero byte.
    for (int top = 0; top < rows; top += 4) {
        if (last - out < columns + 1)
            break;
        for (int c = 0; c < columns; ++c) {
            int digit = 0;
            for (int k = 0; k < 4; ++k) {
                // Row top + k sets bit 8 >> k, so dark, light, dark, dark gives 8 + 2 + 1 = 11,
                // digit B. Rows past m_rows in the last group stay 0.
                const int r = top + k;
                if (r < rows && barcode.m_moduleMatrix[r][c] != 0)
                    digit |= 8 >> k;
            }
            *out++ = HexDigits[digit];
        }
        *out++ = lineEnd;
    }
    *out = '\0';
}
