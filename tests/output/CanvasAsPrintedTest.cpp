// The canvas shows a label as it prints: every object of one label, drawn as the canvas draws it at two
// scales in each view, covers the same part of the label as in the output at 300 pixels an inch. Texts
// and the human-readable texts of the barcodes have their printed size on the canvas, so the bars, the
// text bands and the spread lines are laid out alike. The PDF lays bars and texts out as they do, and the
// table's bands have their printed thickness on the canvas.

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "app/logic/DesignDrawing.h"
#include "data/bound/CTTFWithDatasource.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTable.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/FontLineMetrics.h"
#include "platform/PdfDocument.h"
#include "render/BarTarget.h"
#include "render/TableDraw.h"
#include "render/UpcEanLayout.h"
#include "support/DrawOnBitmap.h"
#include "support/ImageFolders.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

constexpr double OutputPixelsPerInch = 300;
constexpr double LabelWidth = 4.0, LabelHeight = 3.0;

// A part of the label, in inches, that holds one object's ink and nothing else's.
struct Slot {
    double left, top, right, bottom;
};

// An ink box in inches from the label's corner.
struct InkBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};

// How dark a pixel is, 0 white to 1 black.
double Darkness(const wxImage& image, int x, int y)
{
    return 1.0 - (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / (3 * 255.0);
}

// Pixels fainter than this are no ink.
constexpr double Faint = 0.05;

// A drawing of the label: its pixels, where the label's corner lies on them and their pixels an inch.
struct Drawing {
    const wxImage& image;
    double originX, originY, scale;
};

// The darkest pixel of every column and every row of a slot of a drawing; a pixel covers [x, x + 1).
struct Profiles {
    int x0, y0;
    std::vector<double> columns, rows;
};

Profiles ProfilesOf(const Drawing& drawing, const Slot& slot)
{
    const wxImage& image = drawing.image;
    Profiles p;
    p.x0 = std::max(0, static_cast<int>(std::floor(drawing.originX + slot.left * drawing.scale)));
    p.y0 = std::max(0, static_cast<int>(std::floor(drawing.originY + slot.top * drawing.scale)));
    const int x1 =
        std::min(image.GetWidth(), static_cast<int>(std::ceil(drawing.originX + slot.right * drawing.scale)));
    const int y1 = std::min(image.GetHeight(),
                            static_cast<int>(std::ceil(drawing.originY + slot.bottom * drawing.scale)));
    p.columns.assign(std::max(0, x1 - p.x0), 0.0);
    p.rows.assign(std::max(0, y1 - p.y0), 0.0);
    for (int y = p.y0; y < y1; ++y)
        for (int x = p.x0; x < x1; ++x) {
            const double dark = Darkness(image, x, y);
            p.columns[x - p.x0] = std::max(p.columns[x - p.x0], dark);
            p.rows[y - p.y0] = std::max(p.rows[y - p.y0], dark);
        }
    return p;
}

long FirstInk(const std::vector<double>& darkest)
{
    return std::find_if(darkest.begin(), darkest.end(), [](double d) { return d > Faint; }) - darkest.begin();
}

long LastInk(const std::vector<double>& darkest)
{
    return darkest.rend() -
           std::find_if(darkest.rbegin(), darkest.rend(), [](double d) { return d > Faint; }) - 1;
}

// The ink box inside the slot. Text is drawn smoothed, so the outermost row or column of ink is only
// partly covered: each edge lies that far into its pixel, by the darkest pixel of the row or column.
InkBox InkInSlot(const Drawing& drawing, const Slot& slot)
{
    const Profiles p = ProfilesOf(drawing, slot);
    InkBox box;
    const long left = FirstInk(p.columns), right = LastInk(p.columns);
    const long top = FirstInk(p.rows), bottom = LastInk(p.rows);
    if (right < 0 || left >= static_cast<long>(p.columns.size()))
        return box;
    box.empty = false;
    box.left = (p.x0 + left + 1 - p.columns[left] - drawing.originX) / drawing.scale;
    box.right = (p.x0 + right + p.columns[right] - drawing.originX) / drawing.scale;
    box.top = (p.y0 + top + 1 - p.rows[top] - drawing.originY) / drawing.scale;
    box.bottom = (p.y0 + bottom + p.rows[bottom] - drawing.originY) / drawing.scale;
    return box;
}

struct ObjectRow {
    const char* name;
    Slot slot;
};

// The label: a text, a data-bound text, a picture, a Code 39 with its text below the bars, a Code 128
// with its text right of the bars, and a GS1-128 whose text line is spread over its bars' width, in the
// design's order.
const ObjectRow Rows[] = {
    {"text", {0.1, 0.1, 2.1, 0.6}},
    {"data-bound text", {0.1, 0.65, 2.1, 1.15}},
    {"picture", {0.1, 1.2, 1.6, 1.9}},
    {"Code 39, text below", {2.1, 0.1, 3.95, 1.2}},
    {"Code 128, text right", {0.1, 1.95, 2.1, 2.95}},
    {"GS1-128", {2.1, 1.4, 3.95, 2.95}},
};

// How far the canvas may be off the output: 2% of the output's size, or one pixel of the canvas, the
// coarser of the two drawings.
double Allowance(double printedSize, double canvasScale)
{
    return std::max(0.02 * printedSize, 1 / std::min(canvasScale, OutputPixelsPerInch));
}

void ExpectSameBox(const InkBox& shown, const InkBox& printed, double canvasScale)
{
    ASSERT_FALSE(printed.empty);
    ASSERT_FALSE(shown.empty);
    const double acrossX = Allowance(printed.right - printed.left, canvasScale);
    const double acrossY = Allowance(printed.bottom - printed.top, canvasScale);
    EXPECT_NEAR(shown.left, printed.left, acrossX);
    EXPECT_NEAR(shown.right, printed.right, acrossX);
    EXPECT_NEAR(shown.top, printed.top, acrossY);
    EXPECT_NEAR(shown.bottom, printed.bottom, acrossY);
}

// The part of a barcode's slot that holds its human-readable text alone: below the middle of the blank
// band between the bars and the text, or right of it for a text beside the bars, which runs down turned
// with its foot towards them. h is the text's height.
Slot TextPartOf(const CBarcode& barcode, const Slot& slot, double h)
{
    Slot text = slot;
    if (barcode.m_textPosition == TEXT_RIGHT)
        text.left = barcode.m_origin.x + barcode.m_width - 1.9 * h;
    else
        text.top = barcode.m_origin.y + barcode.m_height - 1.5 * h;
    return text;
}

class CanvasAsPrintedTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        dLabelWidth = LabelWidth;
        dLabelHeight = LabelHeight;

        m_design.push_back(std::make_unique<CTruetypeFont>(LabelPoint(0.2, 0.2), DefaultFaceName, 12.0f,
                                                           wxT("The quick brown fox")));
        auto store = std::make_unique<CStringMemoryPool>(64, 1);
        store->Append("Item number 0042", 16);
        DataBoundStores stores;
        stores.push_back(std::move(store));
        m_design.push_back(MakeTTFWithDatasource(LabelPoint(0.2, 0.75), std::move(stores)));

        // A black picture: its ink is where it is placed.
        m_picturePath = wxString::FromUTF8(TemporaryPath("_black.png"));
        wxImage black(60, 30);
        black.Clear(0);
        ASSERT_TRUE(black.SaveFile(m_picturePath, wxBITMAP_TYPE_PNG));
        auto picture = std::make_unique<CPicture>(LabelPoint(0.3, 1.3), 0.9, 0.45);
        picture->SetImagePath(m_picturePath);
        m_design.push_back(std::move(picture));

        auto code39 = std::make_unique<CBarcode>(LabelPoint(2.2, 0.2), SYMBOLOGY_CODE39, wxT("ABCD1234"));
        code39->m_width = 1.2;
        m_design.push_back(std::move(code39));
        auto code128 = std::make_unique<CBarcode>(LabelPoint(0.2, 2.0), SYMBOLOGY_CODE128, wxT("QS-000012"));
        code128->m_width = 1.5;
        code128->m_textPosition = TEXT_RIGHT;
        m_design.push_back(std::move(code128));
        auto gs1 =
            std::make_unique<CBarcode>(LabelPoint(2.2, 1.5), SYMBOLOGY_GS1_128, wxT("(01)09506000134352"));
        gs1->m_width = 1.6;
        gs1->m_height = 0.9;
        m_design.push_back(std::move(gs1));
    }
    void TearDown() override { wxRemoveFile(m_picturePath); }

    wxImage Output()
    {
        dPrintPixelsPerUnit = OutputPixelsPerInch;
        return DrawOnBitmap(static_cast<int>(LabelWidth * OutputPixelsPerInch),
                            static_cast<int>(LabelHeight * OutputPixelsPerInch), [&](wxGraphicsContext* gc) {
                                DrawLabelCellForOutput(gc, m_design, nullptr, 0, 0, 0);
                            });
    }

    // The label cell as the canvas paints it in the view, with the canvas origin and the cell's corner
    // both away from the bitmap's corner.
    wxImage Canvas(bool labelView, double scale, double cellX, double cellY)
    {
        ViewStateGuard::Set(labelView, scale, 5, 4);
        return DrawOnBitmap(
            static_cast<int>(std::ceil(LabelWidth * scale + cellX + 10)),
            static_cast<int>(std::ceil(LabelHeight * scale + cellY + 10)),
            [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, m_design, cellX, cellY, 0); });
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    DesignObjects m_design;
    wxString m_picturePath;
};

