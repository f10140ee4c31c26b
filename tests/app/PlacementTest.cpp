/*
 * Checks placing new objects from a mouse press: the pressed pixel becomes a position within the
 * label, a plain barcode gets default settings, and a bound barcode gets a copy of its field's
 * text store. The fixture starts from the layout start values with gaps of 0.25 and 0.5 between
 * labels. Bindings gives three fields: one with a string store, one with no store and one with a
 * blob store.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/Placement.h"
#include "data/ColumnBinding.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/stores/CBlobMemoryPool.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/CBarcode.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

// 1 << 30, passed as the last constructor argument of each pool here.
constexpr std::uint64_t Plenty = 1ull << 30;

class PlacementTest : public ::testing::Test
{
  protected:
    PlacementTest()
    {
        LayoutSettingsGuard::SetStartValues();
        dSheetHorizontalSpace = 0.25;
        dSheetVerticalSpace = 0.5;
    }
    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
};

struct PressCase {
    bool labelView;
    int x, y;
    LabelPoint expected;
};

TEST_F(PlacementTest, APressIsMeasuredFromTheLabelOrFromThePressedCell)
{
    // In the sheet view at 20 pixels a unit, pixel (115, 80) lies 5 and 10 pixels past its cell's
    // start (110, 70), giving (0.25, 0.5); presses on a margin or gap give (0, 0).
    const PressCase cases[] = {
        // Third column, second row: that cell starts at (5.5, 3.5), pixels (110, 70).
        {false, 115, 80, {0.25, 0.5}},  {false, 20, 20, {0.0, 0.0}}, // first cell's corner
        {false, 5, 5, {0, 0}},                                       // a margin
        {false, 64, 30, {0, 0}},        // the gap between the second and third columns
        {true, 70, 50, {0.5, 0.25}},    // the label view measures from the label's corner
        {true, 40, 30, {-0.25, -0.25}}, // and nothing clamps it
    };
    ViewStateGuard::Set(false, 20.0);
    for (const PressCase& c : cases) {
        // The view is switched inside the loop and never switched back, which works because the
        // label-view cases come last; there (70, 50) with offsets 50 and 40 at 40 pixels a unit
        // gives (0.5, 0.25).
        if (c.labelView)
            ViewStateGuard::Set(true, 40.0, 50.0, 40.0);
        const LabelPoint u = LabelPointAtPixel(c.x, c.y);
        EXPECT_DOUBLE_EQ(u.x, c.expected.x) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(u.y, c.expected.y) << c.x << "," << c.y;
        EXPECT_EQ(u.z, 0.0);
    }
}

TEST_F(PlacementTest, ANewBarcodeIsCode39WithTheDefaultDataAtThePress)
{
    const std::unique_ptr<CBarcode> barcode = MakePlacedBarcode(LabelPoint(0.25, 0.5));
    EXPECT_EQ(barcode->m_symbology, SYMBOLOGY_CODE39);
    EXPECT_EQ(barcode->m_data, wxT("ABCD1234"));
    EXPECT_DOUBLE_EQ(barcode->m_origin.x, 0.25);
    EXPECT_DOUBLE_EQ(barcode->m_origin.y, 0.5);
    EXPECT_DOUBLE_EQ(barcode->m_width, 1.0);
    EXPECT_DOUBLE_EQ(barcode->m_height, 0.8);
    EXPECT_EQ(barcode->m_textPosition, TEXT_BELOW);
    EXPECT_EQ(barcode->m_state, STATE_IDLE);
}

std::vector<ColumnBinding> Bindings()
{
    std::vector<ColumnBinding> bindings;
    bindings.emplace_back(0, wxT("Name"), COLUMN_TEXT);
    bindings.back().pPool = std::make_unique<CStringMemoryPool>(64, 2, Plenty);
    // Each length counts the text plus one, so the store holds "Ada" and "Bo" as records 0 and 1.
    bindings.back().pPool->Append("Ada", 4);
    bindings.back().pPool->Append("Bo", 3);
    bindings.emplace_back(1, wxT("Missing"), COLUMN_TEXT);
    bindings.emplace_back(2, wxT("Photo"), COLUMN_BINARY);
    bindings.back().pPool = std::make_unique<CBlobMemoryPool>(64, 1, Plenty);
    return bindings;
}

TEST_F(PlacementTest, ABoundPlacementCopiesTheFieldsTextStore)
{
    const std::vector<ColumnBinding> bindings = Bindings();
    wxString warning;
    auto barcode = MakePlacedBoundBarcode(LabelPoint(0.5, 0.25), bindings, 0, warning);
    ASSERT_TRUE(barcode);
    EXPECT_TRUE(warning.empty());
    EXPECT_EQ(barcode->m_formula, wxT("[Name]"));
    ASSERT_EQ(barcode->m_pools.size(), 1u);
    EXPECT_NE(barcode->m_pools[0].get(), bindings[0].pPool.get()); // its own copy
    EXPECT_EQ(barcode->m_pools[0]->GetStrings(1, 1)[0], wxT("Bo"));
    EXPECT_DOUBLE_EQ(barcode->m_origin.x, 0.5);
    EXPECT_EQ(barcode->m_symbology, SYMBOLOGY_CODE39);
}

TEST_F(PlacementTest, AFieldWithoutAUsableTextStorePlacesNothingAndSaysWhy)
{
    const std::vector<ColumnBinding> bindings = Bindings();
    struct Case {
        int index;
        const wchar_t* warning;
    };
    // Field 1 has no store, field 2 holds a blob store that cannot be cloned as a string store,
    // and 3 and -1 lie outside the list.
    const Case cases[] = {
        {1, L"Memory pool is null for [Missing]"},
        {2, L"Failed to clone CStringMemoryPool for [Photo]"},
        {3, L"The chosen data field 3 no longer exists; load the fields again"},
        {-1, L"The chosen data field -1 no longer exists; load the fields again"},
    };
    for (const Case& c : cases) {
        wxString warning;
        EXPECT_FALSE(CloneFieldStore(bindings, c.index, warning));
        EXPECT_EQ(warning, c.warning);
        // Cleared so that the second call's warning is compared on its own.
        warning.clear();
        EXPECT_FALSE(MakePlacedBoundBarcode(LabelPoint(0, 0), bindings, c.index, warning));
        EXPECT_EQ(warning, c.warning);
    }
}

} // namespace
