// What one label cell holds is the same in every output: a placed text lands at the same place in the
// PDF, the printout and the PNG, and a text longer than its label ends at the label's edge in the PDF,
// the printout, the PNG and the sheet view instead of running onto the next label.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>

#include "OutputTestSupport.h"
#include "PrintQueue.h"
#include "app/QuillonPrinter.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "layout/SheetLayout.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

constexpr int Dpi = 300;
// 0.25 mm at 300 dots per inch.
constexpr double SamePlace = 0.25 / 25.4 * Dpi;

struct InkBox {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool Empty() const { return left < 0; }
};

// The dark pixels' box inside the rectangle, in the rectangle's own coordinates.
InkBox InkIn(const GreyImage& image, int x0, int y0, int width, int height)
{
    InkBox box;
    for (int y = std::max(0, y0); y < std::min(image.height, y0 + height); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x0 + width); ++x)
            if (image.At(x, y) < 128) {
                const int bx = x - x0, by = y - y0;
                if (box.Empty()) {
                    box = InkBox{bx, by, bx, by};
                    continue;
                }
                box.left = std::min(box.left, bx);
                box.right = std::max(box.right, bx);
                box.top = std::min(box.top, by);
                box.bottom = std::max(box.bottom, by);
            }
    return box;
}

int Pixels(double inches)
{
    return static_cast<int>(inches * Dpi + 0.5);
}

// A band across the label, in inches from its top, that holds one measured text's ink only.
struct TextBand {
    const char* name;
    double top, height;
};

const TextBand MeasuredTexts[] = {
    {"12 point text", 0.45, 0.3},
    // Letters 7.4 output pixels wide: put on whole pixels one by one, the row would come out a third of
    // a pixel a letter, some 1.4 mm, shorter than the font has it.
    {"row of narrow 8 point letters", 0.77, 0.2},
};

// Two 2 x 1 inch labels side by side, touching, on a 4.5 x 1.5 inch sheet; one sheet of two records.
// Each label holds the texts whose places are measured and, above them, a long one that starts at 1.2
// inches and is some 3 inches long.
class LabelCellTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        dSheetWidth = 4.5;
        dSheetHeight = 1.5;
        dLabelWidth = 2.0;
        dLabelHeight = 1.0;
        nLayoutColumn = 2;
        nLayoutRow = 1;
        dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 0.25;
        ASSERT_EQ(CheckSheetLayout(), LayoutFits);
        nTotalRecords = 2;
        m_design.push_back(
            std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.55), DefaultFaceName, 12.0f, wxT("HHHH Ey")));
        m_design.push_back(std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.8), DefaultFaceName, 8.0f,
                                                           wxString(40, wxT('i'))));
        m_design.push_back(std::make_unique<CTruetypeFont>(LabelPoint(1.2, 0.1), DefaultFaceName, 12.0f,
                                                           wxT("WWWWWWWWWWWWWWWWWWWWWWWW")));
    }

    // The measured text's box in its band of the cell at (x, y) pixels of the page.
    static InkBox PlacedText(const GreyImage& page, int x, int y, const TextBand& band)
    {
        return InkIn(page, x, y + Pixels(band.top), Pixels(1.6), Pixels(band.height));
    }

    // Checks the sheet's two cells at pixel corners: the second one's left part, where only the first
    // label's long text could reach, holds no ink.
    static void ExpectSecondLabelClear(const GreyImage& page, int secondX, int secondY)
    {
        EXPECT_TRUE(InkIn(page, secondX + 2, secondY, Pixels(1.1), Pixels(0.45)).Empty());
    }

    GreyImage PdfSheet()
    {
        const std::string path = TemporaryPath("_cells.pdf");
        {
            PdfDocument pdf(wxLANDSCAPE, dSheetWidth, dSheetHeight, wxT("in"));
            pdf.AddPage();
            ForEachLabelCell(0, [&](const LabelCell& cell) {
                DrawLabelCellToPdf(&pdf, m_design, nullptr, cell.x, cell.y, static_cast<int>(cell.record),
                                   72);
            });
            wxString error;
            EXPECT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), &error)) << error;
        }
        const GreyImage page = RenderPdfPage(path, Dpi);
        std::remove(path.c_str());
        return page;
    }

    // The sheet through the output back end into one bitmap, as the printout draws it.
    GreyImage OutputSheet()
    {
        dPrintPixelsPerUnit = Dpi;
        wxBitmap bitmap(Pixels(dSheetWidth), Pixels(dSheetHeight), 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            ForEachLabelCell(0, [&](const LabelCell& cell) {
                DrawLabelCellForOutput(gc.get(), m_design, nullptr, cell.x * Dpi, cell.y * Dpi,
                                       static_cast<int>(cell.record));
            });
        }
        const std::string path = TemporaryPath("_cells.png");
        bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
        const GreyImage page = LoadPngAsGrey(path);
        std::remove(path.c_str());
        return page;
    }

    LayoutSettingsGuard m_guard;
    ViewStateGuard m_viewGuard;
    DesignObjects m_design;
};

