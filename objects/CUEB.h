#pragma once

#include <wx/string.h>

#include "objects/CBarcode.h"
#include "objects/UpcEanPatterns.h"

// The digits '0' to '9' of a text, in order (the set the C library's iswdigit accepts on this
// platform; other scripts' digits have no bar patterns).
wxString FilterDigits(const wxString& text);

// Base of the short-lived UPC/EAN symbol objects: a drawing builds one from a barcode's data text,
// copies the add-on digits into it, asks for its module pattern and reads its check digit and digit
// groups for the human-readable text. A module string holds one character per module, '1' dark.
class CUEB : public CBarcode
{
  public:
    CUEB() = default;
    ~CUEB() override = default;

    // Writes the check digit, '0' to '9', into m_checkDigit; the base holds no digits and does nothing.
    virtual void ComputeCheckDigit() {}
    // Computes the check digit and the add-on pattern (into m_supplementPattern), then returns the main
    // pattern of UPC-A, EAN-13 and Bookland: quiet zone, guard, six left digits, centre guard, six right
    // digits (the last the check digit), guard, quiet zone: 115 modules.
    virtual wxString GetModulePattern();

    // Normalises the barcode's add-on digits in place (non-digits dropped, then padded with zeros to 2
    // or 5 digits or cut to 5) and returns the EAN-2 (20 modules) or EAN-5 (47 modules) pattern, or an
    // empty string when there are no add-on digits.
    static wxString GetSupplementPattern(CBarcode& barcode);
    // EAN-2 pattern of the barcode's two add-on digits: 20 modules.
    static wxString EncodeSupplement2(const CBarcode& barcode);
    // EAN-5 pattern of the barcode's five add-on digits: 47 modules.
    static wxString EncodeSupplement5(const CBarcode& barcode);
    // The 7-module patterns of the digits in `set`, one after another. A character other than '0' to
    // '9' is logged as an error and makes the result empty.
    static wxString ConvertToDigitPatterns(const wxString& digits, const EanPatternSet& set);

    wxString m_group1 = "0";
    wxString m_group2;
    wxString m_group3; // the five digits before the check digit
    wxString m_group4; // EAN-8 data digits; empty in the other classes
    wxString m_quietZone = "0000000000";
    wxString m_guard = "101";
    wxString m_centreGuard = "01010";
    double m_symbolModules = 0.0; // symbol width in modules, quiet zones included, add-on excluded

  protected:
    // Splits the data digits of UPC-A, EAN-13 and Bookland: group 1 the first `group1Length`, group 3
    // the last five, group 2 those between.
    void SplitGroups(const wxString& digits, size_t group1Length);
    // Check digit of groups 1 to 3 read as one number (UPC-A, EAN-13, Bookland).
    wchar_t CheckDigitOfGroups() const { return WeightedCheckDigit(m_group1 + m_group2 + m_group3); }
    // Check digit character of a digit string: weight 3 on the rightmost digit and on every second
    // digit leftwards from it, 1 on the others.
    static wchar_t WeightedCheckDigit(const wxString& digits);
    // The digits in sets A and B by a parity string of 'A' and 'B', one letter per digit.
    static wxString EncodeWithParity(const wxString& digits, const wxString& parity);
    // `digits` cut or completed with '0' at the end to exactly `count` digits.
    static wxString PadOrCut(const wxString& digits, size_t count);
};
