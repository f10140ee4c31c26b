/*
 * Tests the one-step moves of a table's lines. Moving the right or bottom border inward scales the
 * inner lines along with it, while an inner line carries only the line ends lying exactly on it. A
 * move that would fold the table or scale a zero width is stopped, zero spans never leave
 * non-finite coordinates, and an index outside its list changes nothing. Build lays out a table
 * from border and inner positions, and Coordinates flattens every line so a table can be compared
 * before and after a move.
 */
#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/TableLineMoves.h"
#include "objects/CTable.h"

namespace
{

// A table with vertical lines at the given x from top to bottom and horizontal lines at the given y from
// left to right; the first and last of each list are the borders.
void Build(CTable& table, std::initializer_list<double> xs, std::initializer_list<double> ys)
{
    // Both lists need at least one value, since the first and last are read without a check; with
    // a single value, left equals right.
    const double left = *xs.begin(), right = *(xs.end() - 1);
    const double top = *ys.begin(), bottom = *(ys.end() - 1);
    // Vertical lines go to m_lines1 and horizontal ones to m_lines2 in the order given, so a
    // test's index matches its position in the list.
    for (double x : xs)
        table.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(x, top), LabelPoint(x, bottom)));
    for (double y : ys)
        table.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(left, y), LabelPoint(right, y)));
}

std::vector<double> Coordinates(const CTable& table)
{
    std::vector<double> values;
    // Vertical lines come first, with four values each in start x, start y, end x, end y order.
    // Two flattenings of one table compare equal only if no coordinate changed.
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list)
            for (double v : {line->m_start.x, line->m_start.y, line->m_end.x, line->m_end.y})
                values.push_back(v);
    return values;
}

void ExpectAllFinite(const CTable& table)
{
    // A division by a zero span would show up here as an infinity or NaN.
    for (double v : Coordinates(table))
        EXPECT_TRUE(std::isfinite(v));
}

TEST(TableLineMoves, TheRightBorderTakesTheInnerLinesAlongInProportion)
{
    CTable table;
    Build(table, {0, 1, 2, 4}, {0, 3});
    // The expected values imply a step of 0.01: the border goes from 4 to 3.99, and each inner x
    // scales by 3.99 / 4 = 0.9975, so 2 becomes 1.995 while the left border at 0 stays.
    EXPECT_EQ(MoveVerticalLineLeft(table, 3, TableLineStep), LineMove::Moved);
    const double expected[] = {0, 0.9975, 1.995, 3.99};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(table.m_lines1[k]->m_start.x, expected[k], 1e-12) << k;
        EXPECT_NEAR(table.m_lines1[k]->m_end.x, expected[k], 1e-12) << k;
    }
    for (const auto& line : table.m_lines2) {
        EXPECT_DOUBLE_EQ(line->m_start.x, 0);
        EXPECT_NEAR(line->m_end.x, 3.99, 1e-12); // the ends that lay on the border
    }
}

TEST(TableLineMoves, AnInnerLineTakesOnlyTheEndsExactlyOnIt)
{
    CTable table;
    Build(table, {0, 1, 2}, {0, 2});
    // An inner horizontal line from the left border to the inner vertical line, and one ending a hair off.
    table.m_lines2.insert(table.m_lines2.begin() + 1,
                          std::make_unique<CLine>(LabelPoint(0, 1), LabelPoint(1, 1)));
    // Both are inserted after the top border, so m_lines2 holds y 0, 1, 1.5 and 2 at indices 0 to
    // 3.
    table.m_lines2.insert(table.m_lines2.begin() + 2,
                          std::make_unique<CLine>(LabelPoint(0, 1.5), LabelPoint(1 + 1e-12, 1.5)));

    EXPECT_EQ(MoveVerticalLineRight(table, 1, TableLineStep), LineMove::Moved);
    EXPECT_DOUBLE_EQ(table.m_lines1[1]->m_start.x, 1.01);
    EXPECT_DOUBLE_EQ(table.m_lines2[1]->m_end.x, 1.01);
    // The end lying 1e-12 off the line is not taken along, because the match is exact, with no
    // tolerance.
    EXPECT_DOUBLE_EQ(table.m_lines2[2]->m_end.x, 1 + 1e-12);
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_end.x, 2); // the borders' ends stay

    EXPECT_EQ(MoveVerticalLineLeft(table, 1, TableLineStep), LineMove::Moved);
    // Moving back left returns to 1 only within rounding, hence the near comparisons.
    EXPECT_NEAR(table.m_lines1[1]->m_start.x, 1.0, 1e-12);
    EXPECT_NEAR(table.m_lines2[1]->m_end.x, 1.0, 1e-12);
}

TEST(TableLineMoves, HorizontalLinesMoveUpAndDownWithTheirAttachedEnds)
{
    CTable table;
    Build(table, {0, 4}, {0, 1, 3});
    EXPECT_EQ(MoveHorizontalLineUp(table, 2, TableLineStep), LineMove::Moved); // the bottom border
    EXPECT_NEAR(table.m_lines2[2]->m_start.y, 2.99, 1e-12);
    // The inner line at y 1 scales with the height: 1 x 2.99 / 3 = 1 - 0.01 / 3.
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, 1 - 1.0 / 3 * 0.01, 1e-12);
    EXPECT_NEAR(table.m_lines2[1]->m_end.y, 1 - 1.0 / 3 * 0.01, 1e-12);
    EXPECT_NEAR(table.m_lines1[0]->m_end.y, 2.99, 1e-12);
    EXPECT_DOUBLE_EQ(table.m_lines1[0]->m_start.y, 0);

    // Moving the top border down takes the vertical lines' starts along, from 0 to 0.01.
    EXPECT_EQ(MoveHorizontalLineDown(table, 0, TableLineStep), LineMove::Moved); // the top border
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_start.y, 0.01);
    EXPECT_DOUBLE_EQ(table.m_lines1[1]->m_start.y, 0.01);
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, 1 - 1.0 / 3 * 0.01, 1e-12); // no border case going down

    EXPECT_EQ(MoveHorizontalLineUp(table, 1, TableLineStep), LineMove::Moved); // inner: no scaling
    // An inner line moves by the plain step, a further 0.01 from 1 - 0.01 / 3.
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, 1 - 1.0 / 3 * 0.01 - 0.01, 1e-12);
}

