/*
 * Tests the export panel's total-labels field. It covers which typed counts are accepted, the plus
 * and minus steps and their bounds, and which record a given sheet and cell show under the start
 * layout.
 */
#include <climits>
#include <gtest/gtest.h>

#include "objects/LayoutSettings.h"
#include "panels/logic/ExportPanelValues.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

TEST(ExportPanelValues, CountFieldTakesWholeNumbersOfOneOrMore)
{
    // Leading whitespace is accepted but trailing whitespace is not. Zero, signs alone, negatives,
    // hex, decimals and anything above INT_MAX are refused.
    const struct {
        const char* text;
        bool accepted;
        int value;
    } cases[] = {
        {"12", true, 12},         {"1", true, 1},     {"+5", true, 5},
        {" 5", true, 5},          {"\t7", true, 7},   {"2147483647", true, INT_MAX},
        {"5 ", false, 0},         {"", false, 0},     {"0", false, 0},
        {"-", false, 0},          {"-3", false, 0},   {"1a", false, 0},
        {"2147483648", false, 0}, {"0x10", false, 0}, {"99999999999999999999", false, 0},
        {"1.5", false, 0},
    };
    for (const auto& c : cases) {
        // The -42 sentinel shows that a refused text leaves the output untouched.
        int value = -42;
        EXPECT_EQ(ParseTotalLabels(wxString::FromUTF8(c.text), &value), c.accepted) << '"' << c.text << '"';
        EXPECT_EQ(value, c.accepted ? c.value : -42) << '"' << c.text << '"';
    }
}

TEST(ExportPanelValues, StepsStayWithinOneAndTheLargestCount)
{
    EXPECT_EQ(TotalLabelsPlus(12), 13);
    // Plus stops at INT_MAX and minus stops at 1; a value already below 1, such as -4, comes back
    // unchanged.
    EXPECT_EQ(TotalLabelsPlus(INT_MAX), INT_MAX);
    EXPECT_EQ(TotalLabelsMinus(12), 11);
    EXPECT_EQ(TotalLabelsMinus(1), 1);
    EXPECT_EQ(TotalLabelsMinus(-4), -4);
}

// Three columns and four rows: the first cell of the second sheet shows record 12.
TEST(ExportPanelValues, CurrentLabelIsTheSheetsFirstRecordPlusTheCell)
{
    LayoutSettingsGuard guard;
    LayoutSettingsGuard::SetStartValues();
    // The record is sheet * 12 + cell, with 12 cells a sheet: (2, 5) gives 24 + 5 = 29.
    EXPECT_EQ(CurrentLabelRecord(1, 0), 12);
    EXPECT_EQ(CurrentLabelRecord(0, 7), 7);
    EXPECT_EQ(CurrentLabelRecord(2, 5), 29);
}

} // namespace
