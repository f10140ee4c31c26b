#include "objects/CUpca.h"

CUpca::CUpca(const wxString& data)
{
    SplitGroups(PadOrCut(FilterDigits(data), 11), 1);
    m_symbolModules = 115;
    m_supplement.clear();
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
}

// With 11 digits the leftmost digit has weight 3, as does the rightmost.
void CUpca::ComputeCheckDigit()
{
    m_checkDigit = CheckDigitOfGroups();
}