TEST_F(LabelCellTest, TextLandsAtTheSamePlaceInThePdfThePngAndThePrintout)
{
    const GreyImage image = ExportedLabelAsGrey(m_design);
    ASSERT_GT(image.width, 0);

    const int cellX = Pixels(0.25), cellY = Pixels(0.25);
    std::vector<std::pair<const char*, GreyImage>> others = {{"PDF", PdfSheet()}};
    const std::string output = PrintOutputFolder();
    if (!output.empty()) {
        const std::set<std::string> before = PrintedFiles(output);
        ASSERT_TRUE(WithinPrintTimeout([&] {
            return PrintLabelRun(
                nullptr,
                [&](wxGraphicsContext* gc, double x, double y, long long record) {
                    DrawLabelCellForOutput(gc, m_design, nullptr, x, y, static_cast<int>(record));
                },
                false);
        }));
        const std::string printed = WaitForPrintedFile(output, before);
        ASSERT_FALSE(printed.empty()) << "no printed file";
        others.push_back({"printout", RenderPdfPage(printed, Dpi)});
    }
    for (const TextBand& band : MeasuredTexts) {
        SCOPED_TRACE(band.name);
        const InkBox inImage = PlacedText(image, 0, 0, band);
        ASSERT_FALSE(inImage.Empty());
        // The text object's left end at 0.3 inch.
        EXPECT_NEAR(inImage.left, Pixels(0.3), 6);
        for (const auto& other : others) {
            SCOPED_TRACE(other.first);
            const InkBox box = PlacedText(other.second, cellX, cellY, band);
            ASSERT_FALSE(box.Empty());
            EXPECT_NEAR(box.left, inImage.left, SamePlace);
            EXPECT_NEAR(box.top, inImage.top, SamePlace);
            EXPECT_NEAR(box.right, inImage.right, SamePlace);
            EXPECT_NEAR(box.bottom, inImage.bottom, SamePlace);
        }
    }
    if (output.empty())
        GTEST_SKIP() << "No private print queue for the printout: run the tests through "
                        "scripts/test-printer.sh (./test.sh).";
}

TEST_F(LabelCellTest, LongTextEndsAtItsLabelsEdge)
{
    const int secondX = Pixels(2.25), secondY = Pixels(0.25);
    {
        SCOPED_TRACE("PDF");
        const GreyImage page = PdfSheet();
        ExpectSecondLabelClear(page, secondX, secondY);
        // The first label's long text is there up to its label's edge.
        EXPECT_FALSE(InkIn(page, secondX - Pixels(0.3), secondY, Pixels(0.3), Pixels(0.45)).Empty());
    }
    {
        SCOPED_TRACE("print and image output");
        const GreyImage page = OutputSheet();
        ExpectSecondLabelClear(page, secondX, secondY);
        EXPECT_FALSE(InkIn(page, secondX - Pixels(0.3), secondY, Pixels(0.3), Pixels(0.45)).Empty());
    }
    {
        SCOPED_TRACE("sheet view");
        bLabelView = false;
        dScreenPixelsPerUnit = Dpi;
        dCanvasOriginX = dCanvasOriginY = 0;
        wxBitmap bitmap(Pixels(dSheetWidth), Pixels(dSheetHeight), 24);
        {
            wxMemoryDC dc(bitmap);
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            DrawSheetOnCanvas(gc.get(), 0, [&](double px, double py, int record) {
                DrawObjectsOnCanvas(gc.get(), m_design, px, py, record);
            });
        }
        const std::string path = TemporaryPath("_sheet.png");
        bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
        const GreyImage page = LoadPngAsGrey(path);
        std::remove(path.c_str());
        // Inside the frames drawn around each cell.
        EXPECT_TRUE(InkIn(page, secondX + 3, secondY + 3, Pixels(1.1), Pixels(0.4)).Empty());
        EXPECT_FALSE(InkIn(page, secondX - Pixels(0.3), secondY + 3, Pixels(0.3) - 2, Pixels(0.4)).Empty());
    }
}

} // namespace
