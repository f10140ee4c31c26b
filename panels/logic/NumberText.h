#pragma once

#include <wx/string.h>

// Numbers as the settings file, the sheet panel and the settings dialog write and read them: always in
// the C locale (a point, no thousands separator), whatever locale the desktop sets.

// Counts as "%d".
wxString CountText(int value);
// Lengths as "%.2f".
wxString LengthText(double value);

// A base-10 integer in the 32-bit range at the start of the text, after blanks and a sign; whatever
// follows it is ignored ("12abc" gives 12, "0x10" gives 0). False, value unchanged, when there is none.
bool ParseCount(const wxString& text, int& value);
// A finite decimal number at the start of the text in the same way ("8.5cm" gives 8.5).
bool ParseLength(const wxString& text, double& value);

// The same, but the whole text (blanks around it allowed) must be the number.
bool ParseWholeCount(const wxString& text, int& value);
bool ParseWholeLength(const wxString& text, double& value);
