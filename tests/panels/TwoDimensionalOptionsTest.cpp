#include <gtest/gtest.h>

#include "objects/CBarcode.h"
#include "panels/logic/TwoDimensionalOptions.h"
#include "symbols2d/Pdf417.h"

namespace
{
using L = OptionList;

TEST(TwoDimensionalOptionsTest, ListSizesAndCaptions)
{
    EXPECT_EQ(OptionItems(L::QrLevel).size(), 5u);
    EXPECT_EQ(OptionItems(L::QrFormat).size(), 41u);
    EXPECT_EQ(OptionItems(L::DataMatrixFormat).size(), 31u);
    EXPECT_EQ(OptionItems(L::Pdf417Level).size(), 9u);
    EXPECT_EQ(OptionItems(L::Pdf417Columns).size(), 31u);
    EXPECT_EQ(OptionItems(L::AztecFormat).size(), 37u);
    EXPECT_EQ(OptionItems(L::AztecLevel).size(), 20u);
    EXPECT_EQ(OptionItems(L::QrFormat)[1], "21 x 21");
    EXPECT_EQ(OptionItems(L::QrFormat)[40], "177 x 177");
    EXPECT_EQ(OptionItems(L::Pdf417Columns)[30], "30");
    EXPECT_EQ(OptionItems(L::AztecLevel)[19], "90%");
}

// Choosing the item with this caption stores this value, and a stored value shows that item again
// (except where two values show one item).
struct ChoiceCase {
    OptionList list;
    const char* caption;
    int stored;
};
const ChoiceCase ChoiceCases[] = {
    {L::QrLevel, "Auto", 0},
    {L::QrLevel, "M15", 2},
    {L::QrLevel, "H30", 4},
    {L::QrFormat, "57 x 57", 10},
    {L::QrFormat, "Auto", 0},
    {L::DataMatrixFormat, "132 x 132", 23},
    {L::DataMatrixFormat, "8 x 18", 25},
    {L::DataMatrixFormat, "16 x 48", 30},
    {L::Pdf417Level, "Auto", Pdf417AutomaticLevel},
    {L::Pdf417Level, "1", 1},
    {L::Pdf417Level, "8", 8},
    {L::Pdf417Columns, "0", 0},
    {L::Pdf417Columns, "12", 12},
    {L::AztecFormat, "19 X 19 compact", 2},
    {L::AztecFormat, "19 X 19", 5},
    {L::AztecFormat, "151 X 151", 36},
    {L::AztecLevel, "90%", 19},
    {L::AztecLevel, "5%", 1},
};

TEST(TwoDimensionalOptionsTest, ItemsStoreTheValueTheirCaptionNames)
{
    for (const ChoiceCase& c : ChoiceCases) {
        const int item = OptionItems(c.list).Index(c.caption);
        ASSERT_GE(item, 0) << c.caption;
        EXPECT_EQ(OptionValueOfItem(c.list, item), c.stored) << c.caption;
        EXPECT_EQ(OptionItemOfValue(c.list, c.stored), item) << c.caption;
    }
}

TEST(TwoDimensionalOptionsTest, ShownItemOfStoredValues)
{
    // Aztec "Auto Select" stores the builder's default 5, which shows "23%" next time.
    EXPECT_EQ(OptionValueOfItem(L::AztecLevel, 0), 5);
    EXPECT_EQ(OptionItems(L::AztecLevel)[OptionItemOfValue(L::AztecLevel, 5)], "23%");
    // What a new barcode carries shows the first item everywhere.
    for (OptionList list : {L::QrLevel, L::QrFormat, L::DataMatrixFormat, L::Pdf417Level, L::Pdf417Columns,
                            L::AztecFormat, L::AztecLevel})
        EXPECT_EQ(OptionItemOfValue(list, 0), 0);
    // The automatic PDF417 level shows the first item of every level row; elsewhere it names nothing.
    EXPECT_EQ(OptionItemOfValue(L::QrLevel, -1), 0);
    EXPECT_EQ(OptionItemOfValue(L::AztecLevel, -1), 0);
    EXPECT_EQ(OptionItemOfValue(L::Pdf417Columns, -1), -1);
    // Values outside a list show no item.
    EXPECT_EQ(OptionItemOfValue(L::QrLevel, 7), -1);
    EXPECT_EQ(OptionItemOfValue(L::Pdf417Level, 9), -1);
    EXPECT_EQ(OptionItemOfValue(L::QrFormat, 41), -1);
    EXPECT_EQ(OptionItemOfValue(L::AztecFormat, 37), -1);
}

TEST(TwoDimensionalOptionsTest, StoredZeroBecomesTheAutomaticPdf417Level)
{
    CBarcode barcode(LabelPoint(0, 0), SYMBOLOGY_PDF417, wxT("data"));
    ASSERT_EQ(barcode.m_option1, 0);
    UseAutomaticPdf417Level(barcode);
    EXPECT_EQ(barcode.m_option1, Pdf417AutomaticLevel);
    barcode.m_option1 = 3;
    UseAutomaticPdf417Level(barcode);
    EXPECT_EQ(barcode.m_option1, 3);
    EXPECT_EQ(DataMatrixShapeValue(true), 100);
    EXPECT_EQ(DataMatrixShapeValue(false), 101);
}
} // namespace
