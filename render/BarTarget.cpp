#include "render/BarTarget.h"

#include <cmath>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"

void BarTarget::Bars(const std::vector<BarRect>& bars)
{
    for (const BarRect& bar : bars)
        Bar(bar.x, bar.y, bar.w, bar.h);
}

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

CTruetypeFont BarcodeTextObject(const CBarcode& barcode, const wxString& text, double x, double y,
                                bool turned)
{
    CTruetypeFont label(LabelPoint(x, y), barcode.m_fontFace, static_cast<float>(barcode.m_fontSize), text);
    label.m_state = barcode.m_state;
    label.m_angle = turned ? 90.0 : barcode.m_angle;
    label.m_pivot = turned ? LabelPoint(x, y) : barcode.m_pivot;
    return label;
}