TEST_F(CanvasAsPrintedTest, EveryObjectCoversThePartOfTheLabelItPrintsOn)
{
    const wxImage output = Output();
    struct View {
        bool labelView;
        double scale; // canvas pixels an inch
        double cellX, cellY;
    };
    // Sheet views of a small and a large window, label views of a 4 x 3 inch label. The output's own
    // letters stand up to three quarters of its pixel off where its finer drawings put them (hinting),
    // so the canvas is held to it at scales below the output's, where the canvas is the coarser one.
    const View views[] = {{false, 40, 23, 17}, {false, 72, 41, 29}, {true, 150, 0, 0}, {true, 200, 0, 0}};
    const Drawing printed{output, 0, 0, OutputPixelsPerInch};
    for (const View& view : views) {
        const wxImage canvas = Canvas(view.labelView, view.scale, view.cellX, view.cellY);
        const Drawing shown{canvas, 5 + view.cellX, 4 + view.cellY, view.scale};
        for (size_t k = 0; k < std::size(Rows); ++k) {
            const ObjectRow& row = Rows[k];
            SCOPED_TRACE(::testing::Message()
                         << row.name << (view.labelView ? ", label view at " : ", sheet view at ")
                         << view.scale << " pixels an inch");
            ExpectSameBox(InkInSlot(shown, row.slot), InkInSlot(printed, row.slot), view.scale);
            const auto* barcode = dynamic_cast<const CBarcode*>(m_design[k].get());
            if (!barcode)
                continue;
            // The human-readable text alone has its printed size.
            SCOPED_TRACE("human-readable text");
            const double h = CTruetypeFont(LabelPoint(0, 0), barcode->m_fontFace,
                                           static_cast<float>(barcode->m_fontSize), barcode->m_text)
                                 .GetTextExtent()
                                 .height;
            const Slot textPart = TextPartOf(*barcode, row.slot, h);
            const InkBox shownText = InkInSlot(shown, textPart), printedText = InkInSlot(printed, textPart);
            ASSERT_FALSE(shownText.empty || printedText.empty);
            const double printedWidth = printedText.right - printedText.left;
            const double printedHeight = printedText.bottom - printedText.top;
            EXPECT_NEAR(shownText.right - shownText.left, printedWidth, Allowance(printedWidth, view.scale));
            EXPECT_NEAR(shownText.bottom - shownText.top, printedHeight,
                        Allowance(printedHeight, view.scale));
        }
    }
}

