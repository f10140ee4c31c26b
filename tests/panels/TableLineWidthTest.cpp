/*
 * Steps a table line width from 0.1 by repeated clicks in each unit and compares the three-decimal
 * text, showing where each unit caps and floors.
 */
#include <gtest/gtest.h>

#include "panels/logic/TableLineWidth.h"

TEST(TableLineWidthTest, StepsStopAtTheCapAndTheFloorOfEachUnit)
{
    struct Case {
        bool metric;
        int direction;
        int clicks;
        const char* shown; // after that many clicks from 0.1
    };
    // Inches move by 0.05: eight clicks would reach 0.5 and are held at 0.48, and downward steps
    // stop at 0.005. Millimetres move by 0.127: nine clicks give 1.243, held at 1.2192, and 0.1 -
    // 0.127 drops to the 0.0127 floor.
    const Case cases[] = {
        {false, +1, 1, "0.150"}, {false, +1, 7, "0.450"}, {false, +1, 8, "0.480"}, {false, +1, 20, "0.480"},
        {false, -1, 1, "0.050"}, {false, -1, 2, "0.005"}, {false, -1, 5, "0.005"}, {true, +1, 1, "0.227"},
        {true, +1, 2, "0.354"},  {true, +1, 8, "1.116"},  {true, +1, 9, "1.219"},  {true, +1, 15, "1.219"},
        {true, -1, 1, "0.013"},  {true, -1, 4, "0.013"},
    };
    for (const Case& c : cases) {
        double width = 0.1;
        for (int k = 0; k < c.clicks; ++k)
            width = StepTableLineWidth(width, c.direction, c.metric);
        EXPECT_EQ(TableLineWidthText(width), wxString(c.shown))
            << (c.metric ? "mm " : "in ") << c.direction << " x" << c.clicks;
    }
    EXPECT_DOUBLE_EQ(StepTableLineWidth(1.2, +1, true), 1.2192);
    EXPECT_DOUBLE_EQ(StepTableLineWidth(0.1, -1, true), 0.0127);
}
