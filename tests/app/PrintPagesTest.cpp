/*
 * Checks the print page arithmetic over the shared layout settings: how many pages a record count
 * takes, and where each label cell of a page lands in output pixels for a given resolution and
 * paper offset. The fixture calls SetStartValues and then RepairAndFitLayout before each test, so
 * every test begins from the same grid of 3 columns by 4 rows. Tests then change globals such as
 * nTotalRecords and bUseMetric directly.
 */
#include <gtest/gtest.h>
#include <vector>

#include "app/logic/PrintPages.h"
#include "layout/SheetLayout.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

class PrintPagesTest : public ::testing::Test
{
  protected:
    PrintPagesTest()
    {
        // Start values come first, so the fit works on the known defaults rather than on whatever
        // an earlier test left in the globals.
        LayoutSettingsGuard::SetStartValues();
        RepairAndFitLayout(FrameView{1936, 1056, 23, 1.0, false});
    }
    // As a member it is constructed before the constructor body runs, so it exists before any
    // setting is changed.
    LayoutSettingsGuard m_guard;
};

TEST_F(PrintPagesTest, OnePagePerSheetAndAnEmptyPageForNoRecords)
{
    // Twelve cells fill a sheet: 13 records spill one record onto a second page and 25 take three,
    // while zero or a negative count still gives one empty page.
    const struct {
        int records;
        int pages;
    } cases[] = {{12, 1}, {13, 2}, {25, 3}, {0, 1}, {-4, 1}};
    for (const auto& c : cases) {
        nTotalRecords = c.records;
        EXPECT_EQ(PrintPageCount(), c.pages) << c.records << " records";
    }
}

// Inch mode at 300 pixels per inch: columns at 300, 975, 1650 and rows at 300, 1000, 1700, 2400; the
// paper's corner moves every cell; the second page of 13 records holds record 12 alone.
TEST_F(PrintPagesTest, CellsAtTheLayoutsMarginsAndPitchFromThePapersEdge)
{
    const std::vector<PrintCell> first = PrintCellsOfPage(1, OutputPixelsPerUnit(300), 0, 0);
    ASSERT_EQ(first.size(), 12u);
    const double xs[] = {300, 975, 1650}, ys[] = {300, 1000, 1700, 2400};
    for (size_t k = 0; k < first.size(); ++k) {
        // Cells run row by row: k = 4 is column 4 % 3 = 1 at x 975 and row 4 / 3 = 1 at y 1000.
        EXPECT_EQ(first[k].x, xs[k % 3]);
        EXPECT_EQ(first[k].y, ys[k / 3]);
        EXPECT_EQ(first[k].record, static_cast<long long>(k));
    }

    nTotalRecords = 13;
    // Page 2 starts at record (2 - 1) x 12 = 12, and the offsets shift its first cell from (300,
    // 300) to (260, 275).
    const std::vector<PrintCell> second = PrintCellsOfPage(2, 300, -40, -25);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].record, 12);
    EXPECT_EQ(second[0].x, 260);
    EXPECT_EQ(second[0].y, 275);
    // A page past the last one, or page 0, has no cells.
    EXPECT_TRUE(PrintCellsOfPage(3, 300, 0, 0).empty());
    EXPECT_TRUE(PrintCellsOfPage(0, 300, 0, 0).empty());
}

// Millimetres on a 600 dpi printer: 23.622 pixels per millimetre, a 10 mm margin at pixel 236.
TEST_F(PrintPagesTest, MillimetresTakeTheResolutionOverTwentyFivePointFour)
{
    bUseMetric = true;
    dSheetWidth = 100;
    dSheetHeight = 150;
    dLabelWidth = 40;
    dLabelHeight = 30;
    nLayoutColumn = 2;
    nLayoutRow = 4;
    dSheetLeftMargin = dSheetRightMargin = 10;
    dSheetTopMargin = dSheetBottomMargin = 10;
    // The gaps come out as 100 - 20 - 2 x 40 = 0 mm across and (150 - 20 - 4 x 30) / 3 = 3.33 mm
    // down; the assert stops the test before any cell is read if the layout is refused.
    ASSERT_EQ(CheckSheetLayout(), LayoutFits);
    nTotalRecords = 8;
    const double perMm = OutputPixelsPerUnit(600);
    EXPECT_DOUBLE_EQ(perMm, 600 / 25.4);
    const std::vector<PrintCell> cells = PrintCellsOfPage(1, perMm, 0, 0);
    ASSERT_EQ(cells.size(), 8u);
    // 10 mm x 23.622 gives 236.2 pixels, which lands on 236.
    EXPECT_EQ(cells[0].x, 236);
    EXPECT_EQ(cells[1].x, 1181); // 50 mm: the gap is 0
    EXPECT_EQ(cells[7].y, 2598); // 10 + 3 x (30 + 3.33) mm = 110 mm
    const SheetMillimetres sheet = SheetSizeInMillimetres();
    EXPECT_DOUBLE_EQ(sheet.width, 100);
    EXPECT_DOUBLE_EQ(sheet.height, 150);

    bUseMetric = false;
    dSheetWidth = 8.5;
    dSheetHeight = 11;
    // In inch mode the sheet converts at 25.4 mm per inch, so 8.5 x 25.4 = 215.9.
    const SheetMillimetres letter = SheetSizeInMillimetres();
    EXPECT_DOUBLE_EQ(letter.width, 215.9);
    EXPECT_DOUBLE_EQ(letter.height, 279.4);
}

} // namespace
