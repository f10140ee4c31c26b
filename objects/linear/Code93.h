#pragma once

#include <wx/string.h>

// Code 93 (AIM USS Code 93), full ASCII. Characters 0 to 127 become one character of the 43-character
// set or a shift character and a letter; in text the shifts ($), (%), (/) and (+) are written as the
// characters of code 64, '#', '^' and '&'. Characters above 127 are dropped. text becomes the converted
// text; data is left as it is. Returns width digits: start, the characters, C and K (mod 47), stop and
// the termination bar ("11").
wxString EncodeCode93(wxString& data, wxString& text);
