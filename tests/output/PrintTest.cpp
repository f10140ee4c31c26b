// Printing end to end: the run goes through wxWidgets' printing on GTK to the private CUPS queue that
// scripts/test-printer.sh starts (./test.sh runs the tests inside it), which writes each job as a PDF.
// The printed pages must have the sheet's size, the labels their true size and place on the paper, and
// every barcode must scan.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include "OutputTestSupport.h"
#include "PrintQueue.h"
#include "app/QuillonPrinter.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/DesignModel.h"
#include "layout/SheetLayout.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "support/DrawOnBitmap.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{

// This resolution serves to rasterise the printed PDFs and, in the picture test, as the print
// pixels per inch.
constexpr int Dpi = 300;

// One sheet layout under test, in millimetres when metric and otherwise in inches, with the same
// margin on every side. pages is the printed page count expected.
struct SheetCase {
    const char* name;
    bool metric;
    double sheetWidth, sheetHeight, labelWidth, labelHeight;
    int columns, rows;
    double margin;
    int records;
    int pages;
};

// Dark pixel found first when walking from `from` towards `to` along a row or a column, or -1000.
int FirstDark(const GreyImage& page, bool alongRow, int fixed, int from, int to)
{
    // The walk stops before `to`, so that pixel itself is never examined.
    const int step = from < to ? 1 : -1;
    for (int v = from; v != to; v += step) {
        const int x = alongRow ? v : fixed, y = alongRow ? fixed : v;
        if (x >= 0 && y >= 0 && x < page.width && y < page.height && page.At(x, y) < 128)
            return v;
    }
    // -1000 is far outside the 3-pixel tolerance, so a missing edge fails the EXPECT_NEAR.
    return -1000;
}

class PrintTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_output = PrintOutputFolder();
        if (m_output.empty())
            GTEST_SKIP()
                << "No private print queue: run the tests through scripts/test-printer.sh (./test.sh).";
    }

    LayoutSettingsGuard m_guard;
    std::string m_output;
};

TEST_F(PrintTest, PagesOfTheSheetSizeWithLabelsInPlaceThatScan)
{
    // Pages follow from labels per sheet. Letter holds 3 x 4 = 12, so 13 records need 2 pages; A4
    // holds 18, so 20 need 2. The 62 x 40 mm sheet holds 1, so 3 need 3. The 100 x 150 mm sheet
    // holds 6, so 7 need 2. Zero records still print one empty page.
    const SheetCase cases[] = {
        {"Letter, inches", false, 8.5, 11, 2, 2, 3, 4, 1, 13, 2},
        {"A4, millimetres", true, 210, 297, 60, 40, 3, 6, 10, 20, 2},
        {"62 x 40 mm", true, 62, 40, 58, 36, 1, 1, 2, 3, 3},
        {"100 x 150 mm", true, 100, 150, 45, 45, 2, 3, 4, 7, 2},
        {"no records: one empty page", true, 100, 150, 45, 45, 2, 3, 4, 0, 1},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutSettingsGuard::SetStartValues();
        bUseMetric = c.metric;
        dSheetWidth = c.sheetWidth;
        dSheetHeight = c.sheetHeight;
        dLabelWidth = c.labelWidth;
        dLabelHeight = c.labelHeight;
        nLayoutColumn = c.columns;
        nLayoutRow = c.rows;
        dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = c.margin;
        // The expected cell places below come from this layout, so it must fit before anything is
        // printed.
        ASSERT_EQ(CheckSheetLayout(), LayoutFits);
        nTotalRecords = c.records;

        TestDesign design;
        std::set<long long> drawn;
        const std::set<std::string> before = PrintedFiles(m_output);
        ASSERT_TRUE(WithinPrintTimeout([&] {
            return PrintLabelRun(
                nullptr,
                [&](wxGraphicsContext* gc, double x, double y, long long record) {
                    drawn.insert(record);
                    design.DrawForOutput(gc, x, y, record);
                    // The label's outline, to measure its place and size on the paper.
                    gc->SetPen(wxPen(*wxBLACK, 3));
                    gc->SetBrush(*wxTRANSPARENT_BRUSH);
                    // x and y are in print pixels, so the label size is converted with
                    // dPrintPixelsPerUnit. The 3-pixel pen makes an outline the raster can find.
                    gc->DrawRectangle(x, y, dLabelWidth * dPrintPixelsPerUnit,
                                      dLabelHeight * dPrintPixelsPerUnit);
                },
                false);
        }));
        // drawn is a set, so this counts distinct records drawn.
        EXPECT_EQ(drawn.size(), static_cast<size_t>(c.records));
        const std::string printed = WaitForPrintedFile(m_output, before);
        ASSERT_FALSE(printed.empty()) << "no printed file";

        const std::string info = PdfInfo(printed);
        EXPECT_EQ(PdfPageCount(printed), c.pages);
        // Page sizes come in points: 72 / 25.4 per millimetre or 72 per inch. For example, A4's
        // 210 mm is about 595.3 points.
        const double points = c.metric ? 72 / 25.4 : 72;
        double width = 0, height = 0;
        const size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos) << info;
        ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
        EXPECT_NEAR(width, c.sheetWidth * points, 0.5);
        EXPECT_NEAR(height, c.sheetHeight * points, 0.5);

        // Label pixels at 300 dpi: a 60 mm width gives 60 * 300 / 25.4 = 708.66, rounded to 709.
        const double perUnit = c.metric ? Dpi / 25.4 : Dpi;
        const int w = static_cast<int>(std::lround(dLabelWidth * perUnit));
        const int h = static_cast<int>(std::lround(dLabelHeight * perUnit));
        for (int page = 1; page <= c.pages; ++page) {
            const GreyImage raster = RenderPdfPage(printed, Dpi, page);
            ASSERT_GT(raster.height, 0);
            ForEachLabelCell(page - 1, [&](const LabelCell& cell) {
                // The last page's empty cells have no record and nothing drawn, so they are
                // skipped.
                if (cell.record >= nTotalRecords)
                    return;
                SCOPED_TRACE("record " + std::to_string(cell.record));
                const int left = static_cast<int>(std::lround(cell.x * perUnit));
                const int top = static_cast<int>(std::lround(cell.y * perUnit));
                // The middle row crosses only the vertical sides near the edges. The column a
                // twenty-fifth in from the left lies left of the Code 128, which starts at a
                // tenth, so it meets only the top and bottom sides.
                const int middleRow = top + h / 2, edgeColumn = left + w / 25;
                // Each walk goes from 15 pixels outside the edge inward, so the first dark pixel
                // is the outline's outer side.
                EXPECT_NEAR(FirstDark(raster, true, middleRow, left - 15, left + 15), left, 3);
                EXPECT_NEAR(FirstDark(raster, true, middleRow, left + w + 15, left + w - 15), left + w, 3);
                EXPECT_NEAR(FirstDark(raster, false, edgeColumn, top - 15, top + 15), top, 3);
                EXPECT_NEAR(FirstDark(raster, false, edgeColumn, top + h + 15, top + h - 15), top + h, 3);
                // Four pixels in from each side drop the outline, so the decoder sees only the two
                // symbols.
                const GreyImage inside = Crop(raster, left + 4, top + 4, w - 8, h - 8);
                EXPECT_EQ(Decode(inside, ZXing::BarcodeFormat::Code128).text,
                          TestDesign::Code128Text(cell.record));
                EXPECT_EQ(Decode(inside, ZXing::BarcodeFormat::QRCode).text, TestDesign::QrText(cell.record));
            });
        }
    }
}

