#include <gtest/gtest.h>

#include "app/logic/TableLines.h"
#include "objects/CTable.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

// The label view at 100 pixels per unit with the label's corner at the canvas's corner; a table line
// takes points within 0.04 units.
class TableLinesTest : public ::testing::Test
{
  protected:
    TableLinesTest()
    {
        LayoutSettingsGuard::SetStartValues();
        ViewStateGuard::Set(true, 100.0);
    }

    // A one-by-three-quarter-unit outline dragged from (0.5, 0.5) to (1.5, 1.25).
    void Outline() { ASSERT_TRUE(AddTableOutline(m_table, LabelPoint(0.5, 0.5), LabelPoint(1.5, 1.25))); }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    CTable m_table;
};

TEST_F(TableLinesTest, AnOutlineMakesTwoSortedLinesEachWay)
{
    Outline();
    EXPECT_EQ(TableSizeText(LabelPoint(0.5, 0.5), LabelPoint(1.5, 1.25)), wxT("Table Size: (1.00, 0.75)"));
    ASSERT_EQ(m_table.m_lines1.size(), 2u);
    ASSERT_EQ(m_table.m_lines2.size(), 2u);
    EXPECT_DOUBLE_EQ(m_table.m_lines1[0]->m_start.x, 0.5);
    EXPECT_DOUBLE_EQ(m_table.m_lines1[1]->m_start.x, 1.5);
    EXPECT_DOUBLE_EQ(m_table.m_lines1[0]->m_start.y, 0.5); // ends ordered: top first
    EXPECT_DOUBLE_EQ(m_table.m_lines1[0]->m_end.y, 1.25);
    EXPECT_DOUBLE_EQ(m_table.m_lines2[0]->m_start.y, 0.5);
    EXPECT_DOUBLE_EQ(m_table.m_lines2[1]->m_start.y, 1.25);
    EXPECT_DOUBLE_EQ(m_table.m_lines2[1]->m_end.x, 1.5);
    EXPECT_EQ(m_table.GetKind(), KIND_TABLE_VERTICAL);
    EXPECT_TRUE(TableIsComplete(m_table));

    CTable dragged; // up and to the left: the lists are sorted all the same
    ASSERT_TRUE(AddTableOutline(dragged, LabelPoint(1.5, 1.25), LabelPoint(0.5, 0.5)));
    EXPECT_DOUBLE_EQ(dragged.m_lines1[0]->m_start.x, 0.5);
    EXPECT_DOUBLE_EQ(dragged.m_lines2[0]->m_start.y, 0.5);
    EXPECT_EQ(TableSizeText(LabelPoint(1.5, 1.25), LabelPoint(0.5, 0.5)), wxT("Table Size: (-1.00, -0.75)"));
}

TEST_F(TableLinesTest, AClickWithoutADragMakesNoTable)
{
    const LabelPoint cases[][2] = {
        {{1, 1}, {1, 1}},
        {{1, 1}, {1 + 1e-15, 1 + 1e-15}}, // the same pixel measured two ways in the sheet view
        {{1, 1}, {2, 1}},                 // no height
        {{1, 1}, {1, 2}},                 // no width
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(AddTableOutline(m_table, c[0], c[1]));
        EXPECT_TRUE(m_table.m_lines1.empty());
        EXPECT_TRUE(m_table.m_lines2.empty());
    }
    EXPECT_TRUE(AddTableOutline(m_table, LabelPoint(1, 1), LabelPoint(1.01, 1.01))); // one pixel each way
}

TEST_F(TableLinesTest, TheOutlineStaysOnTheLabelOrInItsCell)
{
    const LabelPoint limited = LimitToLabel(LabelPoint(2.5, 2.1)); // the label is 2 x 2
    EXPECT_DOUBLE_EQ(limited.x, 1.9);
    EXPECT_DOUBLE_EQ(limited.y, 1.9);
    const LabelPoint inside = LimitToLabel(LabelPoint(-0.5, 1.5));
    EXPECT_DOUBLE_EQ(inside.x, -0.5);
    EXPECT_DOUBLE_EQ(inside.y, 1.5);
    const LabelPoint release = TableReleasePoint(300, 100, 0, 0, true);
    EXPECT_DOUBLE_EQ(release.x, 1.9);
    EXPECT_DOUBLE_EQ(TableReleasePoint(300, 100, 0, 0, false).x, 3.0);

    // Sheet view at 10 pixels per unit: 3 x 4 cells of 2 x 2 from (1, 1), gaps 0.25 and 0.5.
    dSheetHorizontalSpace = 0.25;
    dSheetVerticalSpace = 0.5;
    ViewStateGuard::Set(false, 10.0);
    int row = -1, column = -1;
    RubberCellAtPixel(40, 40, row, column); // (4, 4): column 1, row 1
    EXPECT_EQ(column, 1);
    EXPECT_EQ(row, 1);
    struct Case {
        int x, y;
        LabelPoint expected;
    };
    const Case cases[] = {
        {40, 40, {0.75, 0.5}}, // the same cell
        {60, 40, {1.9, 0.5}},  // a column right of it
        {15, 65, {0.1, 1.9}},  // a column left, a row below
        {15, 15, {0.1, 0.1}},  // up and left
        {5, 5, {0, 0}},        // no cell
    };
    for (const Case& c : cases) {
        const LabelPoint r = TableReleasePoint(c.x, c.y, row, column, true);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(r.y, c.expected.y, 1e-12) << c.x << "," << c.y;
    }
    float pointerX = 200, pointerY = 20;
    LimitPointerToCell(pointerX, pointerY, row, column); // right border of column 1: (1 + 2 x 2.25) x 10
    EXPECT_FLOAT_EQ(pointerX, 55.0f);
    EXPECT_FLOAT_EQ(pointerY, 20.0f);
}

