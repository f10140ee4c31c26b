/*
 * Builds UPC/EAN module strings, one character per module. GetModulePattern first has the subclass
 * compute its check digit and normalises and encodes the add-on digits. It then joins the guards
 * and the left digits, encoded by the first digit's parity or all in set A, with the right digits
 * in set C. The add-ons are EAN-2 or EAN-5, chosen by how many digits are left after filtering.
 * Helpers compute weighted check digits, pad or cut digit strings and split the data digits into
 * groups.
 */
#include "objects/CUEB.h"

#include <cwchar>
#include <wx/log.h>

wxString FilterDigits(const wxString& text)
{
    wxString digits;
    for (wxUniChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

wxString CUEB::GetModulePattern()
{
    ComputeCheckDigit();
    m_supplementPattern = GetSupplementPattern(*this);
    // UPC-A has six left digits, all in set A. EAN-13 and Bookland have seven: the first has no bars
    // and picks the sets of the other six.
    const wxString left = m_group1 + m_group2;
    wxString leftModules;
    // The first of seven left digits indexes Ean13FirstDigitParity, which encodes the next six.
    // The digit check keeps the index in 0 to 9.
    if (left.length() > 6 && left[0] >= '0' && left[0] <= '9')
        leftModules = EncodeWithParity(left.substr(1, 6), Ean13FirstDigitParity[left[0].GetValue() - '0']);
    else
        leftModules = ConvertToDigitPatterns(left, EanPatternsA);
    wxString right = m_group3;
    // A zero check digit adds nothing.
    if (m_checkDigit)
        right += m_checkDigit;
    return m_quietZone + m_guard + leftModules + m_centreGuard + ConvertToDigitPatterns(right, EanPatternsC) +
           m_guard + m_quietZone;
}

wxString CUEB::GetSupplementPattern(CBarcode& barcode)
{
    // Only digits have add-on patterns: anything else is dropped before padding, so the add-on
    // always has all of its modules.
    wxString& digits = barcode.m_supplement;
    // The barcode's own add-on text is rewritten, so it keeps the normalised digits.
    digits = FilterDigits(digits);
    // One or two digits make EAN-2, and three or more make EAN-5: "123" becomes "12300", and
    // "1234567" becomes "12345".
    switch (digits.length()) {
    case 0:
        return wxString();
    case 1:
    case 2:
        digits = PadOrCut(digits, 2);
        return EncodeSupplement2(barcode);
    default:
        digits = PadOrCut(digits, 5);
        return EncodeSupplement5(barcode);
    }
}

wxString CUEB::EncodeSupplement2(const CBarcode& barcode)
{
    const long value = std::wcstol(barcode.m_supplement.wc_str(), nullptr, 10);
    // The value modulo 4 picks the parity, so "37" gives 1. The value is never negative, so the
    // fallback 3 is not reached.
    const long remainder = value % 4;
    const wchar_t* parity = Ean2Parity[remainder >= 0 ? remainder : 3];
    const wxString& digits = barcode.m_supplement;
    // The start pattern comes first, then the first digit, the separator and the second digit;
    // parity + 1 moves to the second letter.
    return "1011" + EncodeWithParity(digits.substr(0, 1), parity) + "01" +
           EncodeWithParity(digits.substr(1, 1), parity + 1);
}

wxString CUEB::EncodeSupplement5(const CBarcode& barcode)
{
    const wxString& digits = barcode.m_supplement;
    int d[5] = {};
    for (size_t i = 0; i < 5 && i < digits.length(); ++i)
        if (digits[i] >= '0' && digits[i] <= '9')
            d[i] = digits[i].GetValue() - '0';
    // Weights 3 and 9 alternate from the first digit: "12345" gives 3 x 9 + 9 x 6 = 81, so the
    // checksum is 1.
    const int checksum = (3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3])) % 10;
    wxString pattern = "1011";
    for (size_t i = 0; i < 5; ++i) {
        if (i > 0)
            pattern += "01";
        // Offsetting by i gives digit i its own parity letter.
        pattern += EncodeWithParity(digits.substr(i, 1), Ean5Parity[checksum] + i);
    }
    return pattern;
}

wxString CUEB::ConvertToDigitPatterns(const wxString& digits, const EanPatternSet& set)
{
    wxString modules;
    for (wxUniChar c : digits) {
        // One non-digit empties the whole result, not just its own pattern.
        if (c < '0' || c > '9') {
            wxLogError("Invalid character '%c' in supplement", c);
            return wxString();
        }
        modules += set[c.GetValue() - '0'];
    }
    return modules;
}

wchar_t CUEB::WeightedCheckDigit(const wxString& digits)
{
    int sum = 0;
    int weight = 3;
    // Weights go 3, 1, 3 from the rightmost digit: "123" sums to 9 + 2 + 3 = 14, so the check
    // digit is '6'.
    for (size_t i = digits.length(); i-- > 0;) {
        if (digits[i] >= '0' && digits[i] <= '9')
            sum += weight * (digits[i].GetValue() - '0');
        weight = 4 - weight;
    }
    // The outer modulo turns a sum that is a multiple of 10 into '0'.
    return static_cast<wchar_t>('0' + (10 - sum % 10) % 10);
}

wxString CUEB::EncodeWithParity(const wxString& digits, const wxString& parity)
{
    wxString modules;
    // Digits beyond the parity string's length are dropped.
    for (size_t i = 0; i < digits.length() && i < parity.length(); ++i)
        modules +=
            ConvertToDigitPatterns(digits.substr(i, 1), parity[i] == 'B' ? EanPatternsB : EanPatternsA);
    return modules;
}

wxString CUEB::PadOrCut(const wxString& digits, size_t count)
{
    wxString result = digits.substr(0, count);
    // The cut above keeps the length at most count, so the padding count never underflows; "7"
    // padded to 2 becomes "70".
    result.Pad(count - result.length(), '0');
    return result;
}

void CUEB::SplitGroups(const wxString& digits, size_t group1Length)
{
    m_group1 = digits.substr(0, group1Length);
    // The digits must number at least group1Length + 5. Twelve digits with a group 1 of one give
    // groups of 1, 6 and 5 digits.
    m_group2 = digits.substr(group1Length, digits.length() - group1Length - 5);
    m_group3 = digits.substr(digits.length() - 5);
}
