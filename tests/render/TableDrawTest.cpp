// The table in the three back ends: bands along each line in its direction at their printed thickness, the
// tile arithmetic, the pens, pattern failures, the pattern kept once decoded, and the PDF's table written
// once from memory.

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <wx/dir.h>
#include <wx/filename.h>

#include "RenderTestSupport.h"
#include "app/logic/PdfExport.h"
#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "render/TableDraw.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFolders.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{
// Runs in the repository, whose image folder holds the pattern pictures, with a private temporary folder
// and a prompt that records what it is told.
class TableDrawTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        InstallTablePrompt([this](const wxString& message) { m_prompts.push_back(message); });
        ScreenPPI = wxSize(96, 96);
        dScreenPixelsPerUnit = 100.0;
        dCanvasOriginX = dCanvasOriginY = 0.0;
        dPrintPixelsPerUnit = 100.0;
        bUseMetric = false;
    }
    void TearDown() override
    {
        InstallTablePrompt(nullptr);
        ScreenPPI = wxSize(0, 0);
        dScreenPixelsPerUnit = static_cast<double>(3.78f);
        dPrintPixelsPerUnit = 600.0;
        bUseMetric = false;
    }
    size_t TemporaryPictures() const { return m_folders.TemporaryPictures(); }

    ImageFolders m_folders;
    const wxString m_temp = m_folders.Temp();
    std::vector<wxString> m_prompts;
};

// Two vertical lines at x 0.5 and 1.5 and two horizontal ones at y 0.5 and 1.5 from 0.25 to 1.75, the
// second of each pair given end first; `scale` turns inches into the label unit.
void AddGrid(CTable& table, double scale)
{
    for (double at : {0.5, 1.5}) {
        auto vertical = std::make_unique<CLine>(LabelPoint(at * scale, 0.25 * scale),
                                                LabelPoint(at * scale, 1.75 * scale));
        auto horizontal = std::make_unique<CLine>(LabelPoint(0.25 * scale, at * scale),
                                                  LabelPoint(1.75 * scale, at * scale));
        if (at > 1) {
            std::swap(vertical->m_start, vertical->m_end);
            std::swap(horizontal->m_start, horizontal->m_end);
        }
        table.m_lines1.push_back(std::move(vertical));
        table.m_lines2.push_back(std::move(horizontal));
    }
}

// The grid at `perInch` pixels per inch: dark all along each line within half a band of it, and light
// in the squares between them and outside.
void ExpectGrid(const GreyImage& image, double perInch, double band)
{
    const int half = static_cast<int>(band / 2) + 2;
    for (double at : {0.5, 1.5})
        for (double along = 0.3; along < 1.7; along += 0.1) {
            const int a = static_cast<int>(at * perInch), s = static_cast<int>(along * perInch);
            const int step = static_cast<int>(0.06 * perInch);
            EXPECT_TRUE(HasDarkPixel(image, a - half, s, a + half, s + step))
                << "vertical " << at << " " << along;
            EXPECT_TRUE(HasDarkPixel(image, s, a - half, s + step, a + half))
                << "horizontal " << at << " " << along;
        }
    for (double cx : {1.0, 2.0})
        for (double cy : {1.0, 2.0}) {
            const int x = static_cast<int>(cx * perInch), y = static_cast<int>(cy * perInch);
            const int r = static_cast<int>(0.5 * perInch) - half - 1;
            EXPECT_FALSE(HasDarkPixel(image, x - r, y - r, x + r, y + r)) << cx << " " << cy;
        }
    EXPECT_FALSE(HasDarkPixel(image, 0, 0, image.width, static_cast<int>(0.25 * perInch) - 2));
}

GreyImage DrawOnCanvas(CTable& table, bool output)
{
    TestCanvas canvas(250, 250);
    if (output)
        table.DrawForOutput(canvas.Context(), 0, 0);
    else
        table.Draw(canvas.Context(), 0, 0);
    return canvas.Finish();
}
} // namespace

