#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <wx/graphics.h>
#include <wx/image.h>

#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/OutputText.h"
#include "platform/PdfDocument.h"
#include "support/DrawOnBitmap.h"
#include "support/PdfRender.h"

namespace
{

// Where the dark pixels of a drawing lie: their bounding box and how they split between halves of it.
struct InkSpread {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    long firstHalfX = 0, secondHalfX = 0, firstHalfY = 0, secondHalfY = 0;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Empty() const { return right < 0; }
};

template <typename IsInk> InkSpread MeasureInk(int width, int height, IsInk isInk)
{
    InkSpread ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (isInk(x, y)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (isInk(x, y)) {
                (2 * (x - ink.left) < ink.Width() ? ink.firstHalfX : ink.secondHalfX)++;
                (2 * (y - ink.top) < ink.Height() ? ink.firstHalfY : ink.secondHalfY)++;
            }
    return ink;
}

InkSpread MeasureInk(const GreyImage& image)
{
    return MeasureInk(image.width, image.height, [&](int x, int y) { return image.At(x, y) < 128; });
}

InkSpread MeasureInk(const wxImage& image)
{
    return MeasureInk(image.GetWidth(), image.GetHeight(), [&](int x, int y) {
        return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 200;
    });
}

// View values of a label-view canvas at 100 pixels per inch, with output at the same scale.
class TextView : public testing::Test
{
  protected:
    void SetUp() override
    {
        saved = {dScreenPixelsPerUnit, dPrintPixelsPerUnit, dCanvasOriginX, dCanvasOriginY, dLabelViewZoom};
        savedLabelView = bLabelView;
        dScreenPixelsPerUnit = dPrintPixelsPerUnit = 100;
        dCanvasOriginX = dCanvasOriginY = 0;
        dLabelViewZoom = 1;
        bLabelView = true;
    }
    void TearDown() override
    {
        dScreenPixelsPerUnit = saved[0];
        dPrintPixelsPerUnit = saved[1];
        dCanvasOriginX = saved[2];
        dCanvasOriginY = saved[3];
        dLabelViewZoom = saved[4];
        bLabelView = savedLabelView;
    }
    std::vector<double> saved;
    bool savedLabelView = false;
};

// Light marks first, heavy letters last: the heavy end shows which way the text was turned.
const wxString LopsidedText = wxT("......WWWWWW");

TEST_F(TextView, NewTextObjectHasItsDefaultsAndPivotFromItsMeasure)
{
    CTruetypeFont text(LabelPoint(1, 2), SampleTextFace, 12, SampleText);
    EXPECT_EQ(text.GetKind(), KIND_TEXT);
    EXPECT_EQ(text.m_name, wxT("text"));
    EXPECT_EQ(text.m_scaleDirection, 0.0);
    EXPECT_EQ(text.m_state, 0);
    EXPECT_EQ(text.m_angle, 0.0);
    EXPECT_EQ(text.m_width, 1.0);
    EXPECT_EQ(text.m_height, 0.618);
    const LabelPoint pivot = text.m_pivot;
    const TextExtent extent = text.GetTextExtent();
    EXPECT_GT(extent.width, extent.height);
    EXPECT_DOUBLE_EQ(pivot.x, 1 + extent.width / 2);
    EXPECT_DOUBLE_EQ(pivot.y, 2 + extent.height / 2);
}

// A text measures, in label units, the box of its line at its printed size, as the outputs lay it out:
// the same in both views, at every canvas scale and zoom, in both units, kept or fresh.
TEST_F(TextView, MeasureIsThePrintedSizeWhateverTheView)
{
    struct Case {
        const wxChar* face;
        float size;
        bool bold, italic;
        const wxChar* text;
    };
    const Case cases[] = {{wxT("DejaVu Sans"), 12, false, false, wxT("QS-000012")},
                          {wxT("Liberation Serif"), 9.5f, true, false, wxT("AVAWA To")},
                          {wxT("DejaVu Sans"), 12, false, true, wxT("Item number 7")},
                          {wxT("DejaVu Sans"), 30, false, false, wxT("")}};
    struct View {
        bool labelView;
        double pixelsPerUnit, zoom;
    };
    const View views[] = {{true, 100, 1}, {false, 60, 4.6}, {true, 278, 4.6}, {false, 3.78, 1}};
    for (const bool metric : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            bUseMetric = metric;
            CTruetypeFont text(LabelPoint(0, 0), c.face, c.size, c.text);
            text.m_bold = c.bold;
            text.m_italic = c.italic;
            double points = 0, linePoints = 0;
            MeasureOutputText(wxFont(wxFontInfo(c.size)
                                         .FaceName(c.face)
                                         .Weight(c.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL)
                                         .Italic(c.italic)),
                              c.text, &points, &linePoints);
            const double unitsPerPoint = (metric ? 25.4 : 1.0) / 72;
            for (const View& view : views) {
                bLabelView = view.labelView;
                dScreenPixelsPerUnit = view.pixelsPerUnit;
                dLabelViewZoom = view.zoom;
                const TextExtent extent = text.GetTextExtent();
                EXPECT_DOUBLE_EQ(extent.width, points * unitsPerPoint);
                EXPECT_DOUBLE_EQ(extent.height, linePoints * unitsPerPoint);
            }
            // 12 points of DejaVu Sans make a line of about 1.16 x 12 points.
            if (*c.text && c.size == 12) {
                EXPECT_NEAR(linePoints, 1.16 * 12, 0.5);
            }
        }
    bUseMetric = false;
}

// A spread text puts each letter at its own place, 0.95 of the width over the gaps between letters: the
// drawing is the one each letter drawn alone at that place in a fresh font gives, pixel for pixel. The
// canvas at the output's scale draws the output's letters at the output's places, with the font's own
// outlines.
TEST_F(TextView, SpreadLettersKeepTheirPlaces)
{
    CTruetypeFont text(LabelPoint(0.2, 0.3), wxT("DejaVu Sans"), 14, wxT("0 123-45Wi"));
    const double spread = 3.0;
    const wxImage drawn = DrawOnBitmap(420, 120, [&](wxGraphicsContext* gc) {
        text.DrawOnDC(gc, 5, 7, spread, false);
        text.DrawOnGraphicsContext(gc, 5, 50, spread, false);
    });
    const wxImage placed = DrawOnBitmap(420, 120, [&](wxGraphicsContext* gc) {
        const double advance = spread * 100 * 0.95 / (text.m_text.length() - 1);
        const wxFont outputFont(wxFontInfo(OutputPointSize(14)).FaceName(wxT("DejaVu Sans")));
        for (size_t k = 0; k < text.m_text.length(); ++k)
            DrawOutputText(gc, outputFont, *wxBLACK, wxString(text.m_text[k]), 20 + 5 + k * advance, 30 + 7);
        for (size_t k = 0; k < text.m_text.length(); ++k)
            DrawOutputText(gc, outputFont, *wxBLACK, wxString(text.m_text[k]), 20 + 5 + k * advance, 30 + 50,
                           LetterOutlines::Unhinted);
    });
    ASSERT_FALSE(MeasureInk(drawn).Empty());
    EXPECT_EQ(std::memcmp(drawn.GetData(), placed.GetData(), 420 * 120 * 3), 0);
}

TEST_F(TextView, CopyKeepsEveryField)
{
    CTruetypeFont source(LabelPoint(1, 2), wxT("DejaVu Sans"), 14, wxT("copy me"));
    source.m_angle = 45;
    source.m_bold = source.m_italic = source.m_underline = source.m_strikeThrough = true;
    source.m_width = 2.5;
    source.m_height = 0.4;
    source.m_state = STATE_MOVING;
    const CTruetypeFont copy(source);
    EXPECT_EQ(copy.m_angle, 45);
    EXPECT_EQ(copy.GetKind(), KIND_TEXT);
    EXPECT_EQ(copy.m_name, wxT("text"));
    EXPECT_TRUE(copy.m_bold && copy.m_italic && copy.m_underline && copy.m_strikeThrough);
    EXPECT_EQ(copy.m_width, 2.5);
    EXPECT_EQ(copy.m_height, 0.4);
    EXPECT_EQ(copy.m_faceName, wxT("DejaVu Sans"));
    EXPECT_EQ(copy.m_pointSize, 14);
    EXPECT_EQ(copy.m_text, wxT("copy me"));
    EXPECT_EQ(copy.m_position.y, 2);
    EXPECT_EQ(copy.m_state, STATE_IDLE);
}

// The outline is the measured box turned about its centre, which becomes the pivot, in either view.
TEST_F(TextView, OutlineIsTheMeasuredBoxTurnedAboutItsCentre)
{
    CTruetypeFont text(LabelPoint(1.5, 0.5), SampleTextFace, 12, SampleText);
    text.m_angle = 90;
    const TextExtent extent = text.GetTextExtent();
    for (const bool labelView : {true, false}) {
        bLabelView = labelView;
        text.m_pivot = LabelPoint(0, 0);
        const std::vector<LabelPoint> outline = text.GetOutline();
        const double cx = 1.5 + extent.width / 2, cy = 0.5 + extent.height / 2;
        EXPECT_DOUBLE_EQ(text.m_pivot.x, cx);
        EXPECT_DOUBLE_EQ(text.m_pivot.y, cy);
        ASSERT_EQ(outline.size(), 4u);
        // Turned a quarter clockwise, the top-left corner goes to the top right.
        EXPECT_NEAR(outline[0].x, 100 * (cx + extent.height / 2), 1e-9);
        EXPECT_NEAR(outline[0].y, 100 * (cy - extent.width / 2), 1e-9);
        EXPECT_NEAR(outline[2].x, 100 * (cx - extent.height / 2), 1e-9);
        EXPECT_NEAR(outline[2].y, 100 * (cy + extent.width / 2), 1e-9);
    }
    text.m_text.clear();
    EXPECT_EQ(text.GetTextExtent().width, 0);
}

TEST_F(TextView, OutputDrawingTurnsClockwise)
{
    CTruetypeFont text(LabelPoint(1, 1), SampleTextFace, 24, LopsidedText);
    text.GetTextExtent(); // pivot at the centre of the text box
    const wxImage level =
        DrawOnBitmap(400, 400, [&](wxGraphicsContext* gc) { text.DrawOnDC(gc, 0, 0, 0, true); });
    const InkSpread flat = MeasureInk(level);
    ASSERT_FALSE(flat.Empty());
    EXPECT_GT(flat.Width(), 2 * flat.Height());
    EXPECT_GT(flat.secondHalfX, flat.firstHalfX);
    EXPECT_NEAR(flat.left, 100, 8);

    text.m_angle = 90;
    const InkSpread turned =
        MeasureInk(DrawOnBitmap(400, 400, [&](wxGraphicsContext* gc) { text.DrawOnDC(gc, 0, 0, 0, true); }));
    ASSERT_FALSE(turned.Empty());
    EXPECT_GT(turned.Height(), 2 * turned.Width());
    EXPECT_GT(turned.secondHalfY, turned.firstHalfY); // the heavy end went down: clockwise
}

TEST_F(TextView, ScreenDrawingUsesTheStateColourAndSpreadsLetters)
{
    CTruetypeFont text(LabelPoint(0.5, 0.5), SampleTextFace, 20, wxT("ABCD"));
    text.m_state = STATE_HOVER;
    const wxImage image = DrawOnBitmap(
        400, 200, [&](wxGraphicsContext* gc) { text.DrawOnGraphicsContext(gc, 0, 0, 3.0, false); });
    int greenYellow = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == 173 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 47)
                ++greenYellow;
    EXPECT_GT(greenYellow, 20);
    // Spread over 0.95 of 3 inches: the last letter starts 285 pixels after the first.
    const InkSpread ink = MeasureInk(image.GetWidth(), image.GetHeight(),
                                     [&](int x, int y) { return image.GetBlue(x, y) < 128; });
    EXPECT_GT(ink.Width(), 285);
    EXPECT_LT(ink.Width(), 285 + 40);
}

TEST_F(TextView, EmptyTextDrawsNothingInOutput)
{
    CTruetypeFont text(LabelPoint(1, 1), SampleTextFace, 24, wxString());
    const wxImage image = DrawOnBitmap(200, 200, [&](wxGraphicsContext* gc) {
        text.DrawOnDC(gc, 0, 0, 0, true);
        text.Draw(gc, 0, 0);
    });
    EXPECT_TRUE(MeasureInk(image).Empty());
}

TEST_F(TextView, PdfTextIsFoundSizedAsInPrintAndTurnsClockwise)
{
    const std::string path = TemporaryPath(".pdf");
    {
        PdfDocument pdf(wxPORTRAIT, 4, 4, wxT("in"));
        pdf.AddPage();
        CTruetypeFont level(LabelPoint(1, 1), SampleTextFace, 12, wxT("HHHH LABEL"));
        level.PDFCharsGlyph(&pdf, 0, 0, 0, false);
        pdf.AddPage();
        CTruetypeFont turned(LabelPoint(1, 2), SampleTextFace, 24, LopsidedText);
        turned.m_angle = 90;
        turned.m_pivot = LabelPoint(2, 2);
        turned.PDFCharsGlyph(&pdf, 0, 0, 0, true);
        wxString error;
        ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), &error)) << error;
    }
    EXPECT_NE(ExtractPdfText(path).find("HHHH LABEL"), std::string::npos);

    // 12 points at 200 dots per inch: capitals about 12 / 72 x 200 x 0.72 = 24 pixels tall.
    const GreyImage first = RenderPdfPage(path, 200, 1);
    const InkSpread capitals = MeasureInk(first);
    ASSERT_FALSE(capitals.Empty());
    EXPECT_NEAR(capitals.Height(), 24, 4);
    EXPECT_NEAR(capitals.left, 200, 4);
    EXPECT_LT(capitals.bottom, 200 + 2); // the point is the left end of the baseline

    const InkSpread turned = MeasureInk(RenderPdfPage(path, 100, 2));
    ASSERT_FALSE(turned.Empty());
    EXPECT_GT(turned.Height(), 2 * turned.Width());
    EXPECT_GT(turned.secondHalfY, turned.firstHalfY);
    std::remove(path.c_str());
}

} // namespace
