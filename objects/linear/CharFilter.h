#pragma once

#include <wx/string.h>

// The decimal digits '0' to '9' of text, in order.
wxString KeepDigits(const wxString& text);

// Position of c in a character table, or -1 when c is not in it (the character 0 never is).
int TableIndex(const wchar_t* chars, wxUniChar c);
