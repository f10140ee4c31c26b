#pragma once

#include "objects/CUEB.h"

// Bookland: an ISBN drawn as an EAN-13 of the prefix 978 (groups "978", 4 and 5 digits) and its own
// check digit; the ISBN's check character is never drawn.
class CBookland : public CUEB
{
  public:
    // Keeps the digits of `data`, puts 978 in front when they do not begin with it, completes them with
    // '0' to 12 digits and ignores later ones: an ISBN-10 (its X included), its nine digits or the
    // ISBN-13 itself give the same symbol.
    explicit CBookland(const wxString& data);

    void ComputeCheckDigit() override;

    wxString m_fullNumber; // the 12 digits and the check digit
};
