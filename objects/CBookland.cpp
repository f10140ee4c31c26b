#include "objects/CBookland.h"

CBookland::CBookland(const wxString& data)
{
    wxString digits = FilterDigits(data);
    // Both book prefixes stand as typed; anything else is an ISBN-10 number that takes 978.
    if (!digits.StartsWith("978") && !digits.StartsWith("979"))
        digits.Prepend("978");
    digits = PadOrCut(digits, 12);
    SplitGroups(digits, 3);
    m_symbolModules = 115;
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
    m_fullNumber = digits + m_checkDigit;
}

// Weighted as EAN-13.
void CBookland::ComputeCheckDigit()
{
    m_checkDigit = CheckDigitOfGroups();
}
