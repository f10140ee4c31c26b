#include "panels/logic/PanelNumbers.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

const wxString NumberCharacters = wxT("0123456789.-");

wxString FormatFixed(double value, int decimals)
{
    // wxString::FromCDouble follows the desktop's decimal separator, so a stream in the classic locale.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals) << value;
    return wxString::FromAscii(text.str().c_str());
}

wxString FormatLength(double value)
{
    return FormatFixed(value, 2);
}

wxString FormatPointSize(double value)
{
    return FormatFixed(value, 1);
}

bool ParseNumber(const wxString& text, double& value)
{
    wxString trimmed = text;
    trimmed.Trim(true).Trim(false);
    double parsed = 0.0;
    if (trimmed.empty() || !trimmed.ToCDouble(&parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool ParseClampedNumber(const wxString& text, double low, double high, double& value)
{
    double parsed = 0.0;
    if (!ParseNumber(text, parsed))
        return false;
    value = std::clamp(parsed, low, high);
    return true;
}

double StepBarcodeLength(double value, int direction)
{
    if (direction > 0)
        return value + LengthStep;
    const double smaller = value - LengthStep;
    return smaller > MinimumBarcodeLength ? smaller : MinimumBarcodeLength;
}

double StepPointSize(double value, int direction)
{
    if (direction > 0) {
        const double larger = value + 1.0;
        return larger < MaximumPointSize ? larger : MaximumPointSize;
    }
    const double smaller = value - 1.0;
    return smaller > MinimumPointSize ? smaller : MinimumPointSize;
}

AngleEntry ParseAngle(const wxString& text, double& angle)
{
    double parsed = 0.0;
    if (!ParseNumber(text, parsed))
        return AngleEntry::NotANumber;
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
    return stepped < MinimumPictureSize ? value : stepped;
}