// The page of a PDF rendered at 300 pixels an inch, as an image.
wxImage AsImage(const GreyImage& page)
{
    wxImage image(page.width, page.height);
    unsigned char* rgb = image.GetData();
    for (const uint8_t grey : page.pixels) {
        *rgb++ = grey;
        *rgb++ = grey;
        *rgb++ = grey;
    }
    return image;
}

// A 2 x 1.5 inch label for one object at a time.
class OneObjectAsPrinted : public testing::Test
{
  protected:
    static constexpr double Width = 2.0, Height = 1.5;
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        dLabelWidth = Width;
        dLabelHeight = Height;
    }

    // The label as the output draws it at 300 pixels an inch (print and the PNG export).
    static wxImage Output(const DesignObjects& design)
    {
        dPrintPixelsPerUnit = OutputPixelsPerInch;
        return DrawOnBitmap(
            static_cast<int>(Width * OutputPixelsPerInch), static_cast<int>(Height * OutputPixelsPerInch),
            [&](wxGraphicsContext* gc) { DrawLabelCellForOutput(gc, design, nullptr, 0, 0, 0); });
    }
    // The label written to a PDF page and rendered at 300 pixels an inch.
    static wxImage Pdf(const DesignObjects& design)
    {
        const std::string path = TemporaryPath("_label.pdf");
        {
            PdfDocument pdf(wxLANDSCAPE, Width, Height, wxT("in"));
            pdf.AddPage();
            DrawLabelCellToPdf(&pdf, design, nullptr, 0, 0, 0, 72);
            EXPECT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
        }
        const wxImage page = AsImage(RenderPdfPage(path, static_cast<int>(OutputPixelsPerInch)));
        std::remove(path.c_str());
        return page;
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
};

