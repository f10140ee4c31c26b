/*
 * Checks, without any window, the row table behind the label-sheet panel. It covers how a plus or
 * minus step moves each row's value and where it stops, and when a step may rewrite a field's
 * text. It also checks the rows' captions and control ids, the preset list grouped under header
 * items, and the paper sizes in each unit. RowNamed finds rows by caption, so the cases do not
 * depend on table order.
 */
#include <set>

#include <gtest/gtest.h>

#include "panels/logic/PaperSizes.h"
#include "panels/logic/SheetPanelRows.h"

namespace
{

// Searches the table by name and throws rather than returning some other row, so a misspelt name
// fails the test at once.
const SheetRow& RowNamed(const wchar_t* name)
{
    for (const SheetRow& row : SheetRows)
        if (wxString(row.name) == name)
            return row;
    throw std::runtime_error("no such row");
}

// The direction is +1 for plus and -1 for minus; expected is what SteppedValue must return from
// value.
struct StepCase {
    const wchar_t* row;
    double value;
    int direction;
    double expected;
};

TEST(SheetPanelRows, StepsAndTheirFloors)
{
    // Rows differ below their floors: from -3 a plus step gives Label Width -2.9 but Label Height
    // 0.1. Sheet Width 0.05 minus is lifted to 0.1, counts stay at 1 (Row 0 minus gives 1), and
    // margins stop at 0.
    const StepCase cases[] = {
        {L"Label Width", 0.1, -1, 0.1},
        {L"Label Width", -3, 1, -2.9},
        {L"Label Height", -3, 1, 0.1},
        {L"Label Height", 0.1, -1, 0.1},
        {L"Sheet Width", 0.05, -1, 0.1},
        {L"Sheet Height", 8.5, 1, 8.6},
        {L"Column", 1, -1, 1},
        {L"Row", 0, -1, 1},
        {L"Column", 3, 1, 4},
        {L"Left Margin", 0.05, -1, 0},
        {L"Right Margin", 0, -1, 0},
        {L"Top Margin", 1, -1, 0.9},
        {L"Vertical Space", -1, 1, -0.9},
        {L"Horizontal Space", 0.3, -1, 0.2},
    };
    // The 1e-12 tolerance absorbs binary rounding, as 8.5 + 0.1 is not exactly 8.6 in a double.
    for (const StepCase& c : cases)
        EXPECT_NEAR(SteppedValue(RowNamed(c.row), c.value, c.direction), c.expected, 1e-12)
            << wxString(c.row) << " " << c.value << " " << c.direction;
}

// text is what the field shows before the step, and newValue is what the step computed from the
// full value.
struct RewriteCase {
    const wchar_t* row;
    const char* text;
    double newValue;
    bool rewrites;
};

TEST(SheetPanelRows, AStepRewritesOnlyAFieldThatIsWhollyANumber)
{
    // The cases expect a rewrite only where the text parses whole and the new value differs from
    // it. So "1.00" to 1.1 rewrites, "2.5cm" and "1x" never do, and "0.10" to 0.1 or "1" to 1
    // leaves nothing to change.
    const RewriteCase cases[] = {
        {L"Label Width", "0.10", 0.1, false}, // "-" at the floor
        {L"Label Width", "1.00", 1.1, true},   {L"Label Height", "-3", 0.1, true},
        {L"Label Width", "-3", -2.9, true},    {L"Label Width", "", 0.1, false},
        {L"Label Width", "2.5cm", 2.6, false}, {L"Column", "1", 1, false},
        {L"Column", "1x", 2, false},           {L"Left Margin", "0.00", 0, false},
        {L"Left Margin", "-1", 0, false}, // a negative shown number counts as 0
    };
    for (const RewriteCase& c : cases)
        EXPECT_EQ(StepRewritesText(RowNamed(c.row), c.text, c.newValue), c.rewrites)
            << wxString(c.row) << " '" << c.text << "'";
}

TEST(SheetPanelRows, RowsCaptionsAndIds)
{
    // The flag picks the unit: false gives "(inch)", true gives "(mm)", and a count row such as
    // Column gets no unit.
    EXPECT_EQ(SheetRowCaption(RowNamed(L"Label Width"), false), "Label Width (inch)");
    EXPECT_EQ(SheetRowCaption(RowNamed(L"Label Width"), true), "Label Width (mm)");
    EXPECT_EQ(SheetRowCaption(RowNamed(L"Column"), true), "Column");
    EXPECT_EQ(wxString(SheetRows[0].name), "Sheet Width");
    EXPECT_EQ(wxString(SheetRows[1].name), "Sheet Height");

    // Text ids are the panel's own; only the two space rows share their buttons' ids.
    std::set<int> textIds;
    // Each text id must be unique and lie within 6100 to 6150, while the two space rows are
    // expected to share one plus button id.
    for (const SheetRow& row : SheetRows) {
        EXPECT_TRUE(textIds.insert(row.textId).second) << row.textId;
        EXPECT_GE(row.textId, 6100);
        EXPECT_LE(row.textId, 6150);
    }
    EXPECT_EQ(RowNamed(L"Vertical Space").plusId, RowNamed(L"Horizontal Space").plusId);
}

TEST(SheetPanelRows, PresetListHoldsEveryPresetUnderItsMaker)
{
    const std::vector<PresetItem> items = BuildPresetItems();
    // The 58 items are "Select" plus three groups. Header and 41 presets fill items 1 to 42,
    // header and 4 fill 43 to 47, and header and 9 fill 48 to 57.
    ASSERT_EQ(items.size(), 58u);
    EXPECT_EQ(items[0].text, "Select");
    EXPECT_EQ(items[1].text, "--- 3M Labels ---");
    EXPECT_EQ(items[43].text, "--- HP Labels ---");
    EXPECT_EQ(items[48].text, "--- Microsoft Labels ---");
    for (int header : {0, 1, 43, 48})
        EXPECT_EQ(items[header].preset, nullptr);
    // Preset captions are indented three spaces under their header, and each item points into its
    // maker's own preset array.
    EXPECT_EQ(items[44].text, "   92996 L");
    EXPECT_EQ(items[44].preset, &LabelPresetsHP[0]);
    EXPECT_EQ(items[57].preset, &LabelPresetsMicrosoft[8]);
    EXPECT_EQ(items[2].preset, &LabelPresets3M[0]);
}

TEST(SheetPanelRows, PaperSizesInTheCurrentUnit)
{
    // The millimetre sizes are not 25.4 times the inch ones (8.3 x 25.4 = 210.82), so both units
    // are compared exactly.
    double w = 0, h = 0;
    ASSERT_TRUE(PaperSheetSize(9, false, w, h));
    EXPECT_EQ(w, 8.3);
    EXPECT_EQ(h, 11.7);
    ASSERT_TRUE(PaperSheetSize(9, true, w, h));
    EXPECT_EQ(w, 210);
    EXPECT_EQ(h, 297);
    ASSERT_TRUE(PaperSheetSize(33, false, w, h)); // Custom starts as Letter
    EXPECT_EQ(w, 8.5);
    EXPECT_EQ(h, 11);
    ASSERT_TRUE(PaperSheetSize(33, true, w, h));
    EXPECT_EQ(w, 216);
    EXPECT_EQ(h, 279);
    // Valid indices run from 0 to 33, one per name; -1 and 34 are refused.
    EXPECT_FALSE(PaperSheetSize(-1, false, w, h));
    EXPECT_FALSE(PaperSheetSize(34, false, w, h));
    EXPECT_EQ(PaperSizeNames.size(), 34u);
}

} // namespace
