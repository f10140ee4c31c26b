// The table's data: start values, unit conversion of its lines and clearing them.

#include <gtest/gtest.h>

#include "objects/CTable.h"

namespace
{
// Counts how many lines are still alive, to see that the table deletes the ones it owns.
struct CountedLine : CLine {
    static int alive;
    CountedLine(const LabelPoint& p, const LabelPoint& q) : CLine(p, q) { ++alive; }
    ~CountedLine() override { --alive; }
};
int CountedLine::alive = 0;
} // namespace

TEST(CTable, DefaultTableHasTheStartValues)
{
    const auto table = MakeDefaultTable();
    EXPECT_EQ(table->m_lineStyle, TABLE_WAVE);
    EXPECT_DOUBLE_EQ(table->m_lineWidth, 0.1);
    EXPECT_TRUE(table->m_lines1.empty() && table->m_lines2.empty());
    EXPECT_EQ(table->m_selectedLine, std::make_pair(-1, -1));
    EXPECT_EQ(TablePatternPath(TABLE_SCALLOP), wxT("\\image\\scallop.png"));
    EXPECT_EQ(TablePatternPath(TABLE_ZIGZAG), wxT("\\image\\zigzag.png"));
    EXPECT_TRUE(TablePatternPath(TABLE_SOLID).empty());
}

// End points scale by 25.4 either way and come back; the width (inches) and the centres stay; null
// entries are passed over.
TEST(CTable, ConvertUnitsScalesTheEndPointsOnly)
{
    CTable table;
    table.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(1, 0.5), LabelPoint(1, 2)));
    table.m_lines1.push_back(nullptr);
    table.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0.25, 1.5), LabelPoint(3, 1.5)));
    const LabelPoint centre = table.m_lines2[0]->m_centre;

    table.ConvertUnits(true);
    EXPECT_DOUBLE_EQ(table.m_lines1[0]->m_start.x, 25.4);
    EXPECT_DOUBLE_EQ(table.m_lines1[0]->m_start.y, 12.7);
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_end.x, 76.2);
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_end.y, 38.1);
    EXPECT_DOUBLE_EQ(table.m_lineWidth, 0.1);
    EXPECT_DOUBLE_EQ(table.m_lines2[0]->m_centre.x, centre.x);

    table.ConvertUnits(false);
    EXPECT_NEAR(table.m_lines1[0]->m_start.y, 0.5, 1e-12);
    EXPECT_NEAR(table.m_lines1[0]->m_end.y, 2.0, 1e-12);
    EXPECT_NEAR(table.m_lines2[0]->m_start.x, 0.25, 1e-12);
    EXPECT_DOUBLE_EQ(table.m_lineWidth, 0.1);
}

// Clearing deletes every line of both lists, skips null entries and empties the lists; the table
// deletes what is left with itself.
TEST(CTable, ClearLinesDeletesAndEmptiesBothLists)
{
    {
        CTable table;
        table.m_lines1.emplace_back(new CountedLine({1, 0}, {1, 2}));
        table.m_lines1.emplace_back(nullptr);
        table.m_lines1.emplace_back(new CountedLine({2, 0}, {2, 2}));
        table.m_lines2.emplace_back(new CountedLine({0, 1}, {3, 1}));
        table.m_selectedLine = {2, 0};
        EXPECT_EQ(CountedLine::alive, 3);
        table.ClearLines();
        EXPECT_EQ(CountedLine::alive, 0);
        EXPECT_TRUE(table.m_lines1.empty());
        EXPECT_TRUE(table.m_lines2.empty());
        EXPECT_EQ(table.m_selectedLine, std::make_pair(-1, -1));
        table.m_lines2.emplace_back(new CountedLine({0, 1}, {3, 1}));
    }
    EXPECT_EQ(CountedLine::alive, 0);
}
