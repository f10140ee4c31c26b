/*
 * Tests rotation of label points about a pivot, the point-in-polygon test with its edge rule, and
 * how near a point is to a line segment. It also tests how CLine orders and replaces its end
 * points, and the predicates that sort lines by y or x. The expected values are worked out by
 * hand, with a 1e-12 allowance where trigonometry rounds.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "objects/CLine.h"
#include "objects/Geometry.h"

namespace
{

struct RotateCase {
    LabelPoint point, pivot;
    double angle;
    LabelPoint expected;
};

TEST(RotatePoint, TurnsClockwiseAboutAnyPivot)
{
    // A positive angle maps an offset (x, y) to (-y, x): (1, 0) about (1, 1) goes to (0, 1), which
    // is clockwise where y grows downwards. An angle of -90 turns the offset (3, 2) about (2, 3)
    // to (2, -3), giving (4, 0).
    const RotateCase cases[] = {
        {{2, 1}, {1, 1}, 90, {1, 2}},   {{2, 1}, {1, 1}, 0, {2, 1}},
        {{3, 4}, {0, 0}, 90, {-4, 3}}, // the origin is a pivot like any other
        {{1, 0}, {0, 0}, 180, {-1, 0}}, {{5, 5}, {2, 3}, -90, {4, 0}},
    };
    for (const RotateCase& c : cases) {
        const LabelPoint turned = RotatePoint(c.point, c.pivot, c.angle);
        EXPECT_NEAR(turned.x, c.expected.x, 1e-12) << c.angle;
        EXPECT_NEAR(turned.y, c.expected.y, 1e-12) << c.angle;
        EXPECT_EQ(turned.z, 0.0);
    }
}

TEST(PointInPolygon, EvenOddRuleWithItsEdgeConvention)
{
    const std::vector<LabelPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // An empty polygon contains nothing. On the square, points on the left and top edges (x or y
    // of 0) count as outside, while those on the right and bottom edges (10) count as inside.
    EXPECT_FALSE(PointInPolygon({}, {0, 0}));
    EXPECT_TRUE(PointInPolygon(square, {5, 5}));
    EXPECT_FALSE(PointInPolygon(square, {0, 5}));
    EXPECT_FALSE(PointInPolygon(square, {5, 0}));
    EXPECT_TRUE(PointInPolygon(square, {10, 5}));
    EXPECT_TRUE(PointInPolygon(square, {5, 10}));
    EXPECT_FALSE(PointInPolygon(square, {11, 5}));
    const std::vector<LabelPoint> diamond = {{5, 0}, {10, 5}, {5, 10}, {0, 5}};
    EXPECT_TRUE(PointInPolygon(diamond, {5, 5}));
    EXPECT_FALSE(PointInPolygon(diamond, {1, 1}));
}

TEST(IsPointNearLine, MeasuresThePerpendicularDistanceWithinTheSegment)
{
    // A point is near only when its perpendicular distance is at most the tolerance and the foot
    // of that perpendicular lies on the segment; (0, -4) is exactly 4 away at an end point and
    // still counts.
    const CLine horizontal({0, 0}, {200, 0});
    EXPECT_TRUE(IsPointNearLine({100, 3.9}, horizontal, 4)); // a long edge is near a few pixels away
    EXPECT_FALSE(IsPointNearLine({100, 4.1}, horizontal, 4));
    EXPECT_TRUE(IsPointNearLine({0, -4}, horizontal, 4));
    EXPECT_FALSE(IsPointNearLine({-1, 0}, horizontal, 4)); // foot of the perpendicular off the segment
    EXPECT_FALSE(IsPointNearLine({201, 0}, horizontal, 4));

    const CLine diagonal({0, 0}, {30, 40});
    // The offset (2.4, -1.8) is at right angles to the direction (0.6, 0.8) of this 30-40-50 line
    // and has length 3, so a tolerance of 3.01 reaches it and 2.99 does not.
    EXPECT_TRUE(IsPointNearLine({15 + 2.4, 20 - 1.8}, diagonal, 3.01)); // 3 units off, perpendicular
    EXPECT_FALSE(IsPointNearLine({15 + 2.4, 20 - 1.8}, diagonal, 2.99));

    // Table lines in label units take the tolerance converted from pixels.
    const CLine tableLine({1.0, 0.5}, {1.0, 2.5});
    // Four pixels at 96 pixels per label unit: a point 0.03 from the line is within the tolerance,
    // and one 0.3 away is not.
    const double tolerance = 4.0 / 96.0;
    EXPECT_TRUE(IsPointNearLine({1.03, 1.5}, tableLine, tolerance));
    EXPECT_FALSE(IsPointNearLine({1.3, 1.5}, tableLine, tolerance));
}

TEST(IsPointNearLine, PointLikeSegmentIsNeverNear)
{
    // A zero-length segment has no direction, so even a point lying on it is not near.
    const CLine dot({3, 3}, {3, 3});
    EXPECT_FALSE(IsPointNearLine({3, 3}, dot, 10));
}

TEST(CLine, OrdersItsEndPointsAndReplacesThemByIndex)
{
    // The constructor puts the smaller x first, (1, 7) before (5, 2), and the centre is the
    // midpoint (3, 4.5); when x is equal, the smaller y comes first.
    CLine line({5, 2}, {1, 7});
    EXPECT_EQ(line.m_start.x, 1);
    EXPECT_EQ(line.m_start.y, 7);
    EXPECT_EQ(line.m_end.x, 5);
    EXPECT_EQ(line.m_centre.x, 3);
    EXPECT_EQ(line.m_centre.y, 4.5);
    const CLine vertical({3, 4}, {3, 1});
    EXPECT_EQ(vertical.m_start.y, 1);
    EXPECT_EQ(vertical.GetKind(), 0); // the geometry kind is kept apart
    EXPECT_EQ(vertical.m_geometryKind, 1);

    // Index 1 replaces the end point, and index 2 is refused with false.
    EXPECT_FALSE(line.SetPoint(2, {9, 9}));
    EXPECT_TRUE(line.SetPoint(1, {0, 0})); // stored as given, not reordered
    EXPECT_EQ(line.m_end.x, 0);
    EXPECT_EQ(line.m_start.x, 1);
}

TEST(CompareLines, SortByTheSmallerCoordinate)
{
    // Rows sort by y and columns by x; each predicate must return false for a line compared with
    // itself, because std::sort needs a strict ordering.
    CLine a({0, 5}, {10, 5}), b({0, 2}, {10, 2}), c({4, 0}, {4, 9}), d({1, 0}, {1, 9});
    std::vector<CLine*> rows = {&a, &b};
    std::sort(rows.begin(), rows.end(), CompareLinesByY);
    EXPECT_EQ(rows.front(), &b);
    std::vector<CLine*> columns = {&c, &d};
    std::sort(columns.begin(), columns.end(), CompareLinesByX);
    EXPECT_EQ(columns.front(), &d);
    EXPECT_FALSE(CompareLinesByY(&a, &a));
}

} // namespace
