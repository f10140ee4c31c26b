#pragma once

#include <wx/string.h>

// Width in modules of an N/W letter pattern: 1 for each N, `ratio` for each W (either case), 0 for
// any other character. Summed in single precision, as the painters have always measured it.
double PatternWidth(const wxString& pattern, double ratio);
