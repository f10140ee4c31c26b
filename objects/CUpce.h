#pragma once

#include "objects/CUEB.h"

// UPC-E of number system 0: six body digits drawn in sets A and B, the parity telling the check digit
// of the UPC-A number the body stands for. 51 modules, no quiet zone.
class CUpce : public CUEB
{
  public:
    // Keeps the first six digits of `data`, completed with '0'; an empty text leaves an empty body,
    // drawn as six zeros.
    explicit CUpce(const wxString& data);

    // The check digit of the zero-suppressed UPC-A number, weighted as UPC-A.
    void ComputeCheckDigit() override;
    // Computes the check digit and the add-on pattern, then returns guard, the six body digits and the
    // end guard: 51 modules.
    wxString GetModulePattern() override;
    // The six body digits (a missing one counts as 0) in sets A and B by the parity string of the
    // body's check digit: 42 modules.
    static wxString EncodeParityDigits(const wxString& body);
    // The 11-digit UPC-A number (number system 0, no check digit) that a six-digit body stands for.
    static wxString ExpandToUpcA(const wxString& body);

    wxString m_endGuard = "010101";
    wxString m_body;
};
