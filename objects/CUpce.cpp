/*
 * Turns a six-digit UPC-E body into its drawn modules: the body is expanded to an 11-digit UPC-A
 * number, whose check digit chooses the parity pattern in which the body is drawn between the
 * guards.
 */
#include "objects/CUpce.h"

CUpce::CUpce(const wxString& data)
{
    if (!data.empty()) {
        m_body = PadOrCut(FilterDigits(data), 6);
        m_supplementPattern = GetSupplementPattern(*this);
    }
    m_symbolModules = 51;
}

// The zero-suppression rules of number system 0, chosen by the last body digit.
wxString CUpce::ExpandToUpcA(const wxString& body)
{
    const wxString b = PadOrCut(body, 6);
    switch (b[5].GetValue()) {
    case '0':
    case '1':
    case '2':
        // Example: body "123452" gives "0" + "12" + "2" + "0000" + "345" = "01220000345".
        return "0" + b.substr(0, 2) + b[5] + "0000" + b.substr(2, 3);
    case '3':
        return "0" + b.substr(0, 3) + "00000" + b.substr(3, 2);
    case '4':
        return "0" + b.substr(0, 4) + "00000" + b[4];
    default:
        return "0" + b.substr(0, 5) + "0000" + b[5];
    }
}

void CUpce::ComputeCheckDigit()
{
    m_checkDigit = WeightedCheckDigit(ExpandToUpcA(m_body));
}

wxString CUpce::EncodeParityDigits(const wxString& body)
{
    const wxString upcA = ExpandToUpcA(body);
    // WeightedCheckDigit returns a character, so subtracting '0' gives the index 0 to 9 into
    // UpcEParity.
    const int check = WeightedCheckDigit(upcA) - '0';
    return EncodeWithParity(PadOrCut(body, 6), UpcEParity[check]);
}

wxString CUpce::GetModulePattern()
{
    // The check digit and the add-on pattern are recomputed on every call, so a changed m_body is
    // always drawn with matching parity.
    ComputeCheckDigit();
    m_supplementPattern = GetSupplementPattern(*this);
    return m_guard + EncodeParityDigits(m_body) + m_endGuard;
}
