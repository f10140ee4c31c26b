/*
 * Tests LayoutValues, a copy of the global layout settings. It covers unit conversion of the
 * lengths, filling the copy from a preset, and the fit rule. LayoutFitsSheet only tests a copy,
 * while StoreIfLayoutFits also writes it into the globals when it fits. The start values used here
 * are 2-inch labels on an 8.5 x 11 sheet, three columns by four rows, and 12 records.
 */
#include <climits>
#include <limits>

#include <gtest/gtest.h>

#include "layout/SheetLayout.h"
#include "panels/logic/LayoutValues.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

// The guard member is constructed before SetUp runs, so it exists before the start values are
// written.
class LayoutValuesTest : public testing::Test
{
  protected:
    void SetUp() override { LayoutSettingsGuard::SetStartValues(); }
    LayoutSettingsGuard guard;
};

TEST_F(LayoutValuesTest, UnitSwitchConvertsTheTenLengthsAndBack)
{
    LayoutValues v = ReadLayoutSettings();
    // True multiplies each length by 25.4: 2 inches gives 50.8 mm and an 8.5-inch sheet gives
    // 215.9. Counts are untouched.
    ConvertLengths(v, true);
    EXPECT_DOUBLE_EQ(v.dLabelWidth, 50.8);
    EXPECT_DOUBLE_EQ(v.dSheetWidth, 215.9);
    EXPECT_DOUBLE_EQ(v.dSheetHeight, 279.4);
    EXPECT_DOUBLE_EQ(v.dSheetBottomMargin, 25.4);
    EXPECT_EQ(v.dSheetVerticalSpace, 0.0);
    EXPECT_EQ(v.nTotalRecords, 12);
    EXPECT_EQ(v.nLayoutColumn, 3);
    EXPECT_EQ(v.nLayoutRow, 4);
    EXPECT_FALSE(v.bUseMetric); // the unit flag is the caller's
    // False divides by 25.4, returning the original inch values.
    ConvertLengths(v, false);
    EXPECT_DOUBLE_EQ(v.dLabelWidth, 2.0);
    EXPECT_DOUBLE_EQ(v.dSheetWidth, 8.5);
    EXPECT_DOUBLE_EQ(v.dSheetHeight, 11.0);
}

TEST_F(LayoutValuesTest, PresetsComeInTheCurrentUnitAtFullPrecision)
{
    // Preset lengths arrive exactly, not rounded to the two decimals a field shows. The record
    // count is not taken from the preset.
    LayoutValues v = WithPreset(ReadLayoutSettings(), LabelPresetsHP[0]); // "92996 L"
    EXPECT_EQ(v.dLabelWidth, 3.8977);
    EXPECT_EQ(v.dSheetWidth, 8.2677);
    EXPECT_EQ(v.nLayoutColumn, 2);
    EXPECT_EQ(v.nLayoutRow, 7);
    EXPECT_EQ(v.nTotalRecords, 12);

    LayoutValues metric = ReadLayoutSettings();
    metric.bUseMetric = true;
    // With bUseMetric set, the preset's inch values are multiplied by 25.4.
    metric = WithPreset(metric, LabelPresetsHP[0]);
    EXPECT_DOUBLE_EQ(metric.dLabelWidth, 3.8977 * 25.4);
    EXPECT_DOUBLE_EQ(metric.dSheetHeight, 11.6929 * 25.4);
    EXPECT_DOUBLE_EQ(metric.dSheetTopMargin, 0.626 * 25.4);
    EXPECT_EQ(metric.nLayoutRow, 7);
}

struct FitCase {
    const char* what;
    double labelWidth, labelHeight, sheetWidth, sheetHeight;
    int columns, rows;
    bool fits;
};

TEST_F(LayoutValuesTest, LayoutFitsSheetFollowsTheSharedRule)
{
    // Three 3-inch labels need 9 inches across an 8.5 sheet, so they fail. 65536 * 65536 = 2^32
    // overflows an int, even though the labels are tiny. A label equal to the sheet counts as
    // fitting.
    const FitCase cases[] = {
        {"start values", 2, 2, 8.5, 11, 3, 4, true},
        {"three 3-inch labels across 8.5", 3, 2, 8.5, 11, 3, 4, false},
        {"label wider than the sheet", 9, 2, 8.5, 11, 1, 4, false},
        {"label taller than the sheet", 2, 12, 8.5, 11, 3, 1, false},
        {"ten 1-inch rows on 8.5", 2.625, 1, 11, 8.5, 3, 10, false},
        {"label width 0", 0, 2, 8.5, 11, 3, 4, false},
        {"negative label height", 2, -1, 8.5, 11, 3, 4, false},
        {"negative sheet", 2, 2, -8.5, 11, 3, 4, false},
        {"no columns", 2, 2, 8.5, 11, 0, 4, false},
        {"negative rows", 2, 2, 8.5, 11, 3, -1, false},
        {"overflowing product", 1e-9, 1e-9, 8.5, 11, 65536, 65536, false},
        {"labels exactly filling the sheet", 8.5, 11, 8.5, 11, 1, 1, true},
    };
    for (const FitCase& c : cases) {
        LayoutValues v = ReadLayoutSettings();
        v.dLabelWidth = c.labelWidth;
        v.dLabelHeight = c.labelHeight;
        v.dSheetWidth = c.sheetWidth;
        v.dSheetHeight = c.sheetHeight;
        v.nLayoutColumn = c.columns;
        v.nLayoutRow = c.rows;
        // Read before any call, so the comparison shows what the calls changed.
        const LayoutValues before = ReadLayoutSettings();
        EXPECT_EQ(LayoutFitsSheet(v), c.fits) << c.what;
        // The trial leaves LayoutSettings alone, margins and gaps included.
        EXPECT_EQ(dSheetLeftMargin, before.dSheetLeftMargin) << c.what;
        EXPECT_EQ(dSheetHorizontalSpace, before.dSheetHorizontalSpace) << c.what;
        EXPECT_EQ(dLabelWidth, before.dLabelWidth) << c.what;

        EXPECT_EQ(StoreIfLayoutFits(v), c.fits) << c.what;
        EXPECT_EQ(dLabelWidth, c.fits ? c.labelWidth : before.dLabelWidth) << c.what;
        EXPECT_EQ(nLayoutColumn, c.fits ? c.columns : before.nLayoutColumn) << c.what;
        // A fitting case has stored into the globals, so each case starts again from the start
        // values.
        LayoutSettingsGuard::SetStartValues();
    }
}

// A NaN margin or an infinite sheet width is refused.
TEST_F(LayoutValuesTest, NonFiniteLengthsNeverFit)
{
    LayoutValues v = ReadLayoutSettings();
    v.dSheetLeftMargin = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(LayoutFitsSheet(v));
    v = ReadLayoutSettings();
    v.dSheetWidth = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(LayoutFitsSheet(v));
}

TEST_F(LayoutValuesTest, CountsUsable)
{
    EXPECT_TRUE(CountsUsable(1, 1));
    // 46340^2 = 2,147,395,600 still fits under INT_MAX (2,147,483,647). Zero, negative or
    // overflowing counts are refused.
    EXPECT_TRUE(CountsUsable(46340, 46340));
    EXPECT_FALSE(CountsUsable(65536, 65536));
    EXPECT_FALSE(CountsUsable(0, 5));
    EXPECT_FALSE(CountsUsable(5, -1));
    EXPECT_FALSE(CountsUsable(INT_MIN, INT_MIN));
}

} // namespace
