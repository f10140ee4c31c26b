/*
 * Steps and checks the property panels' number rows; each step function returns the new value
 * within its bounds.
 */
#include "panels/logic/PanelNumbers.h"

#include "platform/NumberText.h"

double StepBarcodeLength(double value, int direction)
{
    if (direction > 0)
        return value + LengthStep;
    const double smaller = value - LengthStep;
    // A step below the floor lands on it: 0.15 minus 0.1 gives 0.1, not 0.05.
    return smaller > MinimumBarcodeLength ? smaller : MinimumBarcodeLength;
}

double StepPointSize(double value, int direction)
{
    if (direction > 0) {
        const double larger = value + 1.0;
        // A step above the ceiling lands on it: 71.5 up gives 72.
        return larger < MaximumPointSize ? larger : MaximumPointSize;
    }
    const double smaller = value - 1.0;
    return smaller > MinimumPointSize ? smaller : MinimumPointSize;
}

AngleEntry ParseAngle(const wxString& text, double& angle)
{
    double parsed = 0.0;
    if (!ParseWholeLength(text, parsed))
        return AngleEntry::NotANumber;
    // On a refusal, angle keeps its value; 360 and -360 are both accepted.
    if (parsed < -360.0 || parsed > 360.0)
        return AngleEntry::OutOfRange;
    angle = parsed;
    return AngleEntry::Accepted;
}

wxString AngleWarning(AngleEntry entry)
{
    switch (entry) {
    case AngleEntry::OutOfRange:
        return wxT("Angle must be between -360 and 360.");
    case AngleEntry::NotANumber:
        return wxT("Invalid number format for angle.");
    default:
        return wxString();
    }
}

double StepPictureSize(double value, int direction)
{
    const double stepped = value * (direction > 0 ? 1.01 : 0.99);
    // 0.0101 times 0.99 is 0.009999, below 0.01, so the size stays 0.0101.
    return stepped < MinimumPictureSize ? value : stepped;
}
