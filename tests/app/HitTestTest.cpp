#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "app/logic/HitTest.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/QrCode.h"

namespace
{

class HitTestTest : public ::testing::Test
{
  protected:
    HitTestTest() { LayoutSettingsGuard::SetStartValues(); }
    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
};

struct CellCase {
    int x, y;
    int column, row;
};

TEST_F(HitTestTest, CellsInLabelUnitsTakeTheFirstCellWhereTwoTouch)
{
    ViewStateGuard::Set(false, 10.0); // 3 x 4 cells of 2 x 2 from (1, 1), no gaps
    const CellCase cases[] = {
        {10, 10, 0, 0},   {30, 10, 0, 0},                 // on the border shared with column 1: the left cell
        {31, 10, 1, 0},   {70, 90, 2, 3}, {70, 30, 2, 0}, // the border of rows 0 and 1: the upper cell
        {9, 10, -1, -1},                                  // left margin
        {71, 10, -1, -1},                                 // right of the last column
        {10, 91, -1, -1},                                 // below the last row
    };
    for (const CellCase& c : cases) {
        const CellIndex cell = HitTestLabelCell(c.x, c.y);
        EXPECT_EQ(cell.column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(cell.row, c.row) << c.x << "," << c.y;
    }

    dSheetHorizontalSpace = 0.25;
    EXPECT_FALSE(HitTestLabelCell(31, 10).Found()); // in the gap
    EXPECT_EQ(HitTestLabelCell(33, 10).column, 1);  // 3.3 >= 3.25
}

TEST_F(HitTestTest, CellsInWholePixelsLeaveTheOutputsAloneOnAMiss)
{
    ViewStateGuard::Set(false, 10.0);
    const CellCase cases[] = {{10, 10, 0, 0}, {30, 30, 0, 0}, {31, 31, 1, 1}, {70, 90, 2, 3}};
    for (const CellCase& c : cases) {
        int row = -1, column = -1;
        EXPECT_TRUE(LabelCellAtPixel(c.x, c.y, row, column));
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
    int row = 7, column = 8;
    EXPECT_FALSE(LabelCellAtPixel(5, 50, row, column));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 8);
}

TEST_F(HitTestTest, TheTwoCellTestsCanDifferByAPixelAtARightBorder)
{
    // Cell 0 spans 34.9 to 101.5 pixels; in whole pixels it is 34 + 66 = 100.
    dSheetHorizontalSpace = 0.25;
    ViewStateGuard::Set(false, 33.3, 1.6, 0.0);
    EXPECT_EQ(HitTestLabelCell(101, 40).column, 0);
    int row = -1, column = -1;
    EXPECT_FALSE(LabelCellAtPixel(101, 40, row, column));
    EXPECT_TRUE(LabelCellAtPixel(100, 40, row, column));
}

TEST_F(HitTestTest, LabelCellOriginsAddUpLikeTheDrawing)
{
    dSheetHorizontalSpace = 0.25;
    dSheetVerticalSpace = 0.5;
    const LabelPoint origin = LabelCellOrigin(2, 1);
    EXPECT_DOUBLE_EQ(origin.x, 1 + 2 * 2.25);
    EXPECT_DOUBLE_EQ(origin.y, 1 + 2.5);
}

struct PointCase {
    double x, y;
    int expected;
};

TEST_F(HitTestTest, EdgesOfAPictureOrBarcodeOnTheirPixelRowsAndInsideJustWithin)
{
    ViewStateGuard::Set(true, 100.0, 50.0, 40.0);
    // Corners at (150, 140), (350, 140), (350, 240), (150, 240).
    CPicture picture(LabelPoint(1, 1), 2, 1);
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1));
    barcode->m_width = 2;
    barcode->m_height = 1;
    const PointCase cases[] = {
        {250, 140, HIT_TOP},     {250, 141, HIT_INSIDE},  {250, 139, HIT_OUTSIDE}, {350, 190, HIT_RIGHT},
        {349, 190, HIT_INSIDE},  {250, 240, HIT_BOTTOM},  {150, 190, HIT_LEFT},    {149, 190, HIT_OUTSIDE},
        {400, 190, HIT_OUTSIDE}, {250, 260, HIT_OUTSIDE},
    };
    for (const PointCase& c : cases) {
        EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(c.x, c.y), LabelPoint(-1, -1)), c.expected)
            << c.x << "," << c.y;
        EXPECT_EQ(HitTestPictureOrBarcode(*barcode, LabelPoint(c.x, c.y), LabelPoint(-1, -1)), c.expected)
            << c.x << "," << c.y;
    }
    EXPECT_DOUBLE_EQ(picture.m_centre.x, 2.0); // the test refreshed the centre
    EXPECT_DOUBLE_EQ(picture.m_centre.y, 1.5);
}

