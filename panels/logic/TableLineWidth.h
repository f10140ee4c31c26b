#pragma once

#include <wx/string.h>

// The table panel's line width: the "+" and "-" steps and the box's text.

// One click of "+" (direction +1) or "-" (-1): a step of 0.05 in, kept from 0.005 to 0.48 in; in
// millimetres the same numbers times 2.54 (a step of 0.127 mm, 0.0127 to 1.2192 mm).
double StepTableLineWidth(double width, int direction, bool metric);

// The width as the box shows it, "%.3f".
wxString TableLineWidthText(double width);
