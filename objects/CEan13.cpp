#include "objects/CEan13.h"

CEan13::CEan13(const wxString& data)
{
    const wxString digits = PadOrCut(FilterDigits(data), 12);
    m_group1 = digits.substr(0, 2);
    m_group2 = digits.substr(2, 5);
    m_group3 = digits.substr(7, 5);
    m_symbolModules = 115;
    m_supplement.clear();
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
}

void CEan13::ComputeCheckDigit()
{
    m_checkDigit = WeightedCheckDigit(m_group1 + m_group2 + m_group3);
}
