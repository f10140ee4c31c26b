/*
 * Plane geometry for label objects: turning points about a pivot, mapping a turned rectangle's
 * corners to canvas pixels, even-odd polygon containment, nearness to a segment, and ordering
 * table lines by position.
 */
#include "objects/Geometry.h"

#include <algorithm>
#include <cmath>

#include "objects/CLine.h"
#include "objects/ViewState.h"

namespace
{
constexpr double RadiansPerDegree = 0.017453292519943295;
}

LabelPoint RotatePoint(const LabelPoint& point, const LabelPoint& pivot, double angleDegrees)
{
    // Skipping the trigonometry keeps an unturned point exact, free of cos/sin rounding.
    if (angleDegrees == 0.0)
        return LabelPoint(point.x, point.y);
    const double c = std::cos(angleDegrees * RadiansPerDegree);
    const double s = std::sin(angleDegrees * RadiansPerDegree);
    const double dx = point.x - pivot.x;
    const double dy = point.y - pivot.y;
    // Example: point (1, 0) about pivot (0, 0) by 90 degrees gives about (0, 1), lower on the
    // screen.
    return LabelPoint(dx * c - dy * s + pivot.x, dx * s + dy * c + pivot.y);
}

std::vector<LabelPoint> TurnedRectangleOnCanvas(double x, double y, double w, double h,
                                                const LabelPoint& pivot, double angleDegrees)
{
    const LabelPoint corners[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    std::vector<LabelPoint> outline;
    outline.reserve(4);
    for (const LabelPoint& corner : corners) {
        const LabelPoint turned = RotatePoint(corner, pivot, angleDegrees);
        // The corners are turned in label units first, then scaled by the current global view zoom
        // and origin, so the result changes with the view.
        outline.emplace_back(turned.x * dScreenPixelsPerUnit + dCanvasOriginX,
                             turned.y * dScreenPixelsPerUnit + dCanvasOriginY);
    }
    return outline;
}

bool PointInPolygon(const std::vector<LabelPoint>& polygon, const LabelPoint& point)
{
    const size_t n = polygon.size();
    bool inside = false;
    // i % n closes the outline from the last corner back to the first; an empty polygon never
    // enters the loop and is outside.
    for (size_t i = 1; i <= n; ++i) {
        const LabelPoint& a = polygon[i - 1];
        const LabelPoint& b = polygon[i % n];
        // Horizontal edges are skipped, which also keeps the division below from being by zero.
        if (point.y > std::min(a.y, b.y) && point.y <= std::max(a.y, b.y) && point.x <= std::max(a.x, b.x) &&
            a.y != b.y && (a.x == b.x || point.x <= (point.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x))
            inside = !inside;
    }
    return inside;
}

bool IsPointNearLine(const LabelPoint& point, const CLine& line, double tolerance)
{
    const double x1 = line.m_start.x, y1 = line.m_start.y;
    const double x2 = line.m_end.x, y2 = line.m_end.y;
    const double dx = x2 - x1, dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0.0)
        return false;
    const double dot = (point.x - x1) * dx + (point.y - y1) * dy;
    // A dot product outside 0 to lengthSquared puts the foot of the perpendicular beyond an end
    // point.
    if (dot < 0.0 || dot > lengthSquared)
        return false;
    const double cross = std::fabs(dx * (point.y - y1) - (point.x - x1) * dy);
    // Example: segment (0, 0) to (4, 0) and point (2, 3): dot 8, cross 12, distance 12 / 4 = 3.
    return cross / std::sqrt(lengthSquared) <= tolerance;
}

bool CompareLinesByY(const CLine* a, const CLine* b)
{
    return std::min(a->m_start.y, a->m_end.y) < std::min(b->m_start.y, b->m_end.y);
}

bool CompareLinesByX(const CLine* a, const CLine* b)
{
    return std::min(a->m_start.x, a->m_end.x) < std::min(b->m_start.x, b->m_end.x);
}
