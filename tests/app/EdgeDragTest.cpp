#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "app/logic/EdgeDrag.h"
#include "app/logic/HitTest.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

// Label view at 100 pixels per unit with the label's corner at the canvas's: label point (x, y) is
// pixel (100 x, 100 y). A picture's dead zone is then 5 pixels, a barcode's 1.
class EdgeDragTest : public ::testing::Test
{
  protected:
    EdgeDragTest() { ViewStateGuard::Set(true, 100.0); }

    // One movement to the label point c; the pointer pixel follows from it.
    EdgeStep Step(CObject& object, const EdgeHold& hold, const LabelPoint& c)
    {
        return EdgeDragStep(object, hold, m_anchor, c, LabelPoint(c.x * 100, c.y * 100));
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    LabelPoint m_anchor;
};

TEST_F(EdgeDragTest, TheGrabRecordsTheMidlineParallelToTheGrabbedEdge)
{
    CPicture picture(LabelPoint(1, 1), 2, 1);
    const EdgeHold top = StartEdgeHold(picture, HIT_TOP, LabelPoint(2, 1));
    EXPECT_DOUBLE_EQ(top.pressCentre.x, 2);
    EXPECT_DOUBLE_EQ(top.pressCentre.y, 1.5);
    EXPECT_DOUBLE_EQ(top.midlineStart.x, 1);
    EXPECT_DOUBLE_EQ(top.midlineStart.y, 1.5);
    EXPECT_DOUBLE_EQ(top.midlineEnd.x, 3);
    EXPECT_DOUBLE_EQ(top.midlineEnd.y, 1.5);
    EXPECT_EQ(top.pressSide, -1);
    EXPECT_DOUBLE_EQ(top.pressDistance, 0.5);

    const EdgeHold left = StartEdgeHold(picture, HIT_LEFT, LabelPoint(1, 1.5));
    EXPECT_DOUBLE_EQ(left.midlineStart.x, 2);
    EXPECT_DOUBLE_EQ(left.midlineStart.y, 1);
    EXPECT_DOUBLE_EQ(left.midlineEnd.y, 2);
    EXPECT_EQ(left.pressSide, 1);
    EXPECT_DOUBLE_EQ(left.pressDistance, 1.0);
}

TEST_F(EdgeDragTest, AnEdgeWithoutLengthGivesAFiniteRecord)
{
    CPicture flat(LabelPoint(1, 1), 0, 1); // no width: its top edge is a point
    const EdgeHold hold = StartEdgeHold(flat, HIT_TOP, LabelPoint(1, 1));
    EXPECT_TRUE(std::isfinite(hold.pressDistance));
    EXPECT_DOUBLE_EQ(hold.pressDistance, 0.5);
    EXPECT_EQ(hold.pressSide, 0);
    m_anchor = LabelPoint(1, 1);
    Step(flat, hold, LabelPoint(1, 0.8));
    EXPECT_TRUE(std::isfinite(flat.m_height));
    EXPECT_TRUE(std::isfinite(flat.m_position.y));
}

TEST_F(EdgeDragTest, SmallMovementsAddUpAgainstTheAnchorThenGrowByHalfTheDistance)
{
    CPicture picture(LabelPoint(1, 1), 2, 1);
    const EdgeHold hold = StartEdgeHold(picture, HIT_TOP, LabelPoint(2, 1));
    m_anchor = LabelPoint(2, 1);

    EXPECT_EQ(Step(picture, hold, LabelPoint(2, 0.97)), EdgeStep::DeadZone); // 3 pixels: within 5
    EXPECT_DOUBLE_EQ(picture.m_height, 1);
    EXPECT_DOUBLE_EQ(m_anchor.y, 1);
    EXPECT_EQ(picture.m_scaleDirection, 0);

    EXPECT_EQ(Step(picture, hold, LabelPoint(2, 0.9)), EdgeStep::Resized); // 10 pixels from the anchor
    EXPECT_NEAR(picture.m_height, 1.05, 1e-12);
    EXPECT_NEAR(picture.m_position.y, 0.95, 1e-12);
    EXPECT_DOUBLE_EQ(picture.m_position.x, 1);
    EXPECT_DOUBLE_EQ(m_anchor.y, 0.9);
    EXPECT_EQ(picture.m_scaleDirection, 0);
    EXPECT_NEAR(picture.m_centre.y, 0.95 + 1.05 / 2, 1e-12); // the outline followed
}

struct EdgeCase {
    int edge;
    LabelPoint press, pointer;
    ObjectRect expected;
};

TEST_F(EdgeDragTest, EachEdgeGrowsAwayFromTheCentreAndShrinksTowardIt)
{
    // A 2 x 1 picture at (1, 1); each drag moves the pointer 0.2 units, so the edge moves 0.1.
    const EdgeCase cases[] = {
        {HIT_TOP, {2, 1}, {2, 0.8}, {1, 0.9, 2, 1.1}},
        {HIT_TOP, {2, 1}, {2, 1.2}, {1, 1.1, 2, 0.9}},
        {HIT_RIGHT, {3, 1.5}, {3.2, 1.5}, {1, 1, 2.1, 1}},
        {HIT_RIGHT, {3, 1.5}, {2.8, 1.5}, {1, 1, 1.9, 1}},
        {HIT_BOTTOM, {2, 2}, {2, 2.2}, {1, 1, 2, 1.1}},
        {HIT_BOTTOM, {2, 2}, {2, 1.8}, {1, 1, 2, 0.9}},
        {HIT_LEFT, {1, 1.5}, {0.8, 1.5}, {0.9, 1, 2.1, 1}},
        {HIT_LEFT, {1, 1.5}, {1.2, 1.5}, {1.1, 1, 1.9, 1}},
    };
    for (const EdgeCase& c : cases) {
        CPicture picture(LabelPoint(1, 1), 2, 1);
        const EdgeHold hold = StartEdgeHold(picture, c.edge, c.press);
        m_anchor = c.press;
        EXPECT_EQ(Step(picture, hold, c.pointer), EdgeStep::Resized) << c.edge << " to " << c.pointer.x;
        EXPECT_NEAR(picture.m_position.x, c.expected.x, 1e-12) << c.edge;
        EXPECT_NEAR(picture.m_position.y, c.expected.y, 1e-12) << c.edge;
        EXPECT_NEAR(picture.m_width, c.expected.width, 1e-12) << c.edge;
        EXPECT_NEAR(picture.m_height, c.expected.height, 1e-12) << c.edge;
    }
}

TEST_F(EdgeDragTest, TheRightEdgeOfATallObjectShrinksByItsOwnDistance)
{
    // The pointer lies a whole unit below the top edge; measured from the right edge it leads by 0.1.
    CPicture picture(LabelPoint(1, 1), 0.5, 2);
    const EdgeHold hold = StartEdgeHold(picture, HIT_RIGHT, LabelPoint(1.5, 2));
    m_anchor = LabelPoint(1.5, 2);
    EXPECT_EQ(Step(picture, hold, LabelPoint(1.4, 2)), EdgeStep::Resized);
    EXPECT_NEAR(picture.m_width, 0.45, 1e-12);

    CPicture other(LabelPoint(1, 1), 0.5, 2);
    const EdgeHold leftHold = StartEdgeHold(other, HIT_LEFT, LabelPoint(1, 2));
    m_anchor = LabelPoint(1, 2);
    EXPECT_EQ(Step(other, leftHold, LabelPoint(1.1, 2)), EdgeStep::Resized);
    EXPECT_NEAR(other.m_width, 0.45, 1e-12);
    EXPECT_NEAR(other.m_position.x, 1.05, 1e-12);
}

TEST_F(EdgeDragTest, CrossingTheMidlineStopsTheResizing)
{
    CPicture picture(LabelPoint(1, 1), 2, 1);
    const EdgeHold hold = StartEdgeHold(picture, HIT_TOP, LabelPoint(2, 1));
    m_anchor = LabelPoint(2, 1.45);
    EXPECT_EQ(Step(picture, hold, LabelPoint(2, 1.7)), EdgeStep::Refused);
    EXPECT_DOUBLE_EQ(picture.m_height, 1);
    EXPECT_EQ(picture.m_scaleDirection, 1); // kept when nothing changed
}

TEST_F(EdgeDragTest, ShrinkingStopsAtTwoTenthsAndNeverReachesZero)
{
    // Bottom edge of a 2 x 0.3 picture at (1, 1): centre (2, 1.15).
    auto grab = [](CPicture& picture) { return StartEdgeHold(picture, HIT_BOTTOM, LabelPoint(2, 1.3)); };

    CPicture lastStep(LabelPoint(1, 1), 2, 0.3);
    EdgeHold hold = grab(lastStep);
    m_anchor = LabelPoint(2.2, 1.3); // 0.15 of Manhattan half-distance to (2, 1.2)
    EXPECT_EQ(Step(lastStep, hold, LabelPoint(2, 1.2)), EdgeStep::Resized);
    EXPECT_NEAR(lastStep.m_height, 0.15, 1e-12); // the test comes before the step

    m_anchor = LabelPoint(2.2, 1.3);
    EXPECT_EQ(Step(lastStep, hold, LabelPoint(2, 1.2)), EdgeStep::Refused); // 0.15 is not above 0.2
    EXPECT_NEAR(lastStep.m_height, 0.15, 1e-12);

    CPicture bigStep(LabelPoint(1, 1), 2, 0.3);
    hold = grab(bigStep);
    m_anchor = LabelPoint(3.5, 1.3); // a fast sweep toward the centre: 0.8 units in one step
    EXPECT_EQ(Step(bigStep, hold, LabelPoint(2, 1.2)), EdgeStep::Refused);
    EXPECT_DOUBLE_EQ(bigStep.m_height, 0.3);
    EXPECT_GT(bigStep.m_height, 0);
}

TEST_F(EdgeDragTest, BarcodesHaveAOnePixelDeadZoneAndTheSheetViewResizesNothing)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1)); // 1.0 x 0.8
    EXPECT_DOUBLE_EQ(EdgeDeadZone(*barcode), 1.0);
    dLabelViewZoom = 2.5;
    EXPECT_DOUBLE_EQ(EdgeDeadZone(CPicture(LabelPoint(0, 0))), 12.5);

    const EdgeHold hold = StartEdgeHold(*barcode, HIT_RIGHT, LabelPoint(2, 1.4));
    m_anchor = LabelPoint(2, 1.4);
    // The pointer must lead the edge by a tenth of the press's distance from the midline first.
    EXPECT_EQ(Step(*barcode, hold, LabelPoint(2.02, 1.4)), EdgeStep::Refused);
    EXPECT_EQ(Step(*barcode, hold, LabelPoint(2.12, 1.4)), EdgeStep::Resized);
    EXPECT_NEAR(barcode->m_width, 1.05, 1e-12);
    EXPECT_DOUBLE_EQ(barcode->m_height, 0.8);

    bLabelView = false;
    EXPECT_EQ(Step(*barcode, hold, LabelPoint(2.5, 1.4)), EdgeStep::NotInLabelView);
    EXPECT_NEAR(barcode->m_width, 1.05, 1e-12);
}

} // namespace
