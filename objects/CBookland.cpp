/*
 * Turns typed ISBN digits into an EAN-13 number under the 978 prefix and computes its check digit.
 */
#include "objects/CBookland.h"

CBookland::CBookland(const wxString& data)
{
    wxString digits = FilterDigits(data);
    if (!digits.StartsWith("978"))
        digits.Prepend("978");
    digits = PadOrCut(digits, 12);
    SplitGroups(digits, 3);
    m_symbolModules = 115;
    m_supplementPattern = GetSupplementPattern(*this);
    // Must run before m_fullNumber is built, because that line appends the digit.
    ComputeCheckDigit();
    m_fullNumber = digits + m_checkDigit;
}

// Weighted as EAN-13.
void CBookland::ComputeCheckDigit()
{
    m_checkDigit = CheckDigitOfGroups();
}
