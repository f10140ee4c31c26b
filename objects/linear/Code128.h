#pragma once

#include <array>
#include <wx/string.h>

// Code 128 (ISO/IEC 15417). Patterns are width digits '1' to '4'; k symbol characters (start, data,
// check) make 11 k + 14 modules. Function characters are typed as numeric character entities:
// "&#241;" FNC3, "&#242;" FNC2, "&#247;" FNC1, "&#245;" FNC4 in subset B, "&#246;" FNC4 in subset A,
// "&#252;" NUL in subset A. Characters above 127 typed as themselves are never function characters,
// and start, shift and code-set characters are never taken from the data.

// Replaces each "&#" with up to three decimal digits and an optional ';' by the character of that code
// when it is below 256; larger numbers stay as text (their ';' is consumed). "&#" without digits gives
// the character 0. Decoded characters are not decoded again.
wxString DecodeCharEntities(const wxString& text);

// Fixed-subset builders. data is replaced by the characters the subset accepts, function characters
// and NUL kept as entities, like an "&" before "#" (so building again gives the same symbol); text
// gets what a reader prints: the encoded characters 32 to 126, without function or control characters.
wxString EncodeCode128A(wxString& data, wxString& text);
wxString EncodeCode128B(wxString& data, wxString& text);
// Subset C keeps the digits and FNC1; a run of digits of odd length gets a '0' in front in the symbol
// and in text, data keeps the digits as typed.
wxString EncodeCode128C(wxString& data, wxString& text);

// Code 128 with subsets chosen along the text, starting in C: for a text of FNC1 (code 247) and
// characters 32 to 127; DEL and any other character are left out of the symbol.
wxString EncodeCode128Auto(const wxString& text);

// Width-digit patterns of the symbol values 0 to 106 (103 to 105 the starts, 106 the stop with its
// termination bar and one module of space).
const std::array<const wchar_t*, 107>& Code128PatternTable();
