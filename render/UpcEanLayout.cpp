#include "render/UpcEanLayout.h"

#include <memory>

#include "objects/CBarcode.h"
#include "objects/CBookland.h"
#include "objects/CEan13.h"
#include "objects/CEan8.h"
#include "objects/CUpca.h"
#include "objects/CUpce.h"
#include "render/BarTarget.h"

namespace
{
// Light modules between the main symbol's last bar and the add-on: ISO/IEC 15420 allows 7 to 12, and
// readers pair the two reliably in the middle of that range.
constexpr int AddOnGap = 9;

wxString NormalisedDigits(const wxString& data, size_t minimum)
{
    wxString digits = FilterDigits(data);
    while (digits.length() < minimum)
        digits += '0';
    return digits;
}

// Asks the symbol for its patterns; this fixes its check digit and normalises its copy of the add-on.
void TakePatterns(CUEB& symbolObject, const CBarcode& barcode, UpcEanSymbol& symbol)
{
    symbolObject.m_supplement = barcode.m_supplement;
    symbol.modules = symbolObject.GetModulePattern();
    symbol.addOn = symbolObject.m_supplementPattern;
    symbol.symbolModules = symbolObject.m_symbolModules;
}
} // namespace

UpcEanSymbol BuildUpcEanSymbol(CBarcode& barcode)
{
    // The symbol is built from the normalised digits; the data keeps what the user typed, for the
    // symbologies that take other characters.
    const wxString digits =
        NormalisedDigits(barcode.m_data, barcode.m_symbology == SYMBOLOGY_EAN13 ? 13 : 11);
    UpcEanSymbol s;
    switch (barcode.m_symbology) {
    case SYMBOLOGY_UPCA: {
        auto upca = std::make_unique<CUpca>(digits);
        TakePatterns(*upca, barcode, s);
        s.digits = {{upca->m_group1, 5, 1},
                    {upca->m_group2, 22, 29},
                    {upca->m_group3, 62, 29},
                    {wxString(upca->m_checkDigit), 107, 1}};
        s.shortRanges = {{20, 54}, {60, 94}};
        s.addOnTextX = 0;
        s.addOnSpreadShare = 0.85;
        break;
    }
    case SYMBOLOGY_UPCE: {
        auto upce = std::make_unique<CUpce>(digits);
        TakePatterns(*upce, barcode, s);
        s.digits = {{wxT("0"), -3, 1}, {upce->m_body, 8, 36}, {wxString(upce->m_checkDigit), 52, 1}};
        s.shortRanges = {{3, 44}};
        s.addOnTextX = 2;
        s.addOnSpreadShare = 0.85;
        break;
    }
    case SYMBOLOGY_EAN8: {
        auto ean8 = std::make_unique<CEan8>(digits);
        TakePatterns(*ean8, barcode, s);
        s.digits = {{ean8->m_group4.Left(4), 15, 22}, {ean8->m_group4.Mid(4) + ean8->m_checkDigit, 47, 22}};
        s.shortRanges = {{13, 40}, {46, 73}};
        s.addOnTextX = 3;
        s.addOnSpreadShare = 0.8;
        break;
    }
    case SYMBOLOGY_BOOKLAND: {
        auto bookland = std::make_unique<CBookland>(digits);
        TakePatterns(*bookland, barcode, s);
        const wxString& n = bookland->m_fullNumber;
        s.digits = {{n.Left(1), 1, 1}, {n.Mid(1, 6), 19, 31}, {n.Mid(7, 6), 62, 33}};
        s.shortRanges = {{13, 54}, {60, 101}};
        s.addOnTextX = 6;
        s.addOnSpreadShare = 0.8;
        break;
    }
    default: {
        auto ean13 = std::make_unique<CEan13>(digits);
        TakePatterns(*ean13, barcode, s);
        const wxString& g1 = ean13->m_group1;
        s.digits = {{g1.Left(1), 5, 1},
                    {g1.Mid(1) + ean13->m_group2, 20, 34},
                    {ean13->m_group3 + ean13->m_checkDigit, 62, 34}};
        s.shortRanges = {{13, 54}, {60, 101}};
        s.addOnTextX = 5;
        s.addOnSpreadShare = 0.85;
        break;
    }
    }
    return s;
}

double UpcEanModuleWidth(const CBarcode& barcode, const UpcEanSymbol& symbol)
{
    const double addOn = symbol.addOn.empty() ? 0.0 : 12.0 + symbol.addOn.length();
    return barcode.m_width / (symbol.symbolModules + addOn);
}

void PaintUpcEan(const CBarcode& barcode, BarTarget& target, const UpcEanSymbol& symbol, double m, double h)
{
    const double X = barcode.m_origin.x, Y = barcode.m_origin.y, H = barcode.m_height;
    const double longBars = H - h / 2, shortBars = H - h;
    target.BeginTurned();
    // One bar per dark module, all filled as one shape: the modules of a wide bar show no seam.
    std::vector<BarRect> bars;
    for (size_t i = 0; i < symbol.modules.length(); ++i) {
        if (symbol.modules[i] != '1')
            continue;
        bool inData = false;
        for (const auto& range : symbol.shortRanges)
            inData = inData || (static_cast<int>(i) >= range.first && static_cast<int>(i) <= range.second);
        bars.push_back(BarRect{X + i * m, Y, m, inData ? shortBars : longBars});
    }
    // The add-on stands AddOnGap light modules after the main symbol's last bar; the rest of the
    // 12-module gap share stays light to the right of the add-on, as its quiet zone.
    const double addOnLeft = X + (symbol.modules.find_last_of('1') + 1 + AddOnGap) * m;
    for (size_t i = 0; i < symbol.addOn.length(); ++i)
        if (symbol.addOn[i] == '1')
            bars.push_back(BarRect{addOnLeft + i * m, Y + 2 * h, m, H - 3 * h});
    target.Bars(bars);
    for (const UpcEanText& digit : symbol.digits)
        target.Text(digit.text, X + digit.x * m, Y + H - h, digit.spread * m, false);
    if (symbol.addOn.empty())
        return;
    target.Text(barcode.m_supplement, addOnLeft + (1 + symbol.addOnTextX) * m, Y,
                symbol.addOnSpreadShare * symbol.addOn.length() * m, false);
}
