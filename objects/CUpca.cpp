#include "objects/CUpca.h"

CUpca::CUpca(const wxString& data)
{
    const wxString digits = PadOrCut(FilterDigits(data), 11);
    m_group1 = digits.substr(0, 1);
    m_group2 = digits.substr(1, 5);
    m_group3 = digits.substr(6, 5);
    m_symbolModules = 115;
    m_supplement.clear();
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
}

// With 11 digits the leftmost digit has weight 3, as does the rightmost.
void CUpca::ComputeCheckDigit()
{
    m_checkDigit = WeightedCheckDigit(m_group1 + m_group2 + m_group3);
}
