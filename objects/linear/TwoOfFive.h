#pragma once

#include <wx/string.h>

// Check digit of the 2 of 5 symbologies: the decimal digits of `digits` weighted 3, 1, 3, ... from the
// right, other characters skipped. Returns '0' to '9' ('0' for a text without digits).
wchar_t Mod10CheckChar(const wxString& digits);

// Standard 2 of 5 (bars only carry data). Keeps the digits; data and text become them. Returns width
// digits: start "212111", ten widths per digit and per check digit, stop "211121".
wxString EncodeStandard2of5(wxString& data, wxString& text);

// Interleaved 2 of 5 (ISO/IEC 16390). Keeps the digits; data and text become them. A '0' goes in front
// when needed so that the digits and the mod 10 check digit pair up. Returns upper-case N/W letters:
// "NNNN", ten letters per digit pair, "WNN".
wxString EncodeInterleaved2of5(wxString& data, wxString& text);
