/*
 * Tests the barcode panel's row logic: which chooser item a symbology maps to, which panel rows
 * each symbology shows, and the round trip between ratio items and their values. The expected
 * visibility of every row is written as one flag string per symbology.
 */
#include <gtest/gtest.h>

#include "objects/CBarcode.h"
#include "panels/logic/BarcodePanelRows.h"

namespace
{
using R = BarcodeRow;

TEST(BarcodePanelRowsTest, SymbologyChooserItems)
{
    EXPECT_EQ(SymbologyItemOf(SYMBOLOGY_CODE39), 0);
    EXPECT_EQ(SymbologyItemOf(SYMBOLOGY_STANDARD_2OF5), 12);
    EXPECT_EQ(SymbologyItemOf(SYMBOLOGY_QR_CODE), 15);
    EXPECT_EQ(SymbologyItemOf(SYMBOLOGY_DATA_MATRIX), 16);
    EXPECT_EQ(SymbologyItemOf(SYMBOLOGY_AZTEC), 18);
    // 12 has no chooser item, so the lookup gives -1 rather than a neighbouring item.
    EXPECT_EQ(SymbologyItemOf(12), -1); // no symbology 12
    EXPECT_EQ(SymbologyItemOf(99), -1);
    // SymbologyEntries is indexed by chooser item, not by symbology number.
    EXPECT_STREQ(SymbologyEntries[9].name, "GS1128");
    EXPECT_STREQ(SymbologyEntries[17].name, "PDF417");
}

// The rows of each symbology with the human-readable text shown, as a string of 19 flags in the order
// of BarcodeRow: AI, subset, add-on, height, checksum, show text, font, size, position, ratio,
// QR level, QR format, DM format, DM shape, PDF417 level, PDF417 columns, Aztec format, Aztec level, GS1.
struct RowCase {
    int symbology;
    const char* shown;
};
const RowCase RowCases[] = {
    {SYMBOLOGY_CODE39, "0001111111000000000"},        {SYMBOLOGY_CODE39_FULL_ASCII, "0001011111000000000"},
    {SYMBOLOGY_CODE93, "0001011110000000000"},        {SYMBOLOGY_UPCA, "0011001100000000000"},
    {SYMBOLOGY_UPCE, "0011001100000000000"},          {SYMBOLOGY_EAN13, "0011001100000000000"},
    {SYMBOLOGY_EAN8, "0011001100000000000"},          {SYMBOLOGY_BOOKLAND, "0011001100000000000"},
    {SYMBOLOGY_CODE128, "0101011110000000000"},       {SYMBOLOGY_GS1_128, "1001011110000000000"},
    {SYMBOLOGY_CODABAR, "0001011111000000000"},       {SYMBOLOGY_INTERLEAVED_2OF5, "0001011111000000000"},
    {SYMBOLOGY_STANDARD_2OF5, "0001011110000000000"}, {SYMBOLOGY_CODE11, "0001011110000000000"},
    {SYMBOLOGY_MSI_PLESSEY, "0001011110000000000"},   {SYMBOLOGY_QR_CODE, "0000000000110000001"},
    {SYMBOLOGY_DATA_MATRIX, "0000000000001100001"},   {SYMBOLOGY_PDF417, "0000000000000011000"},
    {SYMBOLOGY_AZTEC, "0000000000000000111"},         {12, "0000000000000000000"},
};

TEST(BarcodePanelRowsTest, RowsOfEverySymbology)
{
    for (const RowCase& c : RowCases) {
        // The row's enum value is also its index into the flag string, so the string's order must
        // follow BarcodeRow.
        for (int row = 0; row < BarcodeRowCount; ++row)
            EXPECT_EQ(IsRowShown(static_cast<BarcodeRow>(row), c.symbology, true), c.shown[row] == '1')
                << "symbology " << c.symbology << " row " << row;
    }
}

TEST(BarcodePanelRowsTest, PointSizeFollowsTheShowTextFlag)
{
    // Hiding the text hides the point size row but keeps the font row.
    EXPECT_FALSE(IsRowShown(R::PointSize, SYMBOLOGY_CODE39, false));
    EXPECT_TRUE(IsRowShown(R::HrFont, SYMBOLOGY_CODE39, false));
    EXPECT_FALSE(IsRowShown(R::PointSize, SYMBOLOGY_QR_CODE, true));
}

TEST(BarcodePanelRowsTest, EveryRatioItemStoresItsValue)
{
    ASSERT_EQ(RatioItems.size(), 7u);
    // Each item's caption must parse to the ratio it stores, and that ratio must map back to the
    // same item.
    for (int item = 0; item < 7; ++item) {
        double shown = 0;
        ASSERT_TRUE(RatioItems[item].ToCDouble(&shown));
        EXPECT_EQ(RatioOfItem(item), shown);
        EXPECT_EQ(RatioItemOf(shown), item);
    }
    EXPECT_EQ(RatioItemOf(3.0), 2);
    // Values between items or beyond the last one give -1, not the nearest item.
    EXPECT_EQ(RatioItemOf(2.7), -1);
    EXPECT_EQ(RatioItemOf(5.5), -1);
    EXPECT_EQ(Code128SubsetItems[CODE128_C], "Code128C");
}
} // namespace