TEST_F(HitTestTest, ATurnedObjectIsHitWhereItIsDrawn)
{
    ViewStateGuard::Set(true, 100.0, 50.0, 40.0);
    CPicture picture(LabelPoint(1, 1), 2, 1);
    picture.m_angle = 90; // about (250, 190): now x 200 to 300, y 90 to 290
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(160, 150), LabelPoint(-1, -1)), HIT_OUTSIDE);
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(250, 280), LabelPoint(-1, -1)), HIT_INSIDE);
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(250, 100), LabelPoint(-1, -1)), HIT_INSIDE);
}

// A two-dimensional symbol is drawn from its width alone, as high as its rows of square modules, from the
// rectangle's top edge and turned about the rectangle's centre: its outline and its hit area are that
// symbol, not the rectangle. A QR Code 0.55 wide in a rectangle 0.8 high is hit nowhere below its square.
TEST_F(HitTestTest, TwoDimensionalSymbolsAreHitWhereTheirSymbolIsDrawn)
{
    ViewStateGuard::Set(true, 100.0, 0.0, 0.0);
    struct SymbolCase {
        const char* name;
        int symbology;
        int shape; // Data Matrix: 100 square, 101 rectangular
        double width, height;
        int rowHeightInModules;
    };
    const SymbolCase cases[] = {
        {"QR Code", SYMBOLOGY_QR_CODE, 100, 0.55, 0.8, 1},
        {"rectangular Data Matrix", SYMBOLOGY_DATA_MATRIX, 101, 1.2, 0.8, 1},
        {"PDF417", SYMBOLOGY_PDF417, 100, 1.8, 0.3, 4},
    };
    for (const SymbolCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1), c.symbology, wxT("HIT AREA 2D"));
        barcode->m_width = c.width;
        barcode->m_height = c.height;
        barcode->m_option3 = c.shape;
        // Before a symbol is built its rectangle stands for it.
        EXPECT_DOUBLE_EQ(barcode->DrawnHeight(), c.height);
        const wxString data = barcode->m_data;
        const int length = static_cast<int>(data.length());
        int built = -1;
        if (c.symbology == SYMBOLOGY_QR_CODE)
            built = EncodeQrCode(*barcode, data, length);
        else if (c.symbology == SYMBOLOGY_DATA_MATRIX)
            built = EncodeDataMatrix(*barcode, data, length);
        else
            built = Pdf417Context().Encode(*barcode, data, length);
        ASSERT_EQ(built, 0);
        const double drawn =
            barcode->m_rows * c.rowHeightInModules * c.width / barcode->m_columns; // the drawing's height
        EXPECT_DOUBLE_EQ(barcode->DrawnHeight(), drawn);
        if (c.symbology == SYMBOLOGY_QR_CODE) {
            EXPECT_DOUBLE_EQ(drawn, c.width);
        }

        const std::vector<LabelPoint> outline = barcode->GetOutline();
        EXPECT_DOUBLE_EQ(outline[2].x, 100 * (1 + c.width));
        EXPECT_DOUBLE_EQ(outline[2].y, 100 * (1 + drawn));
        const double bottom = 100 * (1 + drawn);
        const double middleX = 100 * (1 + c.width / 2);
        const auto hit = [&](double x, double y) {
            return HitTestPictureOrBarcode(*barcode, LabelPoint(x, y), LabelPoint(-1, -1));
        };
        EXPECT_EQ(hit(middleX, 100 * (1 + drawn / 2)), HIT_INSIDE);
        EXPECT_EQ(hit(middleX, std::trunc(bottom)), HIT_BOTTOM);
        EXPECT_EQ(hit(middleX, bottom + 4), HIT_OUTSIDE); // 0.04 inch below the symbol
        // Where the rectangle and the symbol differ, the symbol decides.
        const double belowOrAbove = drawn < c.height ? -2 : 2;
        EXPECT_EQ(hit(middleX, 100 * (1 + c.height) + belowOrAbove),
                  drawn < c.height ? HIT_OUTSIDE : HIT_INSIDE);

        // Turned a quarter clockwise about the rectangle's centre c, the symbol's top edge becomes its
        // right edge, at c.x + (c.y - 1), and its bottom edge the left one, at c.x - (1 + drawn - c.y).
        barcode->m_angle = 90;
        const double cx = 1 + c.width / 2, cy = 1 + c.height / 2;
        const double left = 100 * (cx - (1 + drawn - cy)), right = 100 * (cx + (cy - 1));
        EXPECT_EQ(hit((left + right) / 2, 100 * cy), HIT_INSIDE);
        EXPECT_EQ(hit(left - 4, 100 * cy), HIT_OUTSIDE);
        EXPECT_EQ(hit(right + 4, 100 * cy), HIT_OUTSIDE);
    }
}

