/*
 * Checks the mouse-editing logic of the label view without a window: the pointer position text,
 * step-by-step moving and rotating, the grab or hover state chosen from a hit result, the drag
 * action for a held object, and finding or releasing held objects. Each test sets the shared view
 * state through ViewStateGuard and the unit through the global bUseMetric. The fixture's two
 * guards restore both afterwards. Hit tests use two overlapping pictures, and the later one in the
 * list counts as drawn on top.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/HitTest.h"
#include "app/logic/MouseEditing.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

class MouseEditingTest : public ::testing::Test
{
  protected:
    // Members are built before each test body runs, so both guards capture the layout and view
    // settings before a test changes them and put them back when the fixture is destroyed.
    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
};

TEST_F(MouseEditingTest, ThePositionTextShowsTheUnitAndNoNegativeValues)
{
    // The expectations match (pixel - offset) / scale with 5 pixels a unit and offsets 10 and 20:
    // (137 - 10) / 5 = 25.40 and (70 - 20) / 5 = 10.00, while (5 - 10) / 5 = -1 is shown as 0.00.
    ViewStateGuard::Set(true, 5.0, 10.0, 20.0);
    bUseMetric = true;
    EXPECT_EQ(PointerPositionText(137, 70), wxT("Mouse Position: (25.40 mm, 10.00 mm)"));
    EXPECT_EQ(PointerPositionText(5, 70), wxT("Mouse Position: (0.00 mm, 10.00 mm)"));
    bUseMetric = false;
    ViewStateGuard::Set(true, 96.0, 0.0, 0.0);
    // At 96 pixels a unit with no offset, 144 gives 1.50 inch and the negative y of -3 again reads
    // 0.00.
    EXPECT_EQ(PointerPositionText(144, -3), wxT("Mouse Position: (1.50 inch, 0.00 inch)"));
}

TEST_F(MouseEditingTest, AMoveFollowsThePointerExactlyInAnyNumberOfSteps)
{
    ViewStateGuard::Set(true, 100.0, 37.0, 11.0);
    CPicture picture(LabelPoint(1, 1));
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1));
    LabelPoint pictureAnchor = PointerInUnits(100, 100), barcodeAnchor = pictureAnchor;
    for (int x = 101; x <= 120; ++x) {
        MoveStep(picture, pictureAnchor, PointerInUnits(x, 100));
        MoveStep(*barcode, barcodeAnchor, PointerInUnits(x, 100));
    }
    // Twenty one-pixel steps at 100 pixels a unit add 0.2 to x, and EXPECT_NEAR leaves room for
    // rounding in the summed steps; y is never moved and stays exactly 1.
    EXPECT_NEAR(picture.m_position.x, 1.2, 1e-12);
    EXPECT_DOUBLE_EQ(picture.m_position.y, 1.0);
    EXPECT_NEAR(barcode->m_origin.x, 1.2, 1e-12);
    EXPECT_DOUBLE_EQ(barcode->m_position.x, 0.0); // a barcode's corner is its origin
    // Each MoveStep updates the anchor, which ends exactly on 1.2.
    EXPECT_DOUBLE_EQ(pictureAnchor.x, 1.2);
}

TEST_F(MouseEditingTest, EachRotationStepTurnsByOneDegree)
{
    struct Case {
        LabelPoint from, to;
        int degrees;
    };
    // Only the sign of the turn depends on the direction, never the distance, and a pointer that
    // has not moved still turns by +1.
    const Case cases[] = {
        {{1, 1}, {0.9, 0.9}, -1}, // up and left: left wins
        {{1, 1}, {1.1, 1.1}, -1}, // down and right: down wins
        {{1, 1}, {1.1, 0.9}, 1},  // up and right
        {{1, 1}, {5, 1}, 1},      // however far
        {{1, 1}, {1, 1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotationStepDegrees(c.from, c.to), c.degrees) << c.to.x << "," << c.to.y;

    CPicture picture(LabelPoint(0, 0));
    LabelPoint anchor(1, 1);
    // Traced from the anchor (1, 1): right and up to (3, 0) gives +1, right and up again to (4,
    // -1) gives +1, then left to (3, -1) gives -1, so the angle ends at 1 degree and the anchor's
    // x ends at 3.
    RotateStep(picture, anchor, LabelPoint(3, 0));
    RotateStep(picture, anchor, LabelPoint(4, -1));
    RotateStep(picture, anchor, LabelPoint(3, -1));
    EXPECT_DOUBLE_EQ(picture.m_angle, 1.0);
    EXPECT_DOUBLE_EQ(anchor.x, 3.0);
}

TEST_F(MouseEditingTest, APressGrabsForAMoveARotationOrAnEdgeDrag)
{
    CPicture picture(LabelPoint(0, 0));
    EXPECT_EQ(GrabStateFor(picture, HIT_INSIDE, false), STATE_MOVING);
    EXPECT_EQ(GrabStateFor(picture, HIT_INSIDE, true), STATE_ROTATING);
    // The loop assumes the edge results form one contiguous range from HIT_TOP to HIT_LEFT; every
    // edge scales whether or not the rotate flag is set.
    for (int edge = HIT_TOP; edge <= HIT_LEFT; ++edge) {
        EXPECT_EQ(GrabStateFor(picture, edge, false), STATE_SCALING);
        EXPECT_EQ(GrabStateFor(picture, edge, true), STATE_SCALING);
    }
    EXPECT_EQ(GrabStateFor(picture, HIT_OUTSIDE, false), -1);
    CObject other; // no rectangle of its own: never grabbed by an edge
    EXPECT_EQ(GrabStateFor(other, HIT_TOP, false), -1);

    EXPECT_EQ(HoverLookFor(HIT_INSIDE).state, STATE_HOVER);
    EXPECT_FALSE(HoverLookFor(HIT_INSIDE).sizingCursor);
    EXPECT_TRUE(HoverLookFor(HIT_LEFT).sizingCursor);
    EXPECT_EQ(HoverLookFor(HIT_OUTSIDE).state, STATE_IDLE);
    EXPECT_FALSE(HoverLookFor(HIT_OUTSIDE).sizingCursor);
}

TEST_F(MouseEditingTest, HoldsGoOnOnlyWhileTheButtonIsDown)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1));
    struct Case {
        int state;
        bool mouseDown;
        DragAction action;
    };
    // A held state maps to its drag action only while the button is down and to EndHold once it is
    // up; the states shown that are not held give Nothing.
    const Case cases[] = {
        {STATE_MOVING, true, DragAction::Move},      {STATE_MOVING, false, DragAction::EndHold},
        {STATE_ROTATING, true, DragAction::Rotate},  {STATE_ROTATING, false, DragAction::EndHold},
        {STATE_SCALING, true, DragAction::EdgeDrag}, {STATE_SELECTED, true, DragAction::Nothing},
        {STATE_IDLE, false, DragAction::Nothing},
    };
    for (const Case& c : cases) {
        barcode->m_state = c.state;
        EXPECT_EQ(DragActionFor(*barcode, c.mouseDown), c.action) << c.state << " " << c.mouseDown;
    }
}

TEST_F(MouseEditingTest, TheReleaseLetsGoOfHeldObjectsOnly)
{
    CPicture picture(LabelPoint(0, 0));
    for (int state : {STATE_MOVING, STATE_SCALING, STATE_ROTATING}) {
        picture.m_state = state;
        EXPECT_TRUE(IsHeldObject(picture)) << state;
    }
    for (int state : {STATE_IDLE, STATE_HOVER, STATE_SELECTED}) {
        picture.m_state = state;
        EXPECT_FALSE(IsHeldObject(picture)) << state;
    }
    // A plain CObject in STATE_MOVING is still not reported as held, so the check depends on the
    // object's kind as well as its state.
    CObject other;
    other.m_state = STATE_MOVING;
    EXPECT_FALSE(IsHeldObject(other));
}

TEST_F(MouseEditingTest, TheReleaseFindsTheHeldObjectAndAPressClearsADoubleClickSelection)
{
    std::vector<std::unique_ptr<CObject>> design;
    for (int i = 0; i < 3; ++i)
        design.push_back(std::make_unique<CPicture>(LabelPoint(i, 0)));
    EXPECT_EQ(HeldObjectIndex(design), -1);
    design[2]->m_state = STATE_SCALING;
    EXPECT_EQ(HeldObjectIndex(design), 2);

    // With nothing selected the clear returns false and changes nothing; with two objects selected
    // it returns true and sets each of them to STATE_IDLE.
    EXPECT_FALSE(ClearDoubleClickSelection(design));
    EXPECT_EQ(design[2]->m_state, STATE_SCALING); // other states are not touched
    design[0]->m_state = STATE_SELECTED;
    design[1]->m_state = STATE_SELECTED;
    EXPECT_TRUE(ClearDoubleClickSelection(design));
    EXPECT_EQ(design[0]->m_state, STATE_IDLE);
    EXPECT_EQ(design[1]->m_state, STATE_IDLE);
}

// Two overlapping pictures in the label view at 100 pixels per unit: the first covers pixels 100 to 300,
// the second, drawn on top, 200 to 400 (both 100 to 200 high).
std::vector<std::unique_ptr<CObject>> OverlappingPictures()
{
    std::vector<std::unique_ptr<CObject>> design;
    design.push_back(std::make_unique<CPicture>(LabelPoint(1, 1), 2, 1));
    design.push_back(std::make_unique<CPicture>(LabelPoint(2, 1), 2, 1));
    return design;
}

TEST_F(MouseEditingTest, APressTakesTheTopmostObjectUnderIt)
{
    ViewStateGuard::Set(true, 100.0);
    auto design = OverlappingPictures();
    struct Case {
        double x, y;
        int index, result;
    };
    const Case cases[] = {
        {250, 150, 1, HIT_INSIDE}, // both: the one on top
        {150, 150, 0, HIT_INSIDE}, {350, 150, 1, HIT_INSIDE},
        {300, 150, 1, HIT_INSIDE}, // the first one's right edge lies under the second
        {200, 150, 1, HIT_LEFT},   {500, 150, -1, HIT_OUTSIDE},
    };
    for (const Case& c : cases) {
        const LabelPoint point(c.x, c.y);
        // The pixel position is passed as both points; the second picture wins any overlap,
        // including the first one's right edge at 300, and its own left edge at 200 reports
        // HIT_LEFT.
        const ObjectHit hit = TopmostObjectAt(design, point, point);
        EXPECT_EQ(hit.index, c.index) << c.x;
        EXPECT_EQ(hit.result, c.result) << c.x;
    }
}

TEST_F(MouseEditingTest, HoverMarksEveryObjectUnderThePointerAndTheCursorFollowsTheTopmost)
{
    ViewStateGuard::Set(true, 100.0);
    auto design = OverlappingPictures();
    // HoverObjects returns whether the sizing cursor should show, taken from the topmost object's
    // hit; at 250 both pictures are entered, so both hover and the cursor stays normal.
    EXPECT_FALSE(HoverObjects(design, LabelPoint(250, 150)));
    EXPECT_EQ(design[0]->m_state, STATE_HOVER);
    EXPECT_EQ(design[1]->m_state, STATE_HOVER);

    // On the first one's right edge, inside the second one on top: no sizing cursor.
    EXPECT_FALSE(HoverObjects(design, LabelPoint(300, 150)));
    // On the top one's left edge: the sizing cursor, though the object below is only entered there.
    EXPECT_TRUE(HoverObjects(design, LabelPoint(200, 150)));

    EXPECT_FALSE(HoverObjects(design, LabelPoint(150, 150)));
    EXPECT_EQ(design[1]->m_state, STATE_IDLE);

    design[0]->m_state = STATE_SELECTED; // a selected object keeps its state
    HoverObjects(design, LabelPoint(500, 150));
    EXPECT_EQ(design[0]->m_state, STATE_SELECTED);
}

} // namespace
