// The layout the linear painters share: where bars and text go, whole output pixels, screen colours.

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <wx/colour.h>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"

namespace
{
constexpr double Ppi = 300.0;
const wxString Modules41 = wxString('1', 41); // 21 bars and 20 spaces of one module each

std::unique_ptr<CBarcode> HandBarcode(int textPosition, const wxString& text)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), SYMBOLOGY_CODE128, wxT("X"));
    barcode->m_width = 2.0;
    barcode->m_height = 1.0;
    barcode->m_textPosition = textPosition;
    barcode->m_text = text;
    barcode->GetOutline();
    return barcode;
}

// Draws the hand-written width pattern through the output painter with text height h (inches).
GreyImage PaintOnOutput(CBarcode& barcode, const wxString& pattern, double h)
{
    dPrintPixelsPerUnit = Ppi;
    TestCanvas canvas(static_cast<int>(2.5 * Ppi), static_cast<int>(1.5 * Ppi));
    // Every element of these patterns is one module; the bars fill the width beside a side text.
    barcode.m_moduleWidth = (barcode.m_width - 2 * h) / pattern.length();
    barcode.DrawWidthPatternForOutput(canvas.Context(), 0, 0, pattern, h);
    return canvas.Finish();
}

// 21 one-module bars from a left edge between pixels at 203 dpi, modulePixels output pixels per module.
GreyImage PaintModules41At203(double modulePixels)
{
    dPrintPixelsPerUnit = 203;
    auto barcode = HandBarcode(TEXT_BELOW, wxEmptyString);
    barcode->m_origin.x = 0.2512;
    barcode->GetOutline();
    barcode->m_moduleWidth = modulePixels / 203;
    TestCanvas canvas(500, 300);
    barcode->DrawWidthPatternForOutput(canvas.Context(), 0, 0, Modules41, 0.0);
    return canvas.Finish();
}

int Px(double inches)
{
    return static_cast<int>(std::lround(inches * Ppi));
}
} // namespace

// The text of every position lies in the band kept for it, and the bars never enter that band.
TEST(LinearLayout, TextInItsBandAtEveryPosition)
{
    const double h = 0.1;
    struct Band {
        int position;
        double left, top, right, bottom; // inches on the page
    };
    const Band bands[] = {
        {TEXT_BELOW, 0.25, 1.25 - 2 * h, 2.25, 1.25},
        {TEXT_ABOVE, 0.25, 0.25, 2.25, 0.25 + 2 * h},
        {TEXT_LEFT, 0.25, 0.25, 0.25 + 2 * h, 1.25},
        {TEXT_RIGHT, 2.25 - 2 * h, 0.25, 2.25, 1.25},
    };
    for (const Band& band : bands) {
        const int l = Px(band.left), t = Px(band.top), r = Px(band.right), b = Px(band.bottom);
        auto withText = HandBarcode(band.position, wxT("TEXT 123"));
        EXPECT_TRUE(HasDarkPixel(PaintOnOutput(*withText, Modules41, h), l, t, r, b)) << band.position;
        auto withoutText = HandBarcode(band.position, wxEmptyString);
        const GreyImage bars = PaintOnOutput(*withoutText, Modules41, h);
        EXPECT_FALSE(HasDarkPixel(bars, l + 1, t + 1, r - 1, b - 1)) << band.position;
        EXPECT_TRUE(HasDarkPixel(bars, 0, 0, bars.width, bars.height)) << band.position;
    }
}

TEST(LinearLayout, HiddenTextGivesTheBarsTheWholeRectangle)
{
    auto barcode = HandBarcode(TEXT_ABOVE, wxT("TEXT"));
    barcode->m_showText = false;
    const GreyImage image = PaintOnOutput(*barcode, wxT("1"), 0.1);
    EXPECT_TRUE(HasDarkPixel(image, Px(0.3), Px(0.25), Px(0.31), Px(0.25) + 1));
    EXPECT_TRUE(HasDarkPixel(image, Px(0.3), Px(1.25) - 1, Px(0.31), Px(1.25)));
}

TEST(LinearLayout, UnknownTextPositionDrawsNothingButSetsTheModuleWidth)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), SYMBOLOGY_CODE128, wxT("ABC"));
    barcode->m_textPosition = 4;
    TestCanvas canvas(750, 450);
    dPrintPixelsPerUnit = Ppi;
    barcode->DrawForOutput(canvas.Context(), 0, 0);
    const GreyImage image = canvas.Finish();
    EXPECT_FALSE(HasDarkPixel(image, 0, 0, image.width, image.height));
    EXPECT_LT(barcode->m_moduleWidth, barcode->m_width / (11 * 5 + 13));
}

