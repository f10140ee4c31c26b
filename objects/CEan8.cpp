/*
 * Keeps seven EAN-8 data digits in group 4, weights them for the check digit and lays them out as
 * module patterns.
 */
#include "objects/CEan8.h"

CEan8::CEan8(const wxString& data)
{
    m_group4 = PadOrCut(FilterDigits(data), 7);
    m_symbolModules = 87;
    m_supplementPattern = GetSupplementPattern(*this);
    ComputeCheckDigit();
}

void CEan8::ComputeCheckDigit()
{
    m_checkDigit = WeightedCheckDigit(m_group4);
}

wxString CEan8::GetModulePattern()
{
    // Recomputed on each call, so the pattern uses the current m_group4 even if it changed after
    // construction.
    ComputeCheckDigit();
    m_supplementPattern = GetSupplementPattern(*this);
    return m_quietZone + m_guard + ConvertToDigitPatterns(m_group4.substr(0, 4), EanPatternsA) +
           m_centreGuard + ConvertToDigitPatterns(m_group4.substr(4, 3) + m_checkDigit, EanPatternsC) +
           m_guard + m_quietZone;
}
