/*
 * Tests of the sheet layout: the check that accepts or refuses the global layout values, the
 * repair that brings them back to a layout that fits, the fit of a sheet or a single label into a
 * frame's canvas, and the walk of label cells and records over sheets. Each test starts from the
 * guard's start values, changes a few globals, calls RepairAndFitLayout or CheckSheetLayout, and
 * then reads the globals back. The expected numbers rest on the start layout that the first test's
 * positions show: 3 columns and 4 rows of 2 x 2 labels on an 8.5 x 11 sheet, with margins of 1.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "layout/SheetLayout.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

// A maximised frame of 1936 x 1056 with a caption of 23 pixels leaves 1568 x 883 for the canvas.
FrameView Frame1936(bool labelView)
{
    FrameView view;
    view.displayWidth = 1936;
    view.displayHeight = 1056;
    view.captionHeight = 23;
    view.labelView = labelView;
    return view;
}

class SheetLayoutTest : public ::testing::Test
{
  protected:
    // Members are built before this body runs, so m_guard already exists when the start values are
    // written over the globals.
    SheetLayoutTest() { LayoutSettingsGuard::SetStartValues(); }
    LayoutSettingsGuard m_guard;
};

TEST_F(SheetLayoutTest, StartValuesGiveQuarterAndThirdGapsAndTwelveCellsOnOneSheet)
{
    // Across the 8.5 width, 3 labels of 2 and margins of 1 leave 0.5 for two gaps, so 0.25 each.
    // Down the 11 height, 4 labels of 2 and margins of 1 leave 1 for three gaps, so 1/3 each.
    EXPECT_EQ(CheckSheetLayout(), LayoutFits);
    RepairAndFitLayout(Frame1936(false));
    EXPECT_DOUBLE_EQ(dSheetHorizontalSpace, 0.25);
    EXPECT_DOUBLE_EQ(dSheetVerticalSpace, 1.0 / 3.0);

    std::vector<LabelCell> cells;
    ForEachLabelCell(0, [&](const LabelCell& cell) { cells.push_back(cell); });
    ASSERT_EQ(cells.size(), 12u);
    // Each column starts 2.25 after the last (label plus gap) and each row 7/3 after the last.
    // Cells come row by row, so cell k is column k % 3, row k / 3 and record k.
    const double xs[] = {1.0, 3.25, 5.5};
    const double ys[] = {1.0, 10.0 / 3.0, 17.0 / 3.0, 8.0};
    for (size_t k = 0; k < cells.size(); ++k) {
        EXPECT_EQ(cells[k].column, static_cast<int>(k % 3));
        EXPECT_EQ(cells[k].row, static_cast<int>(k / 3));
        EXPECT_EQ(cells[k].record, static_cast<long long>(k));
        EXPECT_NEAR(cells[k].x, xs[k % 3], 1e-12);
        EXPECT_NEAR(cells[k].y, ys[k / 3], 1e-12);
    }
    EXPECT_EQ(SheetCount(), 1);
}

TEST_F(SheetLayoutTest, FitsSheetAndLabelIntoTheCanvas)
{
    // The 1568 x 883 canvas is bound by its height: 883 / 11 pixels a unit gives the 8.5 width 682
    // pixels, centred at (1568 - 682) / 2 = 443.
    const CanvasFit sheet = RepairAndFitLayout(Frame1936(false));
    EXPECT_EQ(sheet.canvasAreaWidth, 1568);
    EXPECT_EQ(sheet.canvasAreaHeight, 883);
    EXPECT_EQ(sheet.fittedWidth, 682);
    EXPECT_EQ(sheet.fittedHeight, 883);
    EXPECT_DOUBLE_EQ(sheet.pixelsPerUnit, 682 / 8.5);
    EXPECT_EQ(sheet.originX, 443.0);
    EXPECT_EQ(sheet.originY, 0.0);

    // In label view the 2 x 2 label fills the 883 pixel height at 441.5 pixels a unit, centred at
    // (1568 - 883) / 2 = 342.5, kept as 342.
    const CanvasFit label = RepairAndFitLayout(Frame1936(true));
    EXPECT_EQ(label.fittedWidth, 883);
    EXPECT_EQ(label.fittedHeight, 883);
    EXPECT_DOUBLE_EQ(label.pixelsPerUnit, 441.5);
    EXPECT_EQ(label.originX, 342.0);
    EXPECT_EQ(label.originY, 0.0);
}

TEST_F(SheetLayoutTest, LabelViewZoomOnAFullHdDisplay)
{
    // A 1080 display with a 23 pixel caption gives a 907 pixel square for the label. The expected
    // zoom divides the label view's 907 / 2 pixels a unit by 700 / 8.5 for the sheet.
    FrameView view;
    view.displayWidth = 1920;
    view.displayHeight = 1080;
    view.captionHeight = 23;
    const CanvasScale scale = ComputeCanvasScale(view);
    EXPECT_DOUBLE_EQ(scale.labelViewZoom, 453.5 / (700 / 8.5));
    EXPECT_NEAR(scale.labelViewZoom, 5.5067, 1e-4);
    EXPECT_EQ(scale.fittedWidth, 907);
    EXPECT_EQ(scale.fittedHeight, 907);
}

TEST_F(SheetLayoutTest, ComputeCanvasScaleWithOneColumnAndRowStaysFinite)
{
    // With one column and one row there are no gaps between labels, yet the zoom and both gaps
    // must still come out finite and the zoom positive.
    nLayoutColumn = 1;
    nLayoutRow = 1;
    FrameView view;
    view.displayWidth = 1920;
    view.displayHeight = 1080;
    const CanvasScale scale = ComputeCanvasScale(view);
    EXPECT_TRUE(std::isfinite(scale.labelViewZoom));
    EXPECT_GT(scale.labelViewZoom, 0.0);
    EXPECT_TRUE(std::isfinite(dSheetHorizontalSpace));
    EXPECT_TRUE(std::isfinite(dSheetVerticalSpace));
}

// A change to the start values and what the repair must leave across the sheet: the label width,
// columns, both margins and the gap.
struct RepairCase {
    const char* name;
    std::function<void()> change;
    double labelWidth, columns, left, right, horizontalGap;
};

TEST_F(SheetLayoutTest, RepairsAcrossTheSheet)
{
    // Five columns of 2 drop to the 4 that fit in 8 units, and the 0.5 left is shared as margins
    // of 0.25. Margins of 2 leave 4.5 for 6 units of labels, so they shrink to 1.25 and the gap to
    // 0. A label width of 0 or below becomes 1, and the gap of 1.75 fills 8.5 - 3 - 2 over two
    // gaps.
    const RepairCase cases[] = {
        {"label wider than the sheet", [] { dLabelWidth = 9.0; }, 8.5, 1, 0.0, 0.0, 0.0},
        {"five columns", [] { nLayoutColumn = 5; }, 2.0, 4, 0.25, 0.25, 0.0},
        {"margins of 2", [] { dSheetLeftMargin = dSheetRightMargin = 2.0; }, 2.0, 3, 1.25, 1.25, 0.0},
        {"label width 0", [] { dLabelWidth = 0.0; }, 1.0, 3, 1.0, 1.0, 1.75},
        {"label width -2", [] { dLabelWidth = -2.0; }, 1.0, 3, 1.0, 1.0, 1.75},
        {"typed gap 0.5", [] { dSheetHorizontalSpace = 0.5; }, 2.0, 3, 1.25, 1.25, 0.0},
        {"typed gap 0.1", [] { dSheetHorizontalSpace = 0.1; }, 2.0, 3, 1.0, 1.0, 0.25},
        // Gaps are kept to two decimals: within half a hundredth a gap the labels leave, not an overflow.
        {"typed gap 0.2549", [] { dSheetHorizontalSpace = 0.2549; }, 2.0, 3, 1.0, 1.0, 0.25},
        {"typed gap 0.2551", [] { dSheetHorizontalSpace = 0.2551; }, 2.0, 3, 1.25, 1.25, 0.0},
        {"margins within a rounding", [] { dSheetLeftMargin = dSheetRightMargin = 1.2505; }, 2.0, 3, 1.2505,
         1.2505, 0.0},
    };
    // A typed gap of 0.5 overflows (6 + 1 + 2 = 9 > 8.5), so the margins fall to 1.25 and the gap
    // to 0, while 0.1 widens to 0.25. At two decimals 0.2551 becomes 0.26 and overflows by 0.02,
    // while 0.2549 becomes 0.25 and fits. Each case restarts from the start values, so one repair
    // cannot feed the next.
    for (const RepairCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSettingsGuard::SetStartValues();
        c.change();
        RepairAndFitLayout(Frame1936(false));
        EXPECT_DOUBLE_EQ(dLabelWidth, c.labelWidth);
        EXPECT_EQ(nLayoutColumn, c.columns);
        EXPECT_DOUBLE_EQ(dSheetLeftMargin, c.left);
        EXPECT_DOUBLE_EQ(dSheetRightMargin, c.right);
        EXPECT_DOUBLE_EQ(dSheetHorizontalSpace, c.horizontalGap);
        EXPECT_EQ(CheckSheetLayout(), LayoutFits);
    }
}

TEST_F(SheetLayoutTest, OneRowIsCentredDown)
{
    // A single row of 2 on an 11 height is centred, with margins of (11 - 2) / 2 = 4.5 each and no
    // gap.
    nLayoutRow = 1;
    RepairAndFitLayout(Frame1936(false));
    EXPECT_DOUBLE_EQ(dSheetTopMargin, 4.5);
    EXPECT_DOUBLE_EQ(dSheetBottomMargin, 4.5);
    EXPECT_DOUBLE_EQ(dSheetVerticalSpace, 0.0);
}

TEST_F(SheetLayoutTest, NegativeSheetWidthBecomesZeroAndFitsAsOne)
{
    // A negative sheet width is set to 0, and the label width falls back to 1 with no gap. The fit
    // must still give a finite scale of 80 pixels a unit.
    dSheetWidth = -3.0;
    const CanvasFit fit = RepairAndFitLayout(Frame1936(false));
    EXPECT_EQ(dSheetWidth, 0.0);
    EXPECT_EQ(dLabelWidth, 1.0);
    EXPECT_EQ(dSheetHorizontalSpace, 0.0);
    // 1.0 x 11 units in 1568 x 883 pixels.
    EXPECT_EQ(fit.fittedWidth, 80);
    EXPECT_EQ(fit.fittedHeight, 883);
    EXPECT_DOUBLE_EQ(fit.pixelsPerUnit, 80.0);
}

TEST_F(SheetLayoutTest, RepairEndsForCountsThatCanNeverFit)
{
    // The repair leaves column or row counts of zero or below as they are, but it must still end
    // with positive label sizes, sheet sizes of zero or more and a usable scale. The sheet count
    // is 1 only when columns times rows is positive. That product is taken as long long, so
    // INT_MIN rows cannot overflow it.
    const std::function<void()> cases[] = {
        [] { nLayoutColumn = 0, dSheetWidth = -3.0; },
        [] { nLayoutColumn = -5, dSheetWidth = -3.0; },
        [] { nLayoutRow = -2, dSheetHeight = -1.0; },
        [] { nLayoutColumn = -20, dLabelWidth = -1.0; },
        [] { nLayoutRow = INT_MIN, dLabelHeight = -1.0, dSheetHeight = -1.0; },
    };
    for (const auto& change : cases) {
        LayoutSettingsGuard::SetStartValues();
        change();
        const int columns = nLayoutColumn;
        const int rows = nLayoutRow;
        const CanvasFit fit = RepairAndFitLayout(Frame1936(false));
        EXPECT_EQ(nLayoutColumn, columns);
        EXPECT_EQ(nLayoutRow, rows);
        EXPECT_GT(dLabelWidth, 0.0);
        EXPECT_GT(dLabelHeight, 0.0);
        EXPECT_GE(dSheetWidth, 0.0);
        EXPECT_GE(dSheetHeight, 0.0);
        EXPECT_TRUE(std::isfinite(fit.pixelsPerUnit) && fit.pixelsPerUnit > 0.0);
        EXPECT_EQ(SheetCount(), nLayoutColumn * static_cast<long long>(nLayoutRow) > 0 ? 1 : 0);
    }
}

TEST_F(SheetLayoutTest, HugeColumnCountEndsWhereStepByStepDescentEnds)
{
    // From 200 columns the repair reaches the most labels of width w that fit across: n with n * w
    // within the sheet width and (n + 1) * w past it, such as 4 for a width of 2 and 28 for 0.3.
    // Starting from INT_MAX must land on the same n.
    for (double labelWidth : {0.1, 0.3, 1.7, 2.0, 8.5}) {
        SCOPED_TRACE(labelWidth);
        LayoutSettingsGuard::SetStartValues();
        dLabelWidth = labelWidth;
        nLayoutColumn = 200;
        RepairAndFitLayout(Frame1936(false));
        const int stepByStep = nLayoutColumn;

        LayoutSettingsGuard::SetStartValues();
        dLabelWidth = labelWidth;
        nLayoutColumn = INT_MAX;
        RepairAndFitLayout(Frame1936(false));
        EXPECT_EQ(nLayoutColumn, stepByStep);
        EXPECT_LE(nLayoutColumn * dLabelWidth, dSheetWidth);
        EXPECT_GT((nLayoutColumn + 1) * dLabelWidth, dSheetWidth);
    }
}

struct BoundsCase {
    // A change that puts a value out of bounds, and text that LayoutBoundsProblem must contain
    // after the check.
    const char* what;
    std::function<void()> change;
    const char* says; // part of LayoutBoundsProblem
};

// Values out of bounds make the check refuse the layout, writing nothing, and name the value; the
// repair brings them into bounds in a few steps, whatever they are.
TEST_F(SheetLayoutTest, LayoutsOutOfBoundsAreRefusedAndRepaired)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The cases cover sizes far too big or too small, NaN and infinity, and counts whose product
    // passes the labels a sheet allows. With bUseMetric set, the message gives lengths in mm.
    const BoundsCase cases[] = {
        {"label of 1e300", [] { dLabelWidth = dLabelHeight = 1e300; }, "label width of 1e+300 in"},
        {"sheet of 1e10", [] { dSheetWidth = 1e10; }, "sheet width of 1e+10 in"},
        {"sheet just too wide", [] { dSheetWidth = 196.86; }, "at most 196.85 in (5 m)"},
        {"metric sheet just too wide", [] { bUseMetric = true, dSheetHeight = 5000.5; },
         "sheet height of 5000.5 mm is out of bounds: a length can be at most 5000 mm"},
        {"tiny label", [] { dLabelHeight = 0.0001; }, "label height of 0.0001 in"},
        {"tiny sheet", [] { dSheetHeight = 1e-300; }, "at least 0.0393701 in (1 mm)"},
        {"negative margin", [] { dSheetTopMargin = -1e300; }, "top margin of -1e+300 in"},
        {"NaN sheet", [nan] { dSheetHeight = nan; }, "sheet height of nan in"},
        {"NaN margin", [nan] { dSheetRightMargin = nan; }, "right margin of nan in"},
        {"infinite label", [inf] { dLabelWidth = inf; }, "label width of inf in"},
        {"20000 x 20000 labels",
         [] { nLayoutColumn = nLayoutRow = 20000, dLabelWidth = dLabelHeight = 0.0001; },
         "label width of 0.0001 in"},
        {"too many cells", [] { nLayoutColumn = 20000, nLayoutRow = 20000; },
         "20000 columns and 20000 rows make 400000000 labels a sheet"},
        {"too many rows", [] { nLayoutRow = INT_MAX; }, "3 columns and 2147483647 rows"},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutSettingsGuard::SetStartValues();
        c.change();
        const double margin = dSheetLeftMargin;
        const double gap = dSheetHorizontalSpace;
        EXPECT_EQ(CheckSheetLayout(), LayoutOutOfBounds);
        EXPECT_EQ(dSheetLeftMargin, margin);
        EXPECT_EQ(dSheetHorizontalSpace, gap);
        EXPECT_NE(LayoutBoundsProblem().Find(c.says), wxNOT_FOUND) << LayoutBoundsProblem();

        // The repair must reach a fitting layout in both views, with the problem text cleared and
        // the cells a sheet within MostLabelsPerSheet.
        for (bool labelView : {false, true}) {
            const CanvasFit fit = RepairAndFitLayout(Frame1936(labelView));
            EXPECT_TRUE(LayoutBoundsProblem().empty()) << LayoutBoundsProblem();
            EXPECT_EQ(CheckSheetLayout(), LayoutFits);
            EXPECT_TRUE(std::isfinite(fit.pixelsPerUnit) && fit.pixelsPerUnit > 0.0);
            EXPECT_LE(static_cast<long long>(nLayoutColumn) * nLayoutRow, MostLabelsPerSheet);
        }
    }
    // After the loop, the start values alone must leave no problem text.
    LayoutSettingsGuard::SetStartValues();
    EXPECT_TRUE(LayoutBoundsProblem().empty());
}

TEST_F(SheetLayoutTest, RecordsFillSheetsCellByCell)
{
    // Each sheet has 12 cells, so 13 records need 2 sheets, and sheet 1 shows only record 12. The
    // callback filters by nTotalRecords because cells are walked whether or not a record fills
    // them.
    EXPECT_EQ(SheetCount(), 1);
    nTotalRecords = 13;
    EXPECT_EQ(SheetCount(), 2);
    std::vector<long long> shown;
    ForEachLabelCell(1, [&](const LabelCell& cell) {
        if (cell.record < nTotalRecords)
            shown.push_back(cell.record);
    });
    EXPECT_EQ(shown, std::vector<long long>{12});
    // 23 is the 12 records of sheet 0, plus 3 rows of 3, plus 2.
    EXPECT_EQ(RecordOfCell(2, 3, 1), 23);

    // INT_MAX records leave 7 over after whole sheets of 12, so the count rounds up to INT_MAX /
    // 12 + 1. No records make no sheets.
    nTotalRecords = INT_MAX;
    EXPECT_EQ(SheetCount(), INT_MAX / 12 + 1);
    nTotalRecords = 0;
    EXPECT_EQ(SheetCount(), 0);
}

} // namespace