// One barcode alone on the label, with the parts of the label that hold its bars' edges and its
// text alone.
struct BarcodeCase {
    const char* name;
    int symbology;
    const wchar_t* data;
    int textPosition;
};
const BarcodeCase BarcodeCases[] = {
    {"Code 128, text below", SYMBOLOGY_CODE128, L"QS-000012", TEXT_BELOW},
    {"Code 128, text beside", SYMBOLOGY_CODE128, L"QS-000012", TEXT_RIGHT},
    {"UPC-A", SYMBOLOGY_UPCA, L"03600029145", TEXT_BELOW},
    {"GS1-128", SYMBOLOGY_GS1_128, L"(01)09506000134352", TEXT_BELOW},
};

// The parts of a barcode at (X, Y), W x H with the text band 2h: the bars, and the text on its own,
// split in the middle of the blank between them. A UPC-A's digits stand beside its long bars: there the
// parts are the bars above the digits, the foot of the left half's short bars, and the left half's digits.
std::vector<ObjectRow> PartsOf(CBarcode barcode, double h)
{
    const double X = barcode.m_origin.x, Y = barcode.m_origin.y, W = barcode.m_width, H = barcode.m_height;
    constexpr double Margin = 0.05;
    if (barcode.m_symbology == SYMBOLOGY_UPCA) {
        const double m = UpcEanModuleWidth(barcode, BuildUpcEanSymbol(barcode));
        return {{"bars", {X - Margin, Y - Margin, X + W + Margin, Y + H - 1.5 * h}},
                {"short bars' foot", {X + 21 * m, Y + H - 1.5 * h, X + 53 * m, Y + H - 0.95 * h}},
                {"left digits", {X + 21 * m, Y + H - 0.9 * h, X + 53 * m, Y + H + Margin}}};
    }
    if (barcode.m_textPosition == TEXT_RIGHT)
        return {{"bars", {X - Margin, Y - Margin, X + W - 1.9 * h, Y + H + Margin}},
                {"text", {X + W - 1.9 * h, Y - Margin, X + W + Margin, Y + H + 0.3}}};
    return {{"bars", {X - Margin, Y - Margin, X + W + Margin, Y + H - 1.5 * h}},
            {"text", {X - Margin, Y + H - 1.5 * h, X + W + 0.2, Y + H + Margin}}};
}

