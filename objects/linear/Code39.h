#pragma once

#include <wx/string.h>

// Code 39 (ISO/IEC 16388). Patterns are lower-case n/w letters, ten per character (nine elements and
// the narrow gap that follows every character, the stop included); W is CBarcode::m_ratio modules.

// Keeps the 43 data characters ('0'-'9', 'A'-'Z', '-', '.', space, '$', '/', '+', '%'); lower-case
// letters and '*' are dropped. data and text become the kept characters. Returns '*', the kept
// characters and '*'.
wxString EncodeCode39(wxString& data, wxString& text);

// As EncodeCode39, with the mod 43 check character after the data; text gets the kept characters
// followed by the check character, data only the kept characters.
wxString EncodeCode39Mod43(wxString& data, wxString& text);

// Full ASCII Code 39: characters 0 to 127 become one or two Code 39 characters ("%U", "$A", "/A",
// "+A", ...); characters above 127 are dropped. text becomes the converted text; data is left as it is.
wxString EncodeCode39FullAscii(wxString& data, wxString& text);
