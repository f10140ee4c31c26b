/*
 * Maps canvas pixels to sheet cells and decides whether a canvas point falls on an object's edge,
 * inside it or outside it. An object's rectangle is shifted by its cell offset and mapped to
 * canvas pixels through the shared view scale and origin. It is then turned about its pivot and
 * truncated into a CanvasQuad, which HitTestQuad tests edge by edge and then by containment.
 * HitTestObject dispatches on the object: objects with their own rectangle use their drawn box,
 * and texts use their measured extent. The cell offset is zero in the label view and comes from
 * the pointer's cell in the sheet view.
 */
#include "app/logic/HitTest.h"

#include <cmath>
#include <limits>

#include "objects/CLine.h"
#include "objects/CTruetypeFont.h"
#include "objects/Geometry.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"

namespace
{

// Numerator of the edge tolerance, in pixels; the band narrows as the edge gets longer.
constexpr double EdgeBand = 48.0;

LabelPoint ToCanvas(const LabelPoint& offset, const LabelPoint& point)
{
    return LabelPoint((offset.x + point.x) * dScreenPixelsPerUnit + dCanvasOriginX,
                      (offset.y + point.y) * dScreenPixelsPerUnit + dCanvasOriginY);
}

// Rotation comes first, and then each coordinate is truncated toward zero rather than rounded,
// matching the whole pixels the quad is compared in.
CanvasQuad TurnAndTruncate(const CanvasQuad& corners, const LabelPoint& pivot, double angleDegrees)
{
    CanvasQuad result;
    for (size_t i = 0; i < corners.size(); ++i) {
        const LabelPoint turned = RotatePoint(corners[i], pivot, angleDegrees);
        result[i] = LabelPoint(std::trunc(turned.x), std::trunc(turned.y));
    }
    return result;
}

// Perpendicular distance from the infinite line: the cross product divided by the segment's
// length.
double DistanceToSegmentLine(const LabelPoint& point, const LabelPoint& from, const LabelPoint& to)
{
    const double dx = to.x - from.x, dy = to.y - from.y;
    return std::fabs(dx * (point.y - from.y) - (point.x - from.x) * dy) / std::hypot(dx, dy);
}

} // namespace

// Example: column 2 lies at the left margin plus twice the sum of label width and horizontal
// space.
LabelPoint LabelCellOrigin(int column, int row)
{
    double x = dSheetLeftMargin, y = dSheetTopMargin;
    for (int j = 0; j < column; ++j)
        x += dLabelWidth + dSheetHorizontalSpace;
    for (int i = 0; i < row; ++i)
        y += dLabelHeight + dSheetVerticalSpace;
    return LabelPoint(x, y);
}

// The pixel is converted to label units first, so a cell's borders are compared unrounded.
CellIndex HitTestLabelCell(int x, int y)
{
    const double ux = (x - dCanvasOriginX) / dScreenPixelsPerUnit;
    const double uy = (y - dCanvasOriginY) / dScreenPixelsPerUnit;
    double top = dSheetTopMargin;
    for (int row = 0; row < nLayoutRow; ++row) {
        double left = dSheetLeftMargin;
        for (int column = 0; column < nLayoutColumn; ++column) {
            if (left <= ux && ux <= left + dLabelWidth && top <= uy && uy <= top + dLabelHeight)
                return CellIndex{column, row};
            left += dLabelWidth + dSheetHorizontalSpace;
        }
        top += dLabelHeight + dSheetVerticalSpace;
    }
    return CellIndex{};
}

// Borders here are truncated after the origin is added, and the cell size is truncated separately.
// A pixel on a border can therefore fall differently than in HitTestLabelCell.
bool LabelCellAtPixel(int x, int y, int& row, int& column)
{
    const double p = dScreenPixelsPerUnit;
    const double width = std::trunc(dLabelWidth * p);
    const double height = std::trunc(dLabelHeight * p);
    double cellY = dSheetTopMargin;
    for (int i = 0; i < nLayoutRow; ++i) {
        const double top = std::trunc(cellY * p + dCanvasOriginY);
        double cellX = dSheetLeftMargin;
        for (int j = 0; j < nLayoutColumn; ++j) {
            const double left = std::trunc(cellX * p + dCanvasOriginX);
            if (left <= x && x <= left + width && top <= y && y <= top + height) {
                row = i;
                column = j;
                return true;
            }
            cellX += dSheetHorizontalSpace + dLabelWidth;
        }
        cellY += dSheetVerticalSpace + dLabelHeight;
    }
    return false;
}

