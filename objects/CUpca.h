#pragma once

#include "objects/CUEB.h"

// UPC-A: 11 data digits (groups of 1, 5 and 5) and a check digit, 115 modules with quiet zones.
class CUpca : public CUEB
{
  public:
    // Keeps the digits of `data`, completed with '0' to 11 digits; later digits (a typed check digit
    // among them) are ignored.
    explicit CUpca(const wxString& data);

    // Weight 3 on the 1st, 3rd ... 11th digit from the left.
    void ComputeCheckDigit() override;
};
