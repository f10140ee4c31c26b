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

// The angle as a number of quarter turns, 0 to 3, or -1 when it is no right angle.
int QuarterTurns(double angleDegrees)
{
    const double turns = angleDegrees / 90.0;
    const double whole = std::round(turns);
    // Far below what moves an edge by a pixel on any page.
    if (!(std::fabs(turns - whole) <= 1e-9))
        return -1;
    const double quarter = std::fmod(whole, 4.0);
    return static_cast<int>(quarter < 0 ? quarter + 4 : quarter);
}
} // namespace

void ContextBarTarget::TurnAbout(double cx, double cy)
{
    TurnContextAbout(m_gc, cx, cy, m_barcode.m_angle);
    // A clockwise quarter turn about (cx, cy) takes (x, y) to (cx + cy - y, cy - cx + x).
    switch (QuarterTurns(m_barcode.m_angle)) {
    case 1:
        m_xAxis = TurnedAxis{1, cy - cx};
        m_yAxis = TurnedAxis{-1, cx + cy};
        break;
    case 2:
        m_xAxis = TurnedAxis{-1, 2 * cx};
        m_yAxis = TurnedAxis{-1, 2 * cy};
        break;
    case 3:
        m_xAxis = TurnedAxis{-1, cx + cy};
        m_yAxis = TurnedAxis{1, cx - cy};
        break;
    default: // no turn, or no right angle: rounded before the turn
        m_xAxis = m_yAxis = TurnedAxis{};
        break;
    }
}

// Both edges of a bar are rounded to whole pixels, never its width alone: rounding widths one by one lets
// the error pile up along the symbol and changes the spaces between the bars. Rounding the edges
// themselves keeps neighbouring bars and spaces to within one pixel of their widths, sharing their edges.
BarRect ContextBarTarget::OnWholePixels(const BarRect& device) const
{
    const auto snap = [](double start, double end, const TurnedAxis& axis, double& snappedStart,
                         double& snappedLength) {
        const double first = SnapToPixel(axis.sign * start + axis.offset);
        const double last = SnapToPixel(axis.sign * end + axis.offset);
        snappedStart = axis.sign * (first - axis.offset);
        snappedLength = axis.sign * (last - first);
    };
    BarRect snapped{};
    snap(device.x, device.x + device.w, m_xAxis, snapped.x, snapped.w);
    snap(device.y, device.y + device.h, m_yAxis, snapped.y, snapped.h);
    return snapped;
}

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
