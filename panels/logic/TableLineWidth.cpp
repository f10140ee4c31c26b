#include "panels/logic/TableLineWidth.h"

#include <algorithm>

namespace
{
constexpr double InchStep = 0.05;
constexpr double InchFloor = 0.005;
constexpr double InchCap = 0.48;
// The millimetre constants are the inch ones times 2.54, as the program has always had them.
constexpr double MetricScale = 2.54;
} // namespace

double StepTableLineWidth(double width, int direction, bool metric)
{
    const double scale = metric ? MetricScale : 1.0;
    if (direction > 0)
        return std::min(InchCap * scale, width + InchStep * scale);
    return std::max(InchFloor * scale, width - InchStep * scale);
}

wxString TableLineWidthText(double width)
{
    return wxString::FromCDouble(width, 3);
}
