// A barcode turned by a right angle in a label cell has its bars' edges on whole pixels, as a level one
// has: in print, in the PNG export and on the canvas in the label view, whatever pixel its pivot lies on.

#include <cstdio>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <vector>
#include <wx/graphics.h>

#include "OutputTestSupport.h"
#include "PrintQueue.h"
#include "app/QuillonPrinter.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "layout/SheetLayout.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "support/DrawOnBitmap.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

constexpr int Dpi = 300;
constexpr double LabelWidth = 3.0, LabelHeight = 1.8;
const double Angles[] = {0, 90, 180, 270};

// A part of the label, in inches, that holds one barcode at every angle, and nothing else.
struct SymbolCase {
    const char* name;
    int symbology;
    const wchar_t* data;
    double x, y, width, height;
    double slotLeft, slotRight;
};
// At 300 pixels an inch both pivots lie on a whole pixel down and half a pixel across, so an edge on a
// whole pixel before a quarter turn lands between two pixels after it.
const SymbolCase Symbols[] = {
    {"Code 128", SYMBOLOGY_CODE128, L"QS-000012", 0.2, 0.5, 1.13, 0.72, 0.0, 1.4},
    {"QR Code", SYMBOLOGY_QR_CODE, L"QS-000012", 1.6, 0.3, 1.13, 1.12, 1.4, 3.0},
};

// Grey pixels per dark one in the part of the picture from (left, top), in pixels, of the slot's size:
// a bar edge between two pixels shows as a line of grey pixels where a rasteriser smooths it.
double GreyPerDark(const GreyImage& image, int left, int top, const SymbolCase& symbol)
{
    long dark = 0, grey = 0;
    for (int y = top; y < top + static_cast<int>(LabelHeight * Dpi) && y < image.height; ++y)
        for (int x = left + static_cast<int>(symbol.slotLeft * Dpi);
             x < left + static_cast<int>(symbol.slotRight * Dpi) && x < image.width; ++x) {
            const int value = image.At(x, y);
            dark += value < 48;
            grey += value >= 48 && value < 208;
        }
    return dark > 0 ? static_cast<double>(grey) / dark : 1.0;
}

class TurnedBarcodeTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        dLabelWidth = LabelWidth;
        dLabelHeight = LabelHeight;
        for (const SymbolCase& symbol : Symbols) {
            auto barcode = std::make_unique<CBarcode>(LabelPoint(symbol.x, symbol.y), symbol.symbology,
                                                      wxString(symbol.data));
            barcode->m_width = symbol.width;
            barcode->m_height = symbol.height;
            barcode->m_showText = false;
            m_design.push_back(std::move(barcode));
        }
    }

    void TurnBy(double angle)
    {
        for (const auto& object : m_design)
            object->m_angle = angle;
    }

    // Each symbol at every angle turns no more edge pixels grey than at 0 degrees; `label` draws the label
    // with the barcodes turned by the angle and gives the picture and the label's corner in it.
    template <typename Label> void ExpectNoGreyerThanLevel(const char* output, Label label)
    {
        std::vector<std::vector<double>> ratios(std::size(Symbols));
        for (const double angle : Angles) {
            int left = 0, top = 0;
            const GreyImage image = label(angle, left, top);
            for (size_t k = 0; k < std::size(Symbols); ++k)
                ratios[k].push_back(GreyPerDark(image, left, top, Symbols[k]));
        }
        for (size_t k = 0; k < std::size(Symbols); ++k)
            for (size_t a = 1; a < std::size(Angles); ++a)
                EXPECT_LE(ratios[k][a], ratios[k][0] + 0.02)
                    << output << ", " << Symbols[k].name << " at " << Angles[a] << " degrees";
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    DesignObjects m_design;
};

TEST_F(TurnedBarcodeTest, TurnedBarsHaveNoGreyerEdgesThanLevelOnes)
{
    ExpectNoGreyerThanLevel("PNG export", [&](double angle, int& left, int& top) {
        TurnBy(angle);
        const GreyImage image = ExportedLabelAsGrey(m_design);
        left = top = 0;
        return image;
    });

    ExpectNoGreyerThanLevel("canvas, label view", [&](double angle, int& left, int& top) {
        TurnBy(angle);
        ViewStateGuard::Set(true, Dpi, 5, 4);
        left = 5;
        top = 4;
        const wxImage image =
            DrawOnBitmap(static_cast<int>(LabelWidth * Dpi) + 10, static_cast<int>(LabelHeight * Dpi) + 10,
                         [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, m_design, 0, 0, 0); });
        GreyImage grey;
        grey.width = image.GetWidth();
        grey.height = image.GetHeight();
        for (int y = 0; y < grey.height; ++y)
            for (int x = 0; x < grey.width; ++x)
                grey.pixels.push_back(image.GetGreen(x, y));
        return grey;
    });

    // Print: one label a record, the record's label turned by its angle, on one sheet.
    const std::string output = PrintOutputFolder();
    if (output.empty())
        GTEST_SKIP() << "No private print queue for the printout: run the tests through "
                        "scripts/test-printer.sh (./test.sh).";
    dSheetWidth = LabelWidth + 0.5;
    dSheetHeight = std::size(Angles) * LabelHeight + 0.5;
    nLayoutColumn = 1;
    nLayoutRow = static_cast<int>(std::size(Angles));
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 0.25;
    ASSERT_EQ(CheckSheetLayout(), LayoutFits);
    nTotalRecords = nLayoutRow;
    const std::set<std::string> before = PrintedFiles(output);
    double printPixelsPerUnit = 0;
    ASSERT_TRUE(WithinPrintTimeout([&] {
        return PrintLabelRun(
            nullptr,
            [&](wxGraphicsContext* gc, double x, double y, long long record) {
                printPixelsPerUnit = dPrintPixelsPerUnit;
                TurnBy(Angles[record]);
                DrawLabelCellForOutput(gc, m_design, nullptr, x, y, static_cast<int>(record));
            },
            false);
    }));
    const std::string printed = WaitForPrintedFile(output, before);
    ASSERT_FALSE(printed.empty()) << "no printed file";
    ASSERT_EQ(printPixelsPerUnit, Dpi) << "the pivots are chosen for a printer of 300 pixels an inch";
    const GreyImage page = RenderPdfPage(printed, Dpi);
    int record = 0;
    ExpectNoGreyerThanLevel("print", [&](double, int& left, int& top) {
        left = static_cast<int>(0.25 * Dpi);
        top = static_cast<int>((0.25 + record++ * LabelHeight) * Dpi);
        return page;
    });
}

} // namespace