// Bars and texts of every barcode cover the same part of the label on the canvas (sheet view and label
// view), in the PDF and in the output at 300 pixels an inch (print and the PNG export), to 1% of the bar
// height or one pixel of the coarser drawing: one text band in every back end.
TEST_F(OneObjectAsPrinted, BarsAndTextAgreeOnCanvasPngAndPdf)
{
    for (const BarcodeCase& c : BarcodeCases) {
        SCOPED_TRACE(c.name);
        DesignObjects design;
        design.push_back(std::make_unique<CBarcode>(LabelPoint(0.3, 0.3), c.symbology, wxString(c.data)));
        auto& barcode = static_cast<CBarcode&>(*design.back());
        barcode.m_textPosition = c.textPosition;

        const wxImage output = Output(design);
        const wxImage pdfPage = Pdf(design);

        const double h =
            TextBandHeight(barcode, barcode.m_text.empty() ? wxString(wxT("0")) : barcode.m_text);
        const double barHeight = c.textPosition == TEXT_RIGHT ? barcode.m_height : barcode.m_height - 2 * h;
        const std::vector<ObjectRow> parts = PartsOf(barcode, h);
        const Drawing printed{output, 0, 0, OutputPixelsPerInch};
        struct Shown {
            std::string name;
            wxImage image;
            double originX, originY, scale;
        };
        std::vector<Shown> shown;
        shown.push_back({"PDF", pdfPage, 0, 0, OutputPixelsPerInch});
        for (const auto& [labelView, scale] : {std::make_pair(false, 72.0), std::make_pair(true, 200.0)}) {
            ViewStateGuard::Set(labelView, scale, 5, 4);
            shown.push_back(
                {(labelView ? "label view at " : "sheet view at ") + std::to_string(int(scale)),
                 DrawOnBitmap(static_cast<int>(std::ceil(Width * scale + 20)),
                              static_cast<int>(std::ceil(Height * scale + 20)),
                              [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, design, 7, 3, 0); }),
                 12, 7, scale});
        }
        for (const Shown& view : shown) {
            const Drawing drawing{view.image, view.originX, view.originY, view.scale};
            for (const ObjectRow& part : parts) {
                SCOPED_TRACE(view.name + ", " + part.name);
                const InkBox on = InkInSlot(drawing, part.slot);
                const InkBox off = InkInSlot(printed, part.slot);
                ASSERT_FALSE(on.empty || off.empty);
                const double allowance =
                    std::max(0.01 * barHeight, 1 / std::min(view.scale, OutputPixelsPerInch));
                EXPECT_NEAR(on.left, off.left, allowance);
                EXPECT_NEAR(on.right, off.right, allowance);
                EXPECT_NEAR(on.top, off.top, allowance);
                EXPECT_NEAR(on.bottom, off.bottom, allowance);
            }
        }
    }
}

// The darkness-weighted direction of the ink inside the slot, in degrees clockwise from the label's x
// axis: the direction of a line of text.
double InkDirection(const Drawing& drawing, const Slot& slot)
{
    const Profiles p = ProfilesOf(drawing, slot);
    double sum = 0, sumX = 0, sumY = 0, sumXX = 0, sumYY = 0, sumXY = 0;
    for (size_t row = 0; row < p.rows.size(); ++row)
        for (size_t column = 0; column < p.columns.size(); ++column) {
            const double d = Darkness(drawing.image, p.x0 + column, p.y0 + row);
            const double x = column, y = row;
            sum += d;
            sumX += d * x;
            sumY += d * y;
            sumXX += d * x * x;
            sumYY += d * y * y;
            sumXY += d * x * y;
        }
    if (sum <= 0)
        return NAN;
    const double mx = sumX / sum, my = sumY / sum;
    const double xx = sumXX / sum - mx * mx, yy = sumYY / sum - my * my, xy = sumXY / sum - mx * my;
    return 0.5 * std::atan2(2 * xy, xx - yy) * 180 / M_PI;
}

// A line ruled across a level text, in inches from the label's corner: the height of its centre, its
// thickness and its ends.
struct RuledLine {
    bool found = false;
    double centre = 0, thickness = 0, left = 0, right = 0;
};

// The line inside the slot that crosses the span from left to right (inches): the rows with ink in
// nearly every column of the span, a row counting by how dark it is on the span's average. Letters leave
// gaps in every row.
RuledLine LineAcross(const Drawing& drawing, const Slot& slot, double left, double right)
{
    const Profiles p = ProfilesOf(drawing, slot);
    const int spanLeft = static_cast<int>(std::ceil(drawing.originX + left * drawing.scale)) + 1;
    const int spanRight = static_cast<int>(std::floor(drawing.originX + right * drawing.scale)) - 1;
    RuledLine line;
    double weighted = 0, top = 1e9, bottom = -1e9;
    for (size_t row = 0; row < p.rows.size(); ++row) {
        const int y = p.y0 + static_cast<int>(row);
        int inked = 0;
        double darkness = 0;
        for (int x = spanLeft; x < spanRight; ++x) {
            const double d = Darkness(drawing.image, x, y);
            inked += d > Faint;
            darkness += d;
        }
        if (spanRight <= spanLeft || inked < 0.9 * (spanRight - spanLeft))
            continue;
        const double average = darkness / (spanRight - spanLeft);
        line.thickness += average;
        weighted += average * (y + 0.5);
        top = std::min(top, static_cast<double>(y));
        bottom = std::max(bottom, y + 1.0);
    }
    if (line.thickness <= 0)
        return line;
    line.found = true;
    line.centre = (weighted / line.thickness - drawing.originY) / drawing.scale;
    line.thickness /= drawing.scale;
    const double rowTop = (top - drawing.originY) / drawing.scale;
    const double rowBottom = (bottom - drawing.originY) / drawing.scale;
    const InkBox ends = InkInSlot(drawing, Slot{slot.left, rowTop, slot.right, rowBottom});
    line.left = ends.left;
    line.right = ends.right;
    return line;
}