// Every pattern style draws its bands along the lines on the screen and in the output.
TEST_F(TableDrawTest, PatternStylesDrawAlongTheLinesOnScreenAndOutput)
{
    for (int style : {TABLE_SCALLOP, TABLE_WAVE, TABLE_ZIGZAG})
        for (bool output : {false, true}) {
            SCOPED_TRACE(testing::Message() << "style " << style << (output ? " output" : " screen"));
            CTable table;
            table.m_lineStyle = style;
            AddGrid(table, 1.0);
            ExpectGrid(DrawOnCanvas(table, output), 100, 10);
        }
    EXPECT_TRUE(m_prompts.empty());
}

// Styles without a picture draw nothing in any back end, and no temporary file is made for them.
TEST_F(TableDrawTest, StylesWithoutPictureDrawNothing)
{
    for (int style = TABLE_SOLID; style <= TABLE_USER_DASH + 1; ++style) {
        CTable table;
        table.m_lineStyle = style;
        AddGrid(table, 1.0);
        for (bool output : {false, true}) {
            const GreyImage image = DrawOnCanvas(table, output);
            EXPECT_FALSE(HasDarkPixel(image, 0, 0, image.width, image.height)) << style;
        }
        PdfDocument pdf(wxPORTRAIT, 2.5, 2.5, wxT("in"));
        pdf.AddPage();
        table.DrawToPdf(&pdf, 0, 0, 72);
        const std::string path = TemporaryPath("_nostyle.pdf");
        ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
        const GreyImage page = RenderPdfPage(path, 100);
        std::remove(path.c_str());
        EXPECT_FALSE(HasDarkPixel(page, 0, 0, page.width, page.height)) << style;
        EXPECT_EQ(TemporaryPictures(), 0u);
    }
}

