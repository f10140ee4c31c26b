#pragma once

#include <wx/string.h>

// Results of VerifyGS1: 0 when the text passes, otherwise the code of the first failure.
enum GS1Result {
    GS1_OK = 0,
    GS1_AI_TOO_SHORT = 10,
    GS1_AI_TOO_LONG = 11,
    GS1_NESTED_BRACKETS = 12,
    GS1_BRACKETS_DONT_MATCH = 13,
    GS1_WRONG_FIXED_LENGTH = 14,
    GS1_AI_NOT_NUMERIC = 15,
    GS1_DATA_TOO_LONG = 16,
    GS1_DATA_TOO_SHORT = 17,
    GS1_DATA_NOT_DIGITS = 18,
    GS1_UNKNOWN_AI = 19,
};

// Checks a bracketed GS1 element string such as "(01)09501101530003(10)AB12" against GS1AIRules.
// On success returns 0 and writes `reduced`: the AIs without brackets followed by their data, with a "("
// where an FNC1 separator belongs (after each variable-length element that is not the last); `message`
// is left as it was. On failure returns 10 to 19 and writes the failure's text into `message`;
// `reduced` is left as it was. Text before the first "(" is copied unchecked; a text without brackets
// passes unchanged. Keeps no state: any thread may call it.
int VerifyGS1(const wxString& text, wxString& reduced, wxString& message);
