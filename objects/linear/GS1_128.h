#pragma once

#include <wx/string.h>

// GS1-128: decodes the entities of data, keeps characters 32 to 127 and FNC1 ("&#247;"), checks the
// bracketed element string with VerifyGS1 and encodes FNC1 followed by the reduced string, each
// separator an FNC1. text gets the filtered text (brackets kept, FNC1 left out) whatever the outcome.
// Returns 0 with the width-digit pattern in result, or the verifier's code (10 to 19) with its
// message in result.
int EncodeGS1_128(const wxString& data, wxString& result, wxString& text);