// The band is the line width in inches at the device's scale: on the canvas at its scale (the printed
// thickness at every zoom: 5 pixels at 50 pixels an inch, 15 at 150), 60 pixels on a 600 ppi printer,
// also when the label is in millimetres.
TEST_F(TableDrawTest, BandThicknessIsThePrintedThicknessOnEveryDevice)
{
    const struct {
        bool output;
        bool metric;
        double perUnit; // screen or output pixels per label unit
        double band;
    } cases[] = {{false, false, 50, 5},
                 {false, false, 150, 15},
                 {false, true, 150 / 25.4, 15},
                 {true, false, 600, 60},
                 {true, true, 600 / 25.4, 60}};
    for (const auto& c : cases) {
        bUseMetric = c.metric;
        (c.output ? dPrintPixelsPerUnit : dScreenPixelsPerUnit) = c.perUnit;
        const double unit = c.metric ? 25.4 : 1.0;
        CTable table;
        table.m_lineStyle = TABLE_ZIGZAG; // its strokes reach from edge to edge of the band
        table.m_lines2.push_back(
            std::make_unique<CLine>(LabelPoint(0, 0.5 * unit), LabelPoint(0.5 * unit, 0.5 * unit)));
        TestCanvas canvas(400, 400);
        const int middle = static_cast<int>(0.5 * c.perUnit * unit);
        if (c.output)
            table.DrawForOutput(canvas.Context(), 0, 0);
        else
            table.Draw(canvas.Context(), 0, 0);
        const GreyImage image = canvas.Finish();
        int top = image.height, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            if (HasDarkPixel(image, 0, y, image.width, y + 1)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        SCOPED_TRACE(testing::Message() << "per unit " << c.perUnit << " metric " << c.metric);
        EXPECT_NEAR(bottom - top + 1, c.band, c.band * 0.25 + 1);
        EXPECT_NEAR((top + bottom) / 2.0, middle, 2);
    }
}

// A 25-pixel line with tiles 10 pixels wide: two full tiles and one squeezed into the last 5 pixels,
// from the start, also when the end lies left of the start.
TEST_F(TableDrawTest, TilesRepeatAndTheLastIsSqueezed)
{
    wxImage halfBlack(10, 10);
    halfBlack.SetRGB(wxRect(0, 0, 10, 10), 255, 255, 255);
    halfBlack.SetRGB(wxRect(0, 0, 5, 10), 0, 0, 0);
    const struct {
        wxPoint start, end;
        std::vector<int> dark, light;
    } cases[] = {
        {{10, 20}, {35, 20}, {12, 22, 31}, {17, 27, 34, 38, 7}},
        {{35, 20}, {10, 20}, {33, 23, 14}, {28, 18, 11, 7, 38}},
    };
    for (const auto& c : cases) {
        TestCanvas canvas(50, 40);
        TileBitmapAlongLine(canvas.Context(), halfBlack, c.start, c.end, 10);
        const GreyImage image = canvas.Finish();
        for (int x : c.dark)
            EXPECT_LT(image.At(x, 20), 128) << x;
        for (int x : c.light)
            EXPECT_GT(image.At(x, 20), 128) << x;
        EXPECT_GT(image.At(22, 27), 128); // the band is 10 pixels: 15 to 25
        EXPECT_LT(image.At(22, 16), 128);
    }
}

// Solid pens draw unbroken strokes, the dash styles broken ones.
TEST_F(TableDrawTest, PenFollowsTheStyle)
{
    for (int style = 0; style <= 9; ++style) {
        TestCanvas canvas(220, 20);
        wxGraphicsContext* gc = canvas.Context();
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        gc->SetPen(CTable::MakeLinePen(gc, style, 2.9));
        gc->StrokeLine(10, 10, 210, 10);
        const GreyImage image = canvas.Finish();
        const bool dashed = style >= TABLE_SHORT_DASH && style <= TABLE_USER_DASH;
        EXPECT_EQ(DarkLightRuns(image, 10).size() > 1, dashed) << style;
        EXPECT_FALSE(HasDarkPixel(image, 0, 12, 220, 20)) << style; // two pixels wide
        EXPECT_TRUE(HasDarkPixel(image, 10, 9, 14, 10)) << style;
    }
}

// The PDF shows the grid on two pages in a row, in inches and in millimetres, drawn on a worker thread,
// with no temporary file.
TEST_F(TableDrawTest, PdfShowsTheGridOnEveryPage)
{
    for (bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "mm" : "inch");
        bUseMetric = metric;
        const double unit = metric ? 25.4 : 1.0;
        CTable table;
        AddGrid(table, unit);
        PdfDocument pdf(wxPORTRAIT, 2.5 * unit, 2.5 * unit, metric ? wxT("mm") : wxT("in"));
        std::thread worker([&] {
            for (int page = 0; page < 2; ++page) {
                pdf.AddPage();
                table.DrawToPdf(&pdf, 0, 0, 72 / unit);
            }
        });
        worker.join();
        EXPECT_EQ(TemporaryPictures(), 0u);
        const std::string path = TemporaryPath("_table.pdf");
        ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
        for (int page = 1; page <= 2; ++page)
            ExpectGrid(RenderPdfPage(path, 100, page), 100, 10);
        std::remove(path.c_str());
    }
    EXPECT_TRUE(m_prompts.empty());
}

// The pattern goes to the PDF from memory: a full disk does not stop the table from being drawn.
TEST_F(TableDrawTest, PdfTableNeedsNoFile)
{
    CTable table;
    AddGrid(table, 1.0);
    PdfDocument pdf(wxPORTRAIT, 2.5, 2.5, wxT("in"));
    pdf.AddPage();
    {
        FileSizeLimit full(0);
        ASSERT_TRUE(full.Active());
        EXPECT_NO_THROW(table.DrawToPdf(&pdf, 0, 0, 72));
    }
    EXPECT_EQ(TemporaryPictures(), 0u);
    const std::string path = TemporaryPath("_full.pdf");
    ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
    ExpectGrid(RenderPdfPage(path, 100), 100, 10);
    std::remove(path.c_str());
}

