/*
 * Tests the paper-size and label-stock catalogues. It checks the paper names and the inch and
 * millimetre size tables, which are all indexed by paper number, and spot values in the 3M, HP and
 * Microsoft preset arrays. It also checks that every preset, once copied into the global layout
 * settings, passes the sheet layout check. ApplyPreset writes the globals field by field, then
 * CheckSheetLayout reads them. A LayoutSettingsGuard is made before any global is overwritten.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/SheetLayout.h"
#include "panels/logic/LabelStockCatalogue.h"
#include "panels/logic/PaperSizes.h"
#include "support/LayoutSettingsGuard.h"

namespace
{

TEST(PaperSizesTest, NamesAndTablesByPaperIndex)
{
    // There are 34 names; the last one, index 33, is "Custom".
    ASSERT_EQ(PaperSizeNames.size(), 34u);
    EXPECT_EQ(PaperSizeNames, BuildPaperSizeList());
    EXPECT_EQ(PaperSizeNames[0], "Letter");
    EXPECT_EQ(PaperSizeNames[9], "A4");
    EXPECT_EQ(PaperSizeNames[30], "HalfLetter");
    EXPECT_EQ(PaperSizeNames[33], "Custom");

    // Each entry's paperIndex equals its position, so either table can be indexed directly by
    // paper number.
    for (int i = 0; i < PaperSizeCount; ++i) {
        EXPECT_EQ(PaperSizeTableInch[i].paperIndex, i);
        EXPECT_EQ(PaperSizeTableMm[i].paperIndex, i);
        // Both tables describe the same paper: inches times 25.4 within rounding of both.
        EXPECT_NEAR(PaperSizeTableInch[i].width * 25.4, PaperSizeTableMm[i].width, 3.0) << i;
        EXPECT_NEAR(PaperSizeTableInch[i].height * 25.4, PaperSizeTableMm[i].height, 3.0) << i;
    }
    // A4 is index 9: 8.3 x 11.7 inches against 210 x 297 mm. 8.3 * 25.4 = 210.82, well inside the
    // 3 mm tolerance above.
    EXPECT_EQ(PaperSizeTableInch[9].width, 8.3);
    EXPECT_EQ(PaperSizeTableInch[9].height, 11.7);
    EXPECT_EQ(PaperSizeTableMm[9].width, 210);
    EXPECT_EQ(PaperSizeTableMm[9].height, 297);
    EXPECT_EQ(PaperSizeTableInch[31].width, 7.25);
    EXPECT_EQ(PaperSizeTableMm[16].height, 1414);
}

TEST(LabelStockCatalogueTest, SpotEntries)
{
    // The names are wide strings compared exactly, so spacing counts: entry 35 has two spaces
    // after "3100-Y".
    EXPECT_STREQ(LabelPresets3M[0].name, L"3M Address 1\" x 4\"");
    EXPECT_STREQ(LabelPresets3M[2].name, L"2100-F Post-it\u00AE File Folder 2/3\" x 3 7/16\"");
    EXPECT_STREQ(LabelPresets3M[35].name, L"3100-Y  3M Address 1 1/3\" x 4\"");
    EXPECT_STREQ(LabelPresets3M[40].name, L"3200-D 3M Address 1 1/3\" x 4\"");
    EXPECT_EQ(LabelPresets3M[36].rows, 2);
    EXPECT_EQ(LabelPresets3M[36].verticalSpace, 1.0118);
    EXPECT_EQ(LabelPresets3M[13].columns, 7);
    EXPECT_EQ(LabelPresets3M[13].bottomMargin, 0.6378);

    // The four entries of one layout keep their own names and places.
    for (int i : {0, 20, 23, 39}) {
        EXPECT_EQ(LabelPresets3M[i].labelWidth, 4.0) << i;
        EXPECT_EQ(LabelPresets3M[i].rows, 10) << i;
        EXPECT_EQ(LabelPresets3M[i].horizontalSpace, 0.185) << i;
    }
    // Every 3M preset is Letter: paper index 0, 8.5 x 11 inches.
    for (const LabelSheetPreset& preset : LabelPresets3M) {
        EXPECT_EQ(preset.paperIndex, 0);
        EXPECT_EQ(preset.sheetWidth, 8.5);
        EXPECT_EQ(preset.sheetHeight, 11.0);
    }

    // HP entry 3 gives A4 (index 9) in inches at four decimals: 210 / 25.4 = 8.2677.
    const LabelSheetPreset& p = LabelPresetsHP[3];
    EXPECT_STREQ(p.name, L"92996 P");
    EXPECT_EQ(p.paperIndex, 9);
    EXPECT_EQ(p.sheetWidth, 8.2677);
    EXPECT_EQ(p.sheetHeight, 11.6929);
    EXPECT_EQ(p.verticalSpace, 0.0394);

    // Microsoft entries 3 to 5 use paper index 0 with width and height swapped, 11 x 8.5, which is
    // Letter turned sideways.
    for (int i : {3, 4, 5}) {
        EXPECT_EQ(LabelPresetsMicrosoft[i].paperIndex, 0) << i;
        EXPECT_EQ(LabelPresetsMicrosoft[i].sheetWidth, 11.0) << i;
        EXPECT_EQ(LabelPresetsMicrosoft[i].sheetHeight, 8.5) << i;
    }
    EXPECT_STREQ(LabelPresetsMicrosoft[6].name, L"Custom A4 Landscape");
    EXPECT_EQ(LabelPresetsMicrosoft[6].labelWidth, 11.6929);
    EXPECT_STREQ(LabelPresetsMicrosoft[8].name, L"Custom Letter Portrait");
}

// Copies the preset's twelve lengths and counts into the global layout settings. The preset's name
// and paper index are not copied.
void ApplyPreset(const LabelSheetPreset& p)
{
    dLabelWidth = p.labelWidth;
    dLabelHeight = p.labelHeight;
    dSheetWidth = p.sheetWidth;
    dSheetHeight = p.sheetHeight;
    nLayoutColumn = p.columns;
    nLayoutRow = p.rows;
    dSheetLeftMargin = p.leftMargin;
    dSheetRightMargin = p.rightMargin;
    dSheetTopMargin = p.topMargin;
    dSheetBottomMargin = p.bottomMargin;
    dSheetHorizontalSpace = p.horizontalSpace;
    dSheetVerticalSpace = p.verticalSpace;
}

TEST(LabelStockCatalogueTest, EveryPresetFitsItsSheet)
{
    LayoutSettingsGuard guard;
    std::vector<const LabelSheetPreset*> all;
    for (const auto& p : LabelPresets3M)
        all.push_back(&p);
    for (const auto& p : LabelPresetsHP)
        all.push_back(&p);
    for (const auto& p : LabelPresetsMicrosoft)
        all.push_back(&p);
    // The three arrays hold 54 presets in all. Adding or removing an entry changes this count.
    ASSERT_EQ(all.size(), 54u);

    for (const LabelSheetPreset* preset : all) {
        ApplyPreset(*preset);
        // "MS6" carries ten 1-inch rows on Letter turned sideways (8.5 inches high): the catalogue keeps
        // the maker's values and the layout repair drops it to eight rows.
        const int expected = std::wstring(preset->name) == L"MS6" ? RowsDoNotFit : LayoutFits;
        EXPECT_EQ(CheckSheetLayout(), expected) << wxString(preset->name);
    }

    // Entry 5 is applied again and repaired with a default FrameView; the row count ends at eight.
    ApplyPreset(LabelPresetsMicrosoft[5]);
    RepairAndFitLayout(FrameView{});
    EXPECT_EQ(nLayoutRow, 8);
}

} // namespace