TEST_F(HitTestTest, WhereTwoEdgesTakeAPointTheNearerOneWins)
{
    ViewStateGuard::Set(true, 100.0, 50.0, 40.0);
    // A small picture: its 20-pixel edges take points 2.4 pixels away, so the bands overlap at the corners.
    CPicture picture(LabelPoint(1, 1), 0.2, 0.2); // corners (150, 140) to (170, 160)
    const PointCase cases[] = {
        {151, 142, HIT_LEFT},   {152, 141, HIT_TOP},    {169, 142, HIT_RIGHT},
        {160, 159, HIT_BOTTOM}, {160, 150, HIT_INSIDE},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(c.x, c.y), LabelPoint(-1, -1)), c.expected)
            << c.x << "," << c.y;
}

TEST_F(HitTestTest, SheetViewTestsTheObjectInTheCellUnderTheRecordedPointer)
{
    ViewStateGuard::Set(false, 10.0);
    CPicture picture(LabelPoint(0.5, 0.5), 1, 1);
    // Cell (1, 2) starts at (3, 5): the picture covers pixels 35 to 45 and 55 to 65 there.
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(40, 60), LabelPoint(40, 60)), HIT_INSIDE);
    // The same object drawn in cell (0, 0) is hit there too.
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(20, 20), LabelPoint(20, 20)), HIT_INSIDE);
    // A pointer outside every cell: nothing is hit.
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(40, 60), LabelPoint(5, 5)), HIT_OUTSIDE);
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(40, 60), LabelPoint(-1, -1)), HIT_OUTSIDE);
    // The recorded pointer in another cell moves the object there.
    EXPECT_EQ(HitTestPictureOrBarcode(picture, LabelPoint(40, 60), LabelPoint(20, 20)), HIT_OUTSIDE);

    LabelPoint offset;
    EXPECT_TRUE(CellOffsetAtPointer(LabelPoint(40.9f, 60.9f), offset));
    EXPECT_DOUBLE_EQ(offset.x, 3.0);
    EXPECT_DOUBLE_EQ(offset.y, 5.0);
}

TEST_F(HitTestTest, TextBoxesAreInsideOrOutsideNeverOnAnEdge)
{
    ViewStateGuard::Set(true, 100.0, 0.0, 0.0);
    const TextExtent extent{1.0, 0.25}; // box (100, 100) to (200, 125)
    const LabelPoint position(1, 1), pivot(1.5, 1.125), noOffset(0, 0);
    const PointCase cases[] = {
        {150, 110, HIT_INSIDE},  {200, 110, HIT_INSIDE}, // the right border counts as inside
        {100, 110, HIT_OUTSIDE},                         // the left border as outside
        {150, 100, HIT_OUTSIDE}, {150, 126, HIT_OUTSIDE}, {-1, -1, HIT_OUTSIDE},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(HitTestTextBox(position, extent, pivot, 0, noOffset, LabelPoint(c.x, c.y)), c.expected)
            << c.x << "," << c.y;
    // Turned by 90 degrees about its centre the box stands upright: x 137 to 162, y 62 to 162.
    EXPECT_EQ(HitTestTextBox(position, extent, pivot, 90, noOffset, LabelPoint(150, 70)), HIT_INSIDE);
    EXPECT_EQ(HitTestTextBox(position, extent, pivot, 90, noOffset, LabelPoint(190, 110)), HIT_OUTSIDE);
}

} // namespace
