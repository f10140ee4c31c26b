#pragma once

// Shared by the linear builder tests: draw a builder's pattern and read it back with zxing-cpp.

#include <string>
#include <vector>
#include <wx/string.h>

#include "objects/linear/Code128.h"
#include "support/Scan.h"

inline ZXing::DecodeHints HintsFor(ZXing::BarcodeFormat format)
{
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    return hints;
}

// Reads a width-digit pattern.
inline ScanResult ScanWidths(const wxString& pattern, const ZXing::DecodeHints& hints)
{
    return Decode(RasteriseLinear(ElementsFromWidthDigits(pattern.ToStdWstring())), hints);
}

// Reads an N/W letter pattern with wide elements of `ratio` modules.
inline ScanResult ScanNW(const wxString& pattern, const ZXing::DecodeHints& hints, int ratio = 3)
{
    return Decode(RasteriseLinear(ElementsFromNW(pattern.ToStdWstring(), ratio)), hints);
}

// The UTF-8 text a reader returns for the characters of text.
inline std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Code 128 symbol values read back from a width-digit pattern by the pattern table (start, data,
// check, stop); -1 for a run that matches no value.
inline std::vector<int> Code128Values(const wxString& pattern)
{
    const auto& table = Code128PatternTable();
    std::vector<int> values;
    for (size_t i = 0; i < pattern.length(); i += 6) {
        const wxString part = pattern.Mid(i, pattern.length() - i == 8 ? 8 : 6);
        int value = -1;
        for (int v = 0; v < 107; ++v)
            if (part == table[v])
                value = v;
        values.push_back(value);
        if (part.length() == 8)
            break;
    }
    return values;
}
