#pragma once

#include <vector>

#include "objects/LabelPoint.h"

class CLine;

// Turns the point about the pivot by the angle in degrees, clockwise on the screen (y points down).
// An angle of exactly 0 leaves the point as it is.
LabelPoint RotatePoint(const LabelPoint& point, const LabelPoint& pivot, double angleDegrees);

// Corners of the rectangle (x, y, w, h) turned about the pivot: top-left, top-right, bottom-right,
// bottom-left; then each mapped to canvas pixels (x * scale + originX, y * scale + originY).
std::vector<LabelPoint> TurnedRectangleOnCanvas(double x, double y, double w, double h,
                                                const LabelPoint& pivot, double angleDegrees);

// Even-odd rule; points on the left and top edges count as outside, on the right and bottom as inside.
bool PointInPolygon(const std::vector<LabelPoint>& polygon, const LabelPoint& point);

// True when the perpendicular distance from the point to the segment is at most the tolerance and the
// foot of the perpendicular lies on the segment. A segment of length 0 is never near.
bool IsPointNearLine(const LabelPoint& point, const CLine& line, double tolerance);

// Orders table lines by the smaller y (or x) of their end points.
bool CompareLinesByY(const CLine* a, const CLine* b);
bool CompareLinesByX(const CLine* a, const CLine* b);