// A text alone on the label, placed or data-bound, turned or level, underlined or struck through.
struct StyledTextCase {
    const char* name;
    bool dataBound;
    double angle;
    bool underline, strike;
};
const StyledTextCase StyledTextCases[] = {
    {"text at 30 degrees", false, 30, false, false},
    {"data-bound text at 30 degrees, underlined", true, 30, true, false},
    {"underlined text", false, 0, true, false},
    {"struck-through data-bound text", true, 0, false, true},
};

// A text of letters that all stand on the baseline with flat feet, so that the foot of its ink is the
// baseline.
const wxString FlatFootedText = wxT("LIFE 1414");

std::unique_ptr<CTruetypeFont> StyledText(const StyledTextCase& c)
{
    const LabelPoint position(0.2, 0.55);
    std::unique_ptr<CTruetypeFont> text;
    if (c.dataBound) {
        auto store = std::make_unique<CStringMemoryPool>(64, 1);
        const wxScopedCharBuffer utf8 = FlatFootedText.utf8_str();
        store->Append(utf8.data(), static_cast<int>(utf8.length()));
        DataBoundStores stores;
        stores.push_back(std::move(store));
        auto bound = MakeTTFWithDatasource(position, std::move(stores));
        bound->SetRecordText(0);
        text = std::move(bound);
    } else {
        text = std::make_unique<CTruetypeFont>(position, DefaultFaceName, 12.0f, FlatFootedText);
    }
    text->m_pointSize = 20;
    text->m_angle = c.angle;
    text->m_underline = c.underline;
    text->m_strikeThrough = c.strike;
    text->GetTextExtent(); // the pivot at the text's centre, as the canvas leaves it
    return text;
}

// Placed and data-bound texts stand in the PDF where the output at 300 pixels an inch (print and the PNG
// export) puts them, turned by the same angle, to a pixel. An underline or a strike-through runs across
// the text's width at the face's own height and thickness for it, in the output, in the PDF and on the
// canvas in both views, to a pixel of the coarser drawing.
TEST_F(OneObjectAsPrinted, TurnedAndRuledTextsAgreeInPngAndPdf)
{
    constexpr double Pixel = 1 / OutputPixelsPerInch;
    const Slot label{0, 0, Width, Height};
    for (const StyledTextCase& c : StyledTextCases) {
        SCOPED_TRACE(c.name);
        DesignObjects design;
        design.push_back(StyledText(c));
        const CTruetypeFont& text = static_cast<const CTruetypeFont&>(*design.back());
        const wxImage output = Output(design);
        const wxImage pdfPage = Pdf(design);
        const Drawing printed{output, 0, 0, OutputPixelsPerInch};
        const Drawing written{pdfPage, 0, 0, OutputPixelsPerInch};

        const InkBox inPng = InkInSlot(printed, label), inPdf = InkInSlot(written, label);
        ASSERT_FALSE(inPng.empty || inPdf.empty);
        EXPECT_NEAR(inPdf.left, inPng.left, Pixel);
        EXPECT_NEAR(inPdf.right, inPng.right, Pixel);
        EXPECT_NEAR(inPdf.top, inPng.top, Pixel);
        EXPECT_NEAR(inPdf.bottom, inPng.bottom, Pixel);
        const double direction = InkDirection(printed, label);
        EXPECT_NEAR(direction, c.angle, 2.0);
        EXPECT_NEAR(InkDirection(written, label), direction, 0.5);
        if (c.angle != 0 || !(c.underline || c.strike))
            continue;

        const double left = text.m_position.x;
        const double right = left + CTruetypeFont(text).GetTextExtent().width;
        const FontLineMetrics metrics = LineMetricsOfFace(text.m_faceName, text.m_bold, text.m_italic);
        const double em = text.m_pointSize / 72;
        const double centre = c.underline ? metrics.underlineCentre : metrics.strikeCentre;
        const double thickness = (c.underline ? metrics.underlineThickness : metrics.strikeThickness) * em;
        struct Shown {
            std::string name;
            wxImage image;
            double originX, originY, scale;
        };
        std::vector<Shown> shown{{"PNG", output, 0, 0, OutputPixelsPerInch},
                                 {"PDF", pdfPage, 0, 0, OutputPixelsPerInch}};
        for (const auto& [labelView, scale] : {std::make_pair(false, 72.0), std::make_pair(true, 200.0)}) {
            ViewStateGuard::Set(labelView, scale, 5, 4);
            shown.push_back(
                {labelView ? "label view" : "sheet view",
                 DrawOnBitmap(static_cast<int>(std::ceil(Width * scale + 20)),
                              static_cast<int>(std::ceil(Height * scale + 20)),
                              [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, design, 7, 3, 0); }),
                 12, 7, scale});
        }
        for (const Shown& view : shown) {
            SCOPED_TRACE(view.name);
            const Drawing drawing{view.image, view.originX, view.originY, view.scale};
            const double allowance = 1 / std::min(view.scale, OutputPixelsPerInch);
            const RuledLine line = LineAcross(drawing, label, left, right);
            ASSERT_TRUE(line.found);
            EXPECT_NEAR(line.left, left, allowance);
            EXPECT_NEAR(line.right, right, allowance);
            EXPECT_NEAR(line.thickness, std::max(thickness, 1 / view.scale), allowance);
            // The baseline is the foot of the letters' ink: below a strike-through, above an underline.
            const Slot letters{0, 0, Width, c.underline ? line.centre - line.thickness : Height};
            const double baseline = InkInSlot(drawing, letters).bottom;
            EXPECT_NEAR(line.centre, baseline + centre * em, allowance);
        }
    }
}

