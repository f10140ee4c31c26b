#pragma once

#include "objects/CUEB.h"

// EAN-13: 12 data digits (groups of 2, 5 and 5) and a check digit, 115 modules with quiet zones. The
// first digit has no bars; it picks the sets of the next six.
class CEan13 : public CUEB
{
  public:
    // Keeps the digits of `data`, completed with '0' to 12 digits; later digits (a typed check digit
    // among them) are ignored.
    explicit CEan13(const wxString& data);

    void ComputeCheckDigit() override;
};
