#pragma once

#include <wx/string.h>

// The digits '0' to '9' of a text, in order; other scripts' digits have no bar patterns.
wxString FilterDigits(const wxString& text);

// Position of c in a character table, or -1 when c is not in it (the character 0 never is).
int TableIndex(const wchar_t* chars, wxUniChar c);