// The band of a wave table's line (its ink, from the crests to the troughs) is as thick on the canvas, in
// the sheet view and the label view, as in the output, to 5% or half a pixel of the canvas: the band has
// its printed thickness at every scale.
TEST_F(OneObjectAsPrinted, TableBandIsItsPrintedThicknessOnTheCanvas)
{
    ImageFolders folders; // the pattern pictures are found under the working folder
    std::vector<wxString> prompts;
    InstallTablePrompt([&prompts](const wxString& message) { prompts.push_back(message); });
    CTable table;
    for (double x : {0.2, 1.8})
        table.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(x, 0.1), LabelPoint(x, 1.4)));
    for (double y : {0.3, 1.2})
        table.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0.1, y), LabelPoint(1.9, y)));
    const Slot band{0.4, 0.1, 1.6, 0.5}; // the upper horizontal line's band and nothing else
    dPrintPixelsPerUnit = OutputPixelsPerInch;
    const wxImage output = DrawOnBitmap(static_cast<int>(Width * OutputPixelsPerInch),
                                        static_cast<int>(Height * OutputPixelsPerInch),
                                        [&](wxGraphicsContext* gc) { table.DrawForOutput(gc, 0, 0); });
    const InkBox printed = InkInSlot(Drawing{output, 0, 0, OutputPixelsPerInch}, band);
    ASSERT_FALSE(printed.empty);
    const double thickness = printed.bottom - printed.top;
    EXPECT_GT(thickness, 0.5 * table.m_lineWidth);
    for (const auto& [labelView, scale] : {std::make_pair(false, 72.0), std::make_pair(true, 200.0)}) {
        SCOPED_TRACE(scale);
        ViewStateGuard::Set(labelView, scale, 5, 4);
        const wxImage canvas =
            DrawOnBitmap(static_cast<int>(Width * scale + 20), static_cast<int>(Height * scale + 20),
                         [&](wxGraphicsContext* gc) { DrawTableOnCanvas(gc, &table, 7, 3); });
        const InkBox shown = InkInSlot(Drawing{canvas, 12, 7, scale}, band);
        ASSERT_FALSE(shown.empty);
        EXPECT_NEAR(shown.bottom - shown.top, thickness, std::max(0.05 * thickness, 0.5 / scale));
    }
    InstallTablePrompt(nullptr);
    EXPECT_TRUE(prompts.empty());
}

} // namespace
