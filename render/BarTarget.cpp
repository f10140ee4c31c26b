#include "render/BarTarget.h"

#include <cmath>
#include <wx/graphics.h>

void SnapSpanToPixels(double& start, double& length)
{
    const double first = std::round(start);
    const double last = std::round(start + length);
    start = first;
    length = last - first;
}

void TurnContextAbout(wxGraphicsContext* gc, double cx, double cy, double angleDegrees)
{
    gc->Translate(cx, cy);
    gc->Rotate(angleDegrees * M_PI / 180.0);
    gc->Translate(-cx, -cy);
}
