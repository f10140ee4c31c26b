#pragma once

// Shared by the linear builder tests: draw a builder's pattern and read it back with zxing-cpp.

#include <string>
#include <wx/string.h>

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
