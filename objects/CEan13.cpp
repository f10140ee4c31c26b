/*
 * Reads up to 12 data digits into the shared groups and derives the EAN-13 check digit from them.
 */
#include "objects/CEan13.h"

CEan13::CEan13(const wxString& data)
{
    SplitGroups(PadOrCut(FilterDigits(data), 12), 2);
    m_symbolModules = 115;
    m_supplement.clear();
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
}

void CEan13::ComputeCheckDigit()
{
    m_checkDigit = CheckDigitOfGroups();
}