// The bounding box of the dark pixels of the page, as width x height.
wxSize DarkBox(const GreyImage& page)
{
    // right at -1 marks that no dark pixel has been found yet.
    int left = page.width, right = -1, top = page.height, bottom = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.At(x, y) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? wxSize() : wxSize(right - left + 1, bottom - top + 1);
}

// A dark 2 x 1 inch picture in the middle of a 4 x 2 inch label, drawn once, then turned by 90, 180 or
// 270 degrees and printed; then turned and undone and printed. Each printed page shows the whole picture,
// at its size and turned as it stands.
TEST_F(PrintTest, PictureTurnedOrUndoneAfterItsFirstDrawingIsPrintedWhole)
{
    // A 4 x 2 inch label on a 5 x 3 inch sheet, with one record.
    OneLabelSheets(1, FourByTwoInchLabel);
    const wxString path = wxString::FromUTF8(TemporaryPath("-dark.png"));
    ASSERT_TRUE(wxImage(200, 100).SaveFile(path, wxBITMAP_TYPE_PNG)); // black
    DesignObjects design;
    design.push_back(std::make_unique<CPicture>(LabelPoint(1.0, 0.5), 2.0, 1.0));
    auto& picture = static_cast<CPicture&>(*design.front());
    picture.SetImagePath(path);
    const auto printed = [&]() {
        dPrintPixelsPerUnit = Dpi;
        // 1200 x 600 pixels is the label at 300 per inch, so the picture has been drawn for output
        // before each print.
        DrawOnBitmap(1200, 600,
                     [&](wxGraphicsContext* gc) { DrawLabelCellForOutput(gc, design, nullptr, 0, 0, 0); });
        const std::set<std::string> before = PrintedFiles(m_output);
        EXPECT_TRUE(WithinPrintTimeout([&] {
            return PrintLabelRun(
                nullptr,
                [&](wxGraphicsContext* gc, double x, double y, long long record) {
                    DrawLabelCellForOutput(gc, design, nullptr, x, y, static_cast<int>(record));
                },
                false);
        }));
        const std::string file = WaitForPrintedFile(m_output, before);
        EXPECT_FALSE(file.empty()) << "no printed file";
        // At 100 dpi the 2 x 1 inch picture measures 200 x 100 pixels.
        return file.empty() ? wxSize() : DarkBox(RenderPdfPage(file, 100));
    };
    for (const double angle : {90.0, 180.0, 270.0}) {
        SCOPED_TRACE(angle);
        picture.m_angle = angle;
        const wxSize box = printed();
        // A quarter or three-quarter turn stands the picture 1 x 2 inches, which is 100 x 200
        // pixels. A half turn keeps 200 x 100.
        const wxSize expected = angle == 180.0 ? wxSize(200, 100) : wxSize(100, 200);
        EXPECT_NEAR(box.x, expected.x, 3);
        EXPECT_NEAR(box.y, expected.y, 3);
    }
    picture.m_angle = 0;
    // This print at angle 0 draws the picture before the change that will be undone.
    printed();
    UndoStack undo, redo;
    // The undo entry holds the unturned 2 x 1 picture, so after Undo the print must measure 200 x
    // 100 again, not the turned 1-inch-wide state.
    PushUndo(design, undo, redo);
    static_cast<CPicture&>(*design.front()).m_angle = 90;
    static_cast<CPicture&>(*design.front()).m_width = 1.0;
    printed();
    ASSERT_TRUE(Undo(design, undo, redo));
    const wxSize undone = printed();
    EXPECT_NEAR(undone.x, 200, 3);
    EXPECT_NEAR(undone.y, 100, 3);
    wxRemoveFile(path);
}

} // namespace