// A line whose pattern the document cannot take (wider than the largest picture cairo makes) fails the
// PDF export with the cause, instead of a file that reads as complete without the line.
TEST_F(TableDrawTest, ALineThatCannotBeDrawnFailsThePdfExport)
{
    LayoutSettingsGuard guard;
    LayoutSettingsGuard::SetStartValues();
    nTotalRecords = 1;
    const wxImage tooWide(40000, 1);
    const wxString base = wxString::FromUTF8(TemporaryPath("_table_line"));
    const PdfExportResult result = WritePdfParts(base, [&](PdfDocument& pdf, double x, double y, long long) {
        CTable::DrawPatternLineToPdf(&pdf, tooWide, "too wide", LabelPoint(x + 0.25, y + 0.5),
                                     LabelPoint(x + 1.75, y + 0.5), 0.1);
    });
    EXPECT_TRUE(result.written.empty());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].Find(wxT("a line of the table could not be drawn in the PDF: a picture of "
                                          "40000 x 1 pixels cannot be made: invalid value")),
              wxNOT_FOUND)
        << result.failures[0];
    EXPECT_EQ(PdfExportMessage(result).caption, wxT("Export Failed"));
    EXPECT_FALSE(wxFileExists(PdfPartPath(base, 1)));
}

// A sheet of twelve labels with a table each, over three pages, stores the table once for the whole
// document, with its pattern picture once, and each label only refers to it.
TEST_F(TableDrawTest, PdfStoresThePatternOnceForTheDocument)
{
    CTable table;
    AddGrid(table, 1.0);
    auto write = [&](bool withTable) {
        const std::string path = TemporaryPath(withTable ? "_tables.pdf" : "_no_tables.pdf");
        PdfDocument pdf(wxPORTRAIT, 8.5, 11, wxT("in"));
        for (int page = 0; page < 3; ++page) {
            pdf.AddPage();
            for (int cell = 0; cell < 12; ++cell) {
                const double x = 0.25 + 2.0 * (cell % 4), y = 0.5 + 2.5 * (cell / 4);
                if (withTable)
                    table.DrawToPdf(&pdf, x, y, 72);
                pdf.SetFillColour(0, 0, 0);
                pdf.Rect(x + 0.9, y + 0.9, 0.2, 0.2);
            }
        }
        EXPECT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
        return path;
    };
    const std::string tables = write(true);
    const std::string plain = write(false);
    // The picture and its transparency, each an image object once.
    int status = -1;
    const std::string check = RunAndCapture("qpdf --check '" + tables + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string expanded = "qpdf --qdf --object-streams=disable '" + tables + "' - | grep -a -c ";
    EXPECT_EQ(std::atoi(RunAndCapture(expanded + "'/Subtype /Image'").c_str()), 2);
    EXPECT_EQ(std::atoi(RunAndCapture(expanded + "'/SMask '").c_str()), 1);
    EXPECT_EQ(std::atoi(RunAndCapture(expanded + "'/Subtype /Form'").c_str()), 1);
    EXPECT_EQ(std::atoi(RunAndCapture(expanded + "'/PatternType'").c_str()), 8); // a row of each line
    const auto size = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        return static_cast<long>(in.tellg());
    };
    EXPECT_LE(size(tables) - size(plain), 8 * 1024);
    std::remove(tables.c_str());
    std::remove(plain.c_str());
    EXPECT_EQ(TemporaryPictures(), 0u);
}

// A missing pattern picture is reported once with its full path, however often the table is painted,
// and the table is drawn without lines.
TEST_F(TableDrawTest, MissingPatternIsReportedOnceAndDrawsNothing)
{
    wxSetWorkingDirectory(m_temp);
    CTable table;
    AddGrid(table, 1.0);
    for (int paint = 0; paint < 3; ++paint) {
        const GreyImage image = DrawOnCanvas(table, false);
        EXPECT_FALSE(HasDarkPixel(image, 0, 0, image.width, image.height));
    }
    ASSERT_EQ(m_prompts.size(), 1u);
    EXPECT_EQ(m_prompts[0], wxT("Image file does not exist at path: ") + m_temp + wxT("/image/wave.png"));
    EXPECT_FALSE(LoadScaledImage(wxT("\\image\\wave.png"), 10, 1).image);
    EXPECT_EQ(m_prompts.size(), 1u);
}