CanvasQuad RectangleOnCanvas(const ObjectRect& rect, const LabelPoint& pivot, double angleDegrees,
                             const LabelPoint& cellOffset)
{
    const CanvasQuad corners = {
        ToCanvas(cellOffset, LabelPoint(rect.x, rect.y)),
        ToCanvas(cellOffset, LabelPoint(rect.x + rect.width, rect.y)),
        ToCanvas(cellOffset, LabelPoint(rect.x + rect.width, rect.y + rect.height)),
        ToCanvas(cellOffset, LabelPoint(rect.x, rect.y + rect.height)),
    };
    return TurnAndTruncate(corners, ToCanvas(cellOffset, pivot), angleDegrees);
}

double EdgeTolerance(const LabelPoint& from, const LabelPoint& to)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Example: a 96-pixel edge gets a tolerance of 0.5 pixel. An edge of length 1 or less gets the
    // full 48, which avoids dividing by a tiny length.
    return length > 1.0 ? EdgeBand / length : EdgeBand;
}

int HitTestQuad(const CanvasQuad& quad, const LabelPoint& point, bool withEdges)
{
    if (withEdges) {
        int nearestEdge = HIT_OUTSIDE;
        double nearest = std::numeric_limits<double>::infinity();
        // Edge k runs from quad[k-1] to quad[k % 4], so HIT_LEFT wraps from the bottom-left corner
        // back to the top-left.
        for (int edge = HIT_TOP; edge <= HIT_LEFT; ++edge) {
            const LabelPoint& from = quad[edge - 1];
            const LabelPoint& to = quad[edge % 4];
            // IsPointNearLine refuses a zero-length edge, so the distance below never divides by zero.
            if (!IsPointNearLine(point, CLine(from, to), EdgeTolerance(from, to)))
                continue;
            const double distance = DistanceToSegmentLine(point, from, to);
            // The strict comparison lets the earlier edge, in the order top, right, bottom, left,
            // win a tie.
            if (distance < nearest) {
                nearest = distance;
                nearestEdge = edge;
            }
        }
        if (nearestEdge != HIT_OUTSIDE)
            return nearestEdge;
    }
    // Reached when edges are not requested or no edge took the point.
    return PointInPolygon(std::vector<LabelPoint>(quad.begin(), quad.end()), point) ? HIT_INSIDE
                                                                                    : HIT_OUTSIDE;
}

bool CellOffsetAtPointer(const LabelPoint& pointer, LabelPoint& offset)
{
    if (bLabelView) {
        offset = LabelPoint(0, 0);
        return true;
    }
    // The pointer is truncated to whole pixels for the cell lookup.
    const CellIndex cell = HitTestLabelCell(static_cast<int>(pointer.x), static_cast<int>(pointer.y));
    if (!cell.Found())
        return false;
    offset = LabelCellOrigin(cell.column, cell.row);
    return true;
}

int HitTestPictureOrBarcode(CObject& object, const LabelPoint& point, const LabelPoint& pointer)
{
    ObjectRect rect;
    LabelPoint offset;
    if (!GetDrawnRect(object, rect) || !CellOffsetAtPointer(pointer, offset))
        return HIT_OUTSIDE;
    object.GetOutline(); // brings the centre, about which the drawing turns, up to date
    return HitTestQuad(RectangleOnCanvas(rect, object.m_centre, object.m_angle, offset), point, true);
}

int HitTestTextBox(const LabelPoint& position, const TextExtent& extent, const LabelPoint& pivot,
                   double angleDegrees, const LabelPoint& cellOffset, const LabelPoint& point)
{
    const ObjectRect box{position.x, position.y, extent.width, extent.height};
    return HitTestQuad(RectangleOnCanvas(box, pivot, angleDegrees, cellOffset), point, false);
}

int HitTestText(CTruetypeFont& text, const LabelPoint& pointer, bool setState)
{
    // Texts are tested against the truncated pointer position itself, in whole pixels like the
    // quad.
    const LabelPoint point(std::trunc(pointer.x), std::trunc(pointer.y));
    LabelPoint offset;
    if (!CellOffsetAtPointer(pointer, offset))
        return HIT_OUTSIDE;
    const TextExtent extent = text.GetTextExtent(); // also moves the pivot to the box's centre
    const int result = HitTestTextBox(text.m_position, extent, text.m_pivot, text.m_angle, offset, point);
    if (setState)
        text.m_state = result == HIT_INSIDE ? STATE_HOVER : STATE_IDLE;
    return result;
}

int HitTestObject(CObject& object, const LabelPoint& point, const LabelPoint& pointer, bool setTextState)
{
    // The rectangle check runs before the text cast, so an object with its own rectangle never
    // reaches the text test.
    if (HasOwnRectangle(object))
        return HitTestPictureOrBarcode(object, point, pointer);
    if (auto* text = dynamic_cast<CTruetypeFont*>(&object))
        return HitTestText(*text, pointer, setTextState);
    return HIT_OUTSIDE;
}