TEST(TableLineMoves, TheLeftBorderMovesItsEndsByTheirShareOfTheWidth)
{
    CTable table;
    Build(table, {0, 2}, {0, 1});
    EXPECT_EQ(MoveVerticalLineRight(table, 0, TableLineStep), LineMove::Moved);
    EXPECT_DOUBLE_EQ(table.m_lines1[0]->m_start.x, 0.01);
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_start.x, 0.01); // (2 - 0) / 2 of the step
    EXPECT_DOUBLE_EQ(table.m_lines2[1]->m_start.x, 0.01);
    EXPECT_DOUBLE_EQ(table.m_lines2[1]->m_end.x, 2);
}

TEST(TableLineMoves, AMoveThatWouldFoldTheTableLeavesItUnchanged)
{
    CTable table;
    Build(table, {0, 1, 2}, {0, 2});
    // Both ends are set, so the line lies at 2.5, right of the border at 2.
    table.m_lines1[1]->m_start.x = table.m_lines1[1]->m_end.x = 2.5; // dragged past the right border
    const std::vector<double> before = Coordinates(table);
    EXPECT_EQ(MoveVerticalLineLeft(table, 1, TableLineStep), LineMove::Stopped);
    EXPECT_EQ(Coordinates(table), before);

    CTable noWidth; // horizontal lines that span nothing: the right move would divide by zero
    Build(noWidth, {0, 1, 2}, {0, 2});
    for (const auto& line : noWidth.m_lines2)
        line->m_end.x = line->m_start.x;
    const std::vector<double> flat = Coordinates(noWidth);
    for (int k : {0, 1, 2})
        EXPECT_EQ(MoveVerticalLineRight(noWidth, k, TableLineStep), LineMove::Stopped) << k;
    EXPECT_EQ(Coordinates(noWidth), flat);

    // With a single horizontal line, moving the right vertical line right is stopped as well.
    CTable oneRow;
    oneRow.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(0, 0), LabelPoint(0, 1)));
    oneRow.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1, 0), LabelPoint(1, 1)));
    oneRow.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0, 0), LabelPoint(1, 0)));
    EXPECT_EQ(MoveVerticalLineRight(oneRow, 1, TableLineStep), LineMove::Stopped);
}

TEST(TableLineMoves, BordersWithoutASpanNeverDivideByZero)
{
    CTable single; // one vertical line is its own right border: no span to share
    single.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1, 0), LabelPoint(1, 2)));
    single.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0, 0), LabelPoint(1, 0)));
    // The same line is both the left and the right border; it moves by the step from 1 to 0.99,
    // and the horizontal line's end follows.
    EXPECT_EQ(MoveVerticalLineLeft(single, 0, TableLineStep), LineMove::Moved);
    EXPECT_DOUBLE_EQ(single.m_lines1[0]->m_start.x, 0.99);
    EXPECT_DOUBLE_EQ(single.m_lines2[0]->m_end.x, 0.99);
    ExpectAllFinite(single);

    CTable collapsed; // the vertical lines have no height: the bottom border moves, inner lines stay
    Build(collapsed, {0, 2}, {0, 1, 3});
    for (const auto& line : collapsed.m_lines1)
        line->m_end.y = line->m_start.y;
    // With zero height the bottom border still moves from 3 to 2.99, but the inner line at 1 keeps
    // its place instead of scaling.
    EXPECT_EQ(MoveHorizontalLineUp(collapsed, 2, TableLineStep), LineMove::Moved);
    EXPECT_DOUBLE_EQ(collapsed.m_lines2[1]->m_start.y, 1);
    EXPECT_DOUBLE_EQ(collapsed.m_lines2[2]->m_start.y, 2.99);
    ExpectAllFinite(collapsed);
}

TEST(TableLineMoves, AnIndexOutsideItsListChangesNothing)
{
    CTable table;
    Build(table, {0, 2}, {0, 1});
    const std::vector<double> before = Coordinates(table);
    // With two lines in each list, index 2 is one past the end and -1 is below the start.
    EXPECT_EQ(MoveVerticalLineLeft(table, 2, TableLineStep), LineMove::InvalidIndex);
    EXPECT_EQ(MoveVerticalLineRight(table, -1, TableLineStep), LineMove::InvalidIndex);
    EXPECT_EQ(MoveHorizontalLineUp(table, 5, TableLineStep), LineMove::InvalidIndex);
    EXPECT_EQ(MoveHorizontalLineDown(table, 2, TableLineStep), LineMove::InvalidIndex);
    EXPECT_EQ(Coordinates(table), before);
    EXPECT_STREQ(InvalidLineIndexWarning, "Invalid line index for movement");
}

} // namespace