// A module-wide pattern at a whole number of pixels per module: every bar and space has that width,
// from a left edge between pixels. Bars are filled only, so they are not widened against the spaces.
TEST(LinearLayout, OutputBarsAndSpacesOfOneModuleAreEquallyWide)
{
    const std::vector<int> runs = DarkLightRuns(PaintModules41At203(2.0), 100);
    ASSERT_EQ(runs.size(), 41u);
    for (const int run : runs)
        EXPECT_EQ(run, 2);
}

// A narrow module of 1.5 pixels at 203 dpi: each edge of every bar is rounded on its own, so every edge
// (of bars and spaces alike) lies within half a pixel of its true place; rounding each width instead
// would make every bar 2 pixels wide and shift the edges that follow.
TEST(LinearLayout, OutputEdgesOfANarrowModuleLieOnWholePixels)
{
    const GreyImage image = PaintModules41At203(1.5);
    const std::vector<int> runs = DarkLightRuns(image, 100);
    ASSERT_EQ(runs.size(), 41u);
    int edge = 0;
    while (image.At(edge, 100) >= 128)
        ++edge;
    const double start = 0.2512 * 203;
    for (size_t i = 0; i <= runs.size(); ++i) {
        EXPECT_LE(std::fabs(edge - (start + 1.5 * i)), 0.5) << "edge " << i;
        if (i < runs.size())
            edge += runs[i];
    }
}

TEST(LinearLayout, NarrowModuleCode128At203DpiScans)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_CODE128, wxT("Narrow 203"));
    // 11 x 12 + 13 modules of 1.5 output pixels.
    barcode->m_width = (11 * 12 + 13) * 1.5 / 203;
    barcode->m_height = 0.5;
    EXPECT_EQ(Decode(GreyFromImage(DrawBarcodeImage(*barcode, 203, 0.25))).text, "Narrow 203");
}

// In the label view a bar from 10.4 px, 1.5 px wide, covers the pixels 10 and 11, in the colour of the
// object's state; print draws the same bar black.
TEST(LinearLayout, ScreenLabelViewRoundsAndColoursByState)
{
    const bool savedView = bLabelView;
    const double savedScale = dScreenPixelsPerUnit;
    bLabelView = true;
    dScreenPixelsPerUnit = 100;
    dCanvasOriginX = dCanvasOriginY = 0;
    auto barcode = HandBarcode(TEXT_BELOW, wxEmptyString);
    barcode->m_origin = LabelPoint(0.104, 0.1);
    barcode->m_height = 0.5;
    barcode->m_state = STATE_HOVER;
    barcode->GetOutline();
    barcode->m_moduleWidth = 0.015;
    TestCanvas canvas(100, 100);
    barcode->DrawWidthPattern(canvas.Context(), 0, 0, wxT("1"), 0.0);
    canvas.Finish();
    const wxImage& image = canvas.Image();
    EXPECT_EQ(wxColour(image.GetRed(10, 30), image.GetGreen(10, 30), image.GetBlue(10, 30)),
              wxColour(173, 255, 47));
    EXPECT_EQ(image.GetGreen(11, 30), 255);
    EXPECT_EQ(image.GetRed(11, 30), 173);
    EXPECT_EQ(image.GetBlue(9, 30), 255);
    EXPECT_EQ(image.GetBlue(12, 30), 255);
    bLabelView = savedView;
    dScreenPixelsPerUnit = savedScale;
}

TEST(LinearLayout, NWPatternWidths)
{
    // N W N with ratio 3 is 5 modules: bars [0, 0.2) and [0.8, 1.0) of a 1-inch symbol.
    auto barcode = HandBarcode(TEXT_BELOW, wxEmptyString);
    barcode->m_showText = false;
    barcode->m_width = 1.0;
    barcode->m_moduleWidth = 0.2;
    dPrintPixelsPerUnit = 100;
    TestCanvas canvas(200, 200);
    barcode->DrawNWPatternForOutput(canvas.Context(), 0, 0, wxT("nwn"), 0.0);
    const std::vector<int> runs = DarkLightRuns(canvas.Finish(), 50);
    EXPECT_EQ(runs, (std::vector<int>{20, 60, 20}));
}
