/*
 * Tests of a barcode object: its defaults from both constructors, how SetHeight splits a height
 * into bars, gap and measured text, the square-shape test, its outline mapped onto the canvas, and
 * the copy constructor. The outline tests run under a fixture that sets the canvas scale to 100
 * pixels a unit and the origin to (10, 20). There a label point (x, y) lands at (100x + 10, 100y +
 * 20).
 */
#include <gtest/gtest.h>
#include <memory>

#include "objects/CBarcode.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"

namespace
{

// Sets the canvas scale and origin for one test and puts the start values back afterwards.
class CanvasView : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The globals are saved first, so TearDown can put them back whatever the test leaves.
        savedScale = dScreenPixelsPerUnit;
        savedX = dCanvasOriginX;
        savedY = dCanvasOriginY;
        dScreenPixelsPerUnit = 100;
        dCanvasOriginX = 10;
        dCanvasOriginY = 20;
    }
    void TearDown() override
    {
        dScreenPixelsPerUnit = savedScale;
        dCanvasOriginX = savedX;
        dCanvasOriginY = savedY;
    }
    double savedScale = 0, savedX = 0, savedY = 0;
};

TEST(CBarcode, NewBarcodeHasTheDefaults)
{
    const auto barcode =
        std::make_unique<CBarcode>(LabelPoint(2.5, 3.5), DefaultSymbology, DefaultBarcodeData);
    EXPECT_EQ(barcode->m_origin.x, 2.5);
    EXPECT_EQ(barcode->m_origin.y, 3.5);
    EXPECT_EQ(barcode->GetSymbology(), 0);
    EXPECT_EQ(barcode->m_data, wxT("ABCD1234"));
    EXPECT_EQ(barcode->m_text, wxT("ABCD1234"));
    EXPECT_EQ(barcode->m_fontFace, wxT("Arial"));
    EXPECT_EQ(barcode->m_code128Subset, CODE128_B);
    // The start height of 0.8 splits into a gap of 0.08 and bars of 0.72 with no text height: the
    // same tenth for the gap that SetHeight takes.
    EXPECT_DOUBLE_EQ(barcode->m_textHeight, 0.0);
    EXPECT_DOUBLE_EQ(barcode->m_textGap, 0.08);
    EXPECT_DOUBLE_EQ(barcode->m_barHeight, 0.72);
    EXPECT_EQ(barcode->m_ratio, 3.0);
    EXPECT_TRUE(barcode->m_showText);
    EXPECT_EQ(barcode->m_option3, DATAMATRIX_SQUARE);
    EXPECT_EQ(barcode->GetKind(), 0);
    EXPECT_EQ(barcode->m_state, 0);

    const auto plain = std::make_unique<CBarcode>();
    EXPECT_EQ(plain->m_origin.x, 1.0);
    EXPECT_EQ(plain->m_width, 1.0);
    EXPECT_EQ(plain->m_height, 0.8);
}

TEST(CBarcode, SetHeightMeasuresTheText)
{
    auto barcode = std::make_unique<CBarcode>();
    // SetHeight takes a tenth of the height as the gap and leaves 0.9 of it for the bars and text
    // together. With the text cleared the text height is 0, so a height of 2 gives bars of 1.8.
    barcode->SetHeight(1.0);
    const double th = barcode->m_textHeight;
    EXPECT_GT(th, 0.0);
    EXPECT_DOUBLE_EQ(barcode->m_textGap, 0.1);
    EXPECT_DOUBLE_EQ(barcode->m_barHeight, 0.9 - th);

    barcode->m_text.clear();
    barcode->SetHeight(2.0);
    EXPECT_EQ(barcode->m_textHeight, 0.0);
    EXPECT_DOUBLE_EQ(barcode->m_barHeight, 1.8);
}

TEST(CBarcode, SquareShapeOnlyForOption100)
{
    auto barcode = std::make_unique<CBarcode>();
    // Only option 100 counts as square; 99, 101 and 0 do not.
    for (int option : {100, 101, 0, 99}) {
        barcode->m_option3 = option;
        EXPECT_EQ(barcode->IsSquareShape(), option == 100) << option;
    }
}

