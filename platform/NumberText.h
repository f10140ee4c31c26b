#pragma once

#include <wx/string.h>

// Numbers as the program shows, writes and reads them (panels, dialogs, the settings file, values read
// from a data source): always in the C locale (a point, no thousands separator), whatever locale the
// desktop sets. wxString::Format and wxString::FromCDouble follow the desktop's locale here.

// Counts as "%d".
wxString CountText(int value);
// Lengths and angles as "%.2f"; never "-0.00" (nor "-0.0" below): a value that rounds to 0 has no sign.
wxString LengthText(double value);
// Point sizes and ratios as "%.1f".
wxString OneDecimalText(double value);

// The characters a numeric box lets the user type: digits, the decimal point and the minus sign.
extern const wxString NumberCharacters;

// A base-10 integer in the 32-bit range at the start of the text, after blanks and a sign; whatever
// follows it is ignored ("12abc" gives 12, "0x10" gives 0). False, value unchanged, when there is none.
bool ParseCount(const wxString& text, int& value);
// A finite decimal number at the start of the text in the same way ("8.5cm" gives 8.5).
bool ParseLength(const wxString& text, double& value);

// The same, but the whole text (blanks around it allowed) must be the number.
bool ParseWholeCount(const wxString& text, int& value);
bool ParseWholeLength(const wxString& text, double& value);

// A typed value for a box with a range: the whole text as a number, clamped into [low, high]. False,
// with `value` unchanged, when the text is not a number.
bool ParseClampedNumber(const wxString& text, double low, double high, double& value);
