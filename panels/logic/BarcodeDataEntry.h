#pragma once

#include <array>
#include <vector>
#include <wx/string.h>

class CBarcode;

// What the data-entry rows of the barcode panel put into the text to encode: the Application
// Identifier chooser, the magic keyboard, the add-on digits and the GS1-128 message line.

constexpr int ApplicationIdentifierItemCount = 117;
// Item 0 "Select an AI (Application Identifier)", then the 116 identifiers.
extern const std::array<const char*, ApplicationIdentifierItemCount> ApplicationIdentifierCaptions;
// The line choosing the item appends to the text to encode ("(00)\n", "(17)280630\n"); empty for
// item 0 and for any index outside 1 to 116.
wxString ApplicationIdentifierSample(int item);

// The 34 keys of the magic keyboard: the control characters, DEL and FNC1.
struct MagicKey {
    wxString caption; // "NUL" ... "US", "DEL", "FNC1"
    wxString entity;  // "&#0;" ... "&#31;", "&#127;", "&#247;"
};
const std::vector<MagicKey>& MagicKeys();

// The add-on box holds digits only, at most five: pasted text keeps its first five digits.
wxString AddonDigitsOf(const wxString& text);
// Stores the add-on when the digits are exactly two or five, with its pattern; otherwise the barcode
// has no add-on (digits and pattern emptied).
void ApplyAddon(CBarcode& barcode, const wxString& digits);

// The GS1-128 check of the text to encode: true when the message line should change, with the
// verifier's message (empty when the text passes). Other symbologies leave the line as it is.
bool Gs1MessageFor(int symbology, const wxString& data, wxString& message);
