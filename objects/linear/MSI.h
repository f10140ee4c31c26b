#pragma once

#include <wx/string.h>

// MSI/Plessey with one mod 10 check digit. Keeps the digits; data and text become them. Returns width
// digits: start "21", eight per digit and per check digit, stop "121".
wxString EncodeMSI(wxString& data, wxString& text);
