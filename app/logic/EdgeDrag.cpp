#include "app/logic/EdgeDrag.h"

#include <cmath>

#include "app/logic/HitTest.h"
#include "app/logic/ObjectGeometry.h"
#include "objects/CLine.h"
#include "objects/CObject.h"
#include "objects/CPicture.h"
#include "objects/Geometry.h"
#include "objects/ViewState.h"

namespace
{

constexpr double MinimumShrinkSize = 0.2;
constexpr double MinimumDistanceRatio = 0.1;

int SignOf(double value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

// Side of the line from s to e that the point lies on, by the sign of the cross product.
int SideOf(const LabelPoint& point, const LabelPoint& s, const LabelPoint& e)
{
    return SignOf((point.y - s.y) * (e.x - s.x) - (point.x - s.x) * (e.y - s.y));
}

// The edge's two corners of the unturned rectangle, in the order top-left to top-right, top-right to
// bottom-right, bottom-right to bottom-left, bottom-left to top-left, turned about the centre.
CLine TurnedEdge(const ObjectRect& r, int edge, const LabelPoint& centre, double angle)
{
    const LabelPoint corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const int first = (edge >= HIT_TOP && edge <= HIT_LEFT) ? edge - 1 : 0;
    return CLine(RotatePoint(corners[first], centre, angle),
                 RotatePoint(corners[(first + 1) % 4], centre, angle));
}

LabelPoint ToCanvas(const LabelPoint& point)
{
    return LabelPoint(point.x * dScreenPixelsPerUnit + dCanvasOriginX,
                      point.y * dScreenPixelsPerUnit + dCanvasOriginY);
}

// Applies the step to the size across the grabbed edge; false when a shrink is not allowed.
bool ResizeAcrossEdge(ObjectRect& r, int edge, int direction, double amount, double edgeDistance)
{
    const bool vertical = edge == HIT_TOP || edge == HIT_BOTTOM;
    double& size = vertical ? r.height : r.width;
    if (direction < 0 && (size <= MinimumShrinkSize || size <= edgeDistance || size - amount <= 0.0))
        return false;
    const double change = direction > 0 ? amount : -amount;
    size += change;
    // The top and left edges move the corner; the opposite edge stays where it was.
    if (edge == HIT_TOP)
        r.y -= change;
    else if (edge == HIT_LEFT)
        r.x -= change;
    return true;
}

} // namespace

double DistanceFromLine(const LabelPoint& point, const LabelPoint& from, const LabelPoint& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length == 0.0)
        return std::hypot(point.x - from.x, point.y - from.y);
    return std::fabs(dy * point.x - dx * point.y + to.x * from.y - from.x * to.y) / length;
}

EdgeHold StartEdgeHold(CObject& object, int edge, const LabelPoint& pressPoint)
{
    EdgeHold hold;
    hold.edge = edge;
    object.GetOutline();
    hold.pressCentre = object.m_centre;
    ObjectRect rect;
    GetObjectRect(object, rect);
    const CLine grabbed = TurnedEdge(rect, edge, object.m_centre, object.m_angle);
    const double halfX = (grabbed.m_end.x - grabbed.m_start.x) / 2;
    const double halfY = (grabbed.m_end.y - grabbed.m_start.y) / 2;
    const LabelPoint& c = object.m_centre;
    const CLine midline(LabelPoint(c.x - halfX, c.y - halfY), LabelPoint(c.x + halfX, c.y + halfY));
    hold.midlineStart = midline.m_start;
    hold.midlineEnd = midline.m_end;
    hold.pressSide = SideOf(pressPoint, midline.m_start, midline.m_end);
    hold.pressDistance = DistanceFromLine(pressPoint, midline.m_start, midline.m_end);
    return hold;
}

double EdgeDeadZone(const CObject& object)
{
    return dynamic_cast<const CPicture*>(&object) ? 5.0 * dLabelViewZoom : 1.0;
}

EdgeStep EdgeDragStep(CObject& object, const EdgeHold& hold, LabelPoint& anchor, const LabelPoint& c,
                      const LabelPoint& pointerPixel)
{
    if (!bLabelView)
        return EdgeStep::NotInLabelView;
    ObjectRect rect;
    if (!GetObjectRect(object, rect))
        return EdgeStep::Refused;

    const double amount = (std::fabs(c.x - anchor.x) + std::fabs(c.y - anchor.y)) / 2;
    const LabelPoint centre = ToCanvas(hold.pressCentre);
    const LabelPoint previous = ToCanvas(anchor);
    const double now = std::hypot(pointerPixel.x - centre.x, pointerPixel.y - centre.y);
    const double before = std::hypot(previous.x - centre.x, previous.y - centre.y);
    const double deadZone = EdgeDeadZone(object);
    int direction = 0;
    if (now - before > deadZone)
        direction = 1;
    else if (before - now > deadZone)
        direction = -1;
    else {
        object.m_scaleDirection = 0;
        return EdgeStep::DeadZone;
    }
    object.m_scaleDirection = direction;
    anchor = c;

    // How far the pointer leads the edge it resizes: measured from the top edge for the top and bottom
    // edges, from the grabbed edge itself for the left and right ones.
    const int measuredEdge = (hold.edge == HIT_LEFT || hold.edge == HIT_RIGHT) ? hold.edge : HIT_TOP;
    const CLine edgeLine = TurnedEdge(rect, measuredEdge, object.m_centre, object.m_angle);
    const double edgeDistance = DistanceFromLine(c, edgeLine.m_start, edgeLine.m_end);

    if (SideOf(c, hold.midlineStart, hold.midlineEnd) != hold.pressSide)
        return EdgeStep::Refused;
    if (!(edgeDistance > MinimumDistanceRatio * hold.pressDistance))
        return EdgeStep::Refused;
    if (!ResizeAcrossEdge(rect, hold.edge, direction, amount, edgeDistance))
        return EdgeStep::Refused;

    SetObjectRect(object, rect);
    object.GetOutline();
    object.m_scaleDirection = 0;
    return EdgeStep::Resized;
}
