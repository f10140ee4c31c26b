#include "objects/CBookland.h"

CBookland::CBookland(const wxString& data)
{
    wxString digits = FilterDigits(data);
    if (!digits.StartsWith("978"))
        digits.Prepend("978");
    digits = PadOrCut(digits, 12);
    m_group1 = digits.substr(0, 3);
    m_group2 = digits.substr(3, 4);
    m_group3 = digits.substr(7, 5);
    m_symbolModules = 115;
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
    m_fullNumber = digits + m_checkDigit;
}

// Weighted as EAN-13.
void CBookland::ComputeCheckDigit()
{
    m_checkDigit = WeightedCheckDigit(m_group1 + m_group2 + m_group3);
}
