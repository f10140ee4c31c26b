#pragma once

#include <wx/string.h>

// The bounds and steps of the property panels' number rows. Their numbers are shown and read through
// platform/NumberText.h.

// Lower bound of barcode widths and heights, which the "-" steps and typed values respect.
constexpr double MinimumBarcodeLength = 0.1;
constexpr double LengthStep = 0.1;
// Bounds of a point size, for the steps and typed values of every panel.
constexpr double MinimumPointSize = 6.0;
constexpr double MaximumPointSize = 72.0;
// Coordinates a typed position may take, in label units.
constexpr double MaximumCoordinate = 999.0;

// One click of "+" (direction 1) or "-" (direction -1) on a barcode width or height: 0.1 up without
// bound, 0.1 down to no less than 0.1.
double StepBarcodeLength(double value, int direction);
// One click on a point size: one point, kept within 6 to 72.
double StepPointSize(double value, int direction);

// A typed angle: accepted from -360 to 360, both included.
enum class AngleEntry { Accepted, OutOfRange, NotANumber };
AngleEntry ParseAngle(const wxString& text, double& angle);
// The warning logged for a refused angle (empty for an accepted one).
wxString AngleWarning(AngleEntry entry);

// Picture size steps: "+" multiplies by 1.01, "-" by 0.99. A step that would take the size below
// MinimumPictureSize leaves it as it is, so a picture never shrinks to nothing.
constexpr double MinimumPictureSize = 0.01;
double StepPictureSize(double value, int direction);
