#pragma once

#include <wx/string.h>

// Code 11. Keeps "0123456789-"; text becomes the kept characters, data is left as it is. Check
// character C always, K as well when 11 or more characters were kept (both mod 11). Returns width
// digits, six per character (five elements and a one-module gap), start and stop '*' included.
wxString EncodeCode11(wxString& data, wxString& text);
