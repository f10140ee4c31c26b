#include "render/BarTarget.h"

#include <cmath>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/CTruetypeFont.h"
#include "objects/FontCache.h"
#include "objects/LayoutSettings.h"

void BarTarget::Bars(const std::vector<BarRect>& bars)
{
    for (const BarRect& bar : bars)
        Bar(bar.x, bar.y, bar.w, bar.h);
}

namespace
{
// The nearest whole pixel, halves upward. A value within a hair of a half counts as the half: an edge
// that two bars share is computed twice (the end of one, the start of the other) and may come out a few
// units in the last place apart, which must not put it on two different pixels and leave a light line.
double SnapToPixel(double position)
{
    constexpr double Hair = 1e-7;
    return std::floor(position + 0.5 + Hair);
}
} // namespace

void ContextBarTarget::Bar(double x, double y, double w, double h)
{
    const BarRect device = DevicePosition(BarRect{x, y, w, h});
    m_gc->DrawRectangle(device.x, device.y, device.w, device.h);
}

void ContextBarTarget::Bars(const std::vector<BarRect>& bars)
{
    if (bars.empty())
        return;
    wxGraphicsPath path = m_gc->CreatePath();
    for (const BarRect& bar : bars) {
        const BarRect device = DevicePosition(bar);
        path.AddRectangle(device.x, device.y, device.w, device.h);
    }
    m_gc->FillPath(path, wxWINDING_RULE);
}

double TextBandHeight(const CBarcode& barcode, const wxString& text)
{
    double widthPoints = 0, heightPoints = 0;
    FontCache::PrintedTextSize(barcode.m_fontFace, static_cast<float>(barcode.m_fontSize), false, false, text,
                               &widthPoints, &heightPoints);
    return heightPoints * (bUseMetric ? 25.4 / 72.0 : 1.0 / 72.0);
}

void SnapSpanToPixels(double& start, double& length)
{
    const double first = SnapToPixel(start);
    const double last = SnapToPixel(start + length);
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