TEST_F(CanvasView, OutlineIsTheRectangleOnTheCanvas)
{
    // At (1, 1) with the plain size of 1 x 0.8, the barcode spans (1, 1) to (2, 1.8). That maps
    // corner by corner, clockwise from top-left, to (110, 120) through (210, 200). The pivot is
    // left at the centre (1.5, 1.4), in label units rather than pixels.
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1));
    const std::vector<LabelPoint> outline = barcode->GetOutline();
    const LabelPoint expected[4] = {{110, 120}, {210, 120}, {210, 200}, {110, 200}};
    ASSERT_EQ(outline.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(outline[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(outline[i].y, expected[i].y, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(barcode->m_pivot.x, 1.5);
    EXPECT_DOUBLE_EQ(barcode->m_pivot.y, 1.4);
    EXPECT_EQ(barcode->m_pivot.z, 0.0);
}

TEST_F(CanvasView, TurnedOutlineTurnsAboutTheCentre)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(1, 1));
    barcode->m_angle = 90;
    const std::vector<LabelPoint> outline = barcode->GetOutline();
    // Top-left (1, 1) turns clockwise about (1.5, 1.4) to (1.9, 0.9).
    EXPECT_NEAR(outline[0].x, 1.9 * 100 + 10, 1e-9);
    // After the turn, the canvas point takes the same scale and origin as the unturned outline.
    EXPECT_NEAR(outline[0].y, 0.9 * 100 + 20, 1e-9);
}

TEST(CBarcode, CopyKeepsEverySetting)
{
    // Every setting is changed from its default before copying, so a field the copy left out would
    // show as its default.
    auto source = std::make_unique<CBarcode>(LabelPoint(2, 3), SYMBOLOGY_CODE128, wxT("12345"));
    source->m_angle = 30;
    source->m_state = STATE_SELECTED;
    source->m_code128Subset = CODE128_C;
    source->m_underline = true;
    source->m_bold = true;
    source->m_italic = true;
    source->m_supplement = wxT("12");
    source->m_ratio = 2.5;
    source->m_fontFace = wxT("DejaVu Sans");
    source->m_fontSize = 9;
    source->m_showText = false;
    source->m_textPosition = TEXT_RIGHT;
    source->m_code39Check = true;
    source->m_gs1Mode = true;
    source->m_width = 1.7;
    source->m_option1 = 2;
    source->m_option2 = 7;
    source->m_option3 = DATAMATRIX_RECTANGULAR;
    // SetHeight runs last, and the copy's measured text and bar heights must equal the source's.
    source->SetHeight(1.3);

    const auto copy = std::make_unique<CBarcode>(*source);
    EXPECT_EQ(copy->m_angle, 30);
    EXPECT_EQ(copy->m_code128Subset, CODE128_C);
    EXPECT_TRUE(copy->m_underline);
    EXPECT_TRUE(copy->m_bold);
    EXPECT_TRUE(copy->m_italic);
    EXPECT_EQ(copy->m_symbology, SYMBOLOGY_CODE128);
    EXPECT_EQ(copy->m_data, wxT("12345"));
    EXPECT_EQ(copy->m_supplement, wxT("12"));
    EXPECT_EQ(copy->m_origin.x, 2);
    EXPECT_EQ(copy->m_origin.y, 3);
    EXPECT_EQ(copy->m_ratio, 2.5);
    EXPECT_EQ(copy->m_fontFace, wxT("DejaVu Sans"));
    EXPECT_EQ(copy->m_fontSize, 9);
    EXPECT_FALSE(copy->m_showText);
    EXPECT_EQ(copy->m_textPosition, TEXT_RIGHT);
    EXPECT_TRUE(copy->m_code39Check);
    EXPECT_TRUE(copy->m_gs1Mode);
    EXPECT_EQ(copy->m_width, 1.7);
    EXPECT_EQ(copy->m_height, 1.3);
    EXPECT_EQ(copy->m_option1, 2);
    EXPECT_EQ(copy->m_option2, 7);
    EXPECT_EQ(copy->m_option3, DATAMATRIX_RECTANGULAR);
    EXPECT_EQ(copy->m_textHeight, source->m_textHeight);
    EXPECT_EQ(copy->m_barHeight, source->m_barHeight);
    EXPECT_EQ(copy->m_state, STATE_IDLE); // the mouse state is not part of a snapshot
}

} // namespace