// Heights that give no pixel are refused with their message; a good height keeps the picture's aspect.
TEST_F(TableDrawTest, ScaledPatternKeepsItsAspect)
{
    const ScaledPattern wave = LoadScaledImage(wxT("\\image\\wave.png"), 9.6, 1);
    ASSERT_TRUE(wave.image);
    EXPECT_EQ(wave.image->GetHeight(), 9);
    EXPECT_EQ(wave.image->GetWidth(), 19); // 48 x 24 picture
    for (double height : {0.0, -1.0, 0.4}) {
        m_prompts.clear();
        InstallTablePrompt([this](const wxString& message) { m_prompts.push_back(message); });
        EXPECT_FALSE(LoadScaledImage(wxT("\\image\\wave.png"), height, 1).image) << height;
        ASSERT_EQ(m_prompts.size(), 1u) << height;
        EXPECT_EQ(m_prompts[0], wxT("Invalid height specified for scaling.")) << height;
    }
}

// The pattern file is decoded once and each size scaled once: every cell of every paint gets the same
// image, until the file changes on disk.
TEST_F(TableDrawTest, PatternIsKeptUntilItsFileChanges)
{
    wxSetWorkingDirectory(m_temp);
    ASSERT_TRUE(wxMkdir(m_temp + wxT("/image")));
    const wxString file = m_temp + wxT("/image/wave.png");
    wxImage first(40, 20);
    first.SetRGB(wxRect(0, 0, 40, 20), 0, 0, 0);
    ASSERT_TRUE(first.SaveFile(file, wxBITMAP_TYPE_PNG));
    const ScaledPattern a = LoadScaledImage(wxT("\\image\\wave.png"), 10, 1);
    const ScaledPattern b = LoadScaledImage(wxT("\\image\\wave.png"), 10, 1);
    ASSERT_TRUE(a.image);
    EXPECT_EQ(a.image, b.image);
    EXPECT_EQ(a.key, b.key);
    const ScaledPattern thicker = LoadScaledImage(wxT("\\image\\wave.png"), 20, 1);
    ASSERT_TRUE(thicker.image);
    EXPECT_EQ(thicker.image->GetWidth(), 40);
    EXPECT_NE(thicker.key, a.key);

    wxImage second(60, 20); // another picture under the same name
    second.SetRGB(wxRect(0, 0, 60, 20), 255, 255, 255);
    ASSERT_TRUE(wxRemoveFile(file));
    ASSERT_TRUE(second.SaveFile(file, wxBITMAP_TYPE_PNG));
    const ScaledPattern changed = LoadScaledImage(wxT("\\image\\wave.png"), 10, 1);
    ASSERT_TRUE(changed.image);
    EXPECT_EQ(changed.image->GetWidth(), 30);
    EXPECT_NE(changed.key, a.key);
    EXPECT_TRUE(m_prompts.empty());
}

// The sheet view shows the same table in every cell: a cell elsewhere shows the same bands at its own
// corner, and a table that changed is drawn anew, not as the one drawn before.
TEST_F(TableDrawTest, EveryCellShowsItsTableAsDrawnThere)
{
    CTable table;
    AddGrid(table, 1.0);
    const auto draw = [&table](double cellX, double cellY) {
        TestCanvas canvas(400, 300);
        table.Draw(canvas.Context(), cellX, cellY);
        return canvas.Finish();
    };
    const GreyImage first = draw(0, 0);
    const GreyImage moved = draw(130, 17);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(first.At(x, y), moved.At(x + 130, y + 17)) << x << " " << y;
    table.m_lines2[1]->m_start.y = table.m_lines2[1]->m_end.y = 1.2;
    const GreyImage changed = draw(0, 0);
    EXPECT_TRUE(HasDarkPixel(changed, 60, 118, 140, 122));  // the line now at 1.2 inches
    EXPECT_FALSE(HasDarkPixel(changed, 60, 140, 140, 160)); // and no longer at 1.5
    EXPECT_TRUE(HasDarkPixel(first, 60, 140, 140, 160));
}
