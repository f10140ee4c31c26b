#pragma once

#include "objects/CUEB.h"

// EAN-8: 7 data digits (group 4) and a check digit, 87 modules with quiet zones.
class CEan8 : public CUEB
{
  public:
    // Keeps the digits of `data`, completed with '0' to 7 digits; later digits are ignored.
    explicit CEan8(const wxString& data);

    void ComputeCheckDigit() override;
    // Computes the check digit and the add-on pattern, then returns quiet zone, guard, four digits in
    // set A, centre guard, three digits and the check digit in set C, guard, quiet zone: 87 modules.
    wxString GetModulePattern() override;
};