TEST_F(TableLinesTest, ANewLineStartsOnOneLineAndEndsOnTheNearestAcross)
{
    Outline();
    LabelPoint end;
    // On the left border at height 1.0: a horizontal line, released near the right border.
    NewLineStart start = StartTableLine(m_table, LabelPoint(0.55, 1.0));
    EXPECT_EQ(start.kind, NEW_LINE_HORIZONTAL);
    EXPECT_DOUBLE_EQ(start.start.x, 0.5);
    EXPECT_DOUBLE_EQ(start.start.y, 1.0);
    ASSERT_TRUE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(1.45, 1.1), end));
    EXPECT_DOUBLE_EQ(end.x, 1.5);
    EXPECT_DOUBLE_EQ(end.y, 1.0);
    ASSERT_EQ(m_table.m_lines2.size(), 3u);
    EXPECT_DOUBLE_EQ(m_table.m_lines2[1]->m_start.y, 1.0); // sorted in between
    EXPECT_EQ(m_table.GetKind(), KIND_TABLE_HORIZONTAL);

    // From the top border down: released between y 1.0 and 1.25 it ends on the nearer one.
    start = StartTableLine(m_table, LabelPoint(1.0, 0.45));
    EXPECT_EQ(start.kind, NEW_LINE_VERTICAL);
    ASSERT_TRUE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(1.0, 1.1), end));
    EXPECT_DOUBLE_EQ(end.y, 1.0);
    ASSERT_TRUE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(1.0, 1.15), end));
    EXPECT_DOUBLE_EQ(end.y, 1.25);
    ASSERT_TRUE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(1.0, 9), end));
    EXPECT_DOUBLE_EQ(end.y, 1.25); // beyond the last line: the last one
    EXPECT_EQ(m_table.m_lines1.size(), 5u);
}

TEST_F(TableLinesTest, SomePressesAndReleasesAddNoLine)
{
    Outline();
    EXPECT_EQ(StartTableLine(m_table, LabelPoint(0.5, 0.5)).kind, NEW_LINE_NONE); // a crossing
    EXPECT_EQ(StartTableLine(m_table, LabelPoint(1.0, 0.9)).kind, NEW_LINE_NONE); // no line near
    LabelPoint end(-1, -1);
    const NewLineStart start = StartTableLine(m_table, LabelPoint(1.5, 1.0));
    ASSERT_EQ(start.kind, NEW_LINE_HORIZONTAL);
    EXPECT_FALSE(
        FinishTableLine(m_table, start.kind, start.start, LabelPoint(0.35, 1.0), end)); // left of all
    EXPECT_FALSE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(1.45, 1.0), end)); // no length
    EXPECT_TRUE(FinishTableLine(m_table, start.kind, start.start, LabelPoint(0.45, 1.0), end));  // within 0.1
    EXPECT_DOUBLE_EQ(end.x, 0.5);
    EXPECT_EQ(m_table.m_lines2.size(), 3u);

    CTable open; // one list only: not a table yet
    open.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(0.5, 0.5), LabelPoint(0.5, 1)));
    EXPECT_EQ(StartTableLine(open, LabelPoint(0.5, 0.7)).kind, NEW_LINE_NONE);

    // A line without length has no direction: it starts no line and divides nothing.
    m_table.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1, 1), LabelPoint(1, 1)));
    EXPECT_EQ(StartTableLine(m_table, LabelPoint(1, 1.0)).kind, NEW_LINE_VERTICAL);
}

TEST_F(TableLinesTest, LinesAreTakenWithinAFewPixelsOnly)
{
    Outline();
    const CLine& left = *m_table.m_lines1[0];
    EXPECT_TRUE(IsNearTableLine(LabelPoint(0.53, 1.0), left));
    EXPECT_FALSE(IsNearTableLine(LabelPoint(0.55, 1.0), left));
    EXPECT_FALSE(IsNearTableLine(LabelPoint(1.0, 1.0), left)); // well inside the table
    EXPECT_FALSE(IsNearTableLine(LabelPoint(0.5, 1.3), left)); // beyond its end
}

TEST_F(TableLinesTest, LinesCanBeSelectedAfterAnObjectWasSelectedAndDeselected)
{
    Outline();
    int selectedIndex = 0; // an object was selected once; its selection has since been cleared
    EXPECT_FALSE(SelectTableLineAt(m_table, LabelPoint(1.0, 0.9), selectedIndex));
    EXPECT_EQ(selectedIndex, 0);
    EXPECT_TRUE(SelectTableLineAt(m_table, LabelPoint(1.5, 1.0), selectedIndex));
    EXPECT_EQ(selectedIndex, -1);
    EXPECT_EQ(m_table.m_selectedLine, std::make_pair(int(VERTICAL_LINES), 1));
    EXPECT_EQ(m_table.m_lines1[1]->m_state, STATE_LINE_DRAGGED);
    EXPECT_EQ(m_table.m_lines1[0]->m_state, STATE_IDLE);

    EXPECT_TRUE(SelectTableLineAt(m_table, LabelPoint(1.0, 1.25), selectedIndex)); // horizontal
    EXPECT_EQ(m_table.m_selectedLine, std::make_pair(int(HORIZONTAL_LINES), 1));
    EXPECT_EQ(m_table.m_lines1[1]->m_state, STATE_IDLE);

    // At a corner the vertical line wins and the horizontal one is let go.
    EXPECT_TRUE(SelectTableLineAt(m_table, LabelPoint(0.5, 0.5), selectedIndex));
    EXPECT_EQ(m_table.m_selectedLine, std::make_pair(int(VERTICAL_LINES), 0));
    EXPECT_EQ(m_table.m_lines2[0]->m_state, STATE_IDLE);
    EXPECT_EQ(m_table.m_lines2[1]->m_state, STATE_IDLE);
}

TEST_F(TableLinesTest, HoveringMarksTheLinesUnderThePointerOnly)
{
    Outline();
    EXPECT_EQ(HoverTableLines(m_table, LabelPoint(1.0, 1.25)), HORIZONTAL_LINES);
    EXPECT_EQ(m_table.m_lines2[1]->m_state, STATE_HOVER);
    EXPECT_EQ(HoverInfoText(HORIZONTAL_LINES), wxT("selected horizontal"));
    EXPECT_EQ(HoverTableLines(m_table, LabelPoint(1.5, 1.24)), VERTICAL_LINES);
    EXPECT_EQ(m_table.m_lines1[1]->m_state, STATE_HOVER);
    EXPECT_EQ(m_table.m_lines2[1]->m_state, STATE_IDLE);
    EXPECT_EQ(HoverInfoText(VERTICAL_LINES), wxT("selected vertical"));
    EXPECT_EQ(HoverTableLines(m_table, LabelPoint(1.0, 1.0)), NO_LINE_LIST);
    for (const auto* list : {&m_table.m_lines1, &m_table.m_lines2})
        for (const auto& line : *list)
            EXPECT_EQ(line->m_state, STATE_IDLE);
    EXPECT_EQ(m_table.m_selectedLine, std::make_pair(-1, -1));
}

TEST_F(TableLinesTest, AHeldLineFollowsThePointerUntilTheButtonIsUp)
{
    Outline();
    int selectedIndex = -1;
    ASSERT_TRUE(SelectTableLineAt(m_table, LabelPoint(1.5, 1.0), selectedIndex));
    LabelPoint anchor(15, 10);
    EXPECT_FALSE(DragSelectedLine(m_table, anchor, LabelPoint(15.25, 10.5), true));
    const CLine& line = *m_table.m_lines1[1];
    EXPECT_DOUBLE_EQ(line.m_start.x, 1.75);
    EXPECT_DOUBLE_EQ(line.m_start.y, 1.0);
    EXPECT_DOUBLE_EQ(line.m_end.y, 1.75);
    EXPECT_DOUBLE_EQ(anchor.x, 15.25);
    EXPECT_TRUE(DragSelectedLine(m_table, anchor, LabelPoint(16, 11), false));
    EXPECT_EQ(line.m_state, STATE_IDLE);
    EXPECT_DOUBLE_EQ(line.m_start.x, 1.75);

    EXPECT_EQ(TakeUpSelectedLine(m_table), &line); // the next press takes it up again
    EXPECT_EQ(line.m_state, STATE_LINE_DRAGGED);

    m_table.m_lines1.back()->m_state = STATE_IDLE;
    m_table.ClearLines(); // lines cleared since: nothing is taken up and the hold ends
    m_table.m_selectedLine = {VERTICAL_LINES, 1};
    EXPECT_EQ(TakeUpSelectedLine(m_table), nullptr);
    EXPECT_TRUE(DragSelectedLine(m_table, anchor, LabelPoint(1, 1), true));
}

} // namespace
