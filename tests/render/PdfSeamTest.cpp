// Two-dimensional symbols in PDF and on the screen have no seams between touching dark modules, whatever
// rasterises them, and every render scans.

#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/ViewState.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{

struct SymbolCase {
    int symbology;
    ZXing::BarcodeFormat format;
    const char* data;
    double widths[3]; // inches: the narrowest gives modules of at least two pixels at 150 dpi
};

const SymbolCase Symbols[] = {
    {SYMBOLOGY_QR_CODE, ZXing::BarcodeFormat::QRCode, "Seam test 0042: QR Code", {0.8, 1.0, 1.5}},
    {SYMBOLOGY_DATA_MATRIX, ZXing::BarcodeFormat::DataMatrix, "Seam test 0042: Data Matrix", {0.8, 1.0, 1.5}},
    {SYMBOLOGY_AZTEC, ZXing::BarcodeFormat::Aztec, "Seam test 0042: Aztec Code", {0.8, 1.0, 1.5}},
    // Not 2.0 inches: zxing-cpp's PDF417 reader misses pdftocairo's 250 dpi render of it, whose pixels
    // are right (every bar whole, on its module edges), while it reads every width around it.
    {SYMBOLOGY_PDF417, ZXing::BarcodeFormat::PDF417, "Seam test 0042", {1.5, 2.2, 3.0}},
};

// Builds the symbol once so that the barcode's rectangle, and with it the page, holds all of it.
std::unique_ptr<CBarcode> MakeSymbol(const SymbolCase& c, double width)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), c.symbology, wxString::FromUTF8(c.data));
    barcode->m_width = width;
    if (c.symbology == SYMBOLOGY_AZTEC)
        barcode->m_option1 = 5;
    if (c.symbology == SYMBOLOGY_PDF417) {
        barcode->m_option1 = 2;
        barcode->m_option2 = 2;
    }
    TestCanvas canvas(8, 8);
    barcode->DrawForOutput(canvas.Context(), 0, 0);
    const int moduleRows = c.symbology == SYMBOLOGY_PDF417 ? 4 * barcode->m_rows : barcode->m_rows;
    barcode->SetHeight(width * moduleRows / barcode->m_columns);
    return barcode;
}

} // namespace

TEST(PdfSeamTest, TwoDimensionalSymbolsHaveNoSeamsAndScanInEveryRasteriser)
{
    const int resolutions[] = {150, 203, 250, 300, 450, 600};
    const PdfRasteriser rasterisers[] = {PdfRasteriser::Pdftoppm, PdfRasteriser::Pdftocairo};
    for (const SymbolCase& c : Symbols)
        for (double width : c.widths) {
            auto barcode = MakeSymbol(c, width);
            const std::string path = TemporaryPath(".pdf");
            wxString error;
            ASSERT_TRUE(WriteBarcodePdf(*barcode, wxString::FromUTF8(path), 0.15, &error)) << error;
            for (int dpi : resolutions)
                for (PdfRasteriser rasteriser : rasterisers) {
                    std::ostringstream where;
                    where << c.data << ", " << width << " in, " << dpi << " dpi, "
                          << (rasteriser == PdfRasteriser::Pdftoppm ? "pdftoppm" : "pdftocairo");
                    const GreyImage page = RenderPdfPage(path, dpi, 1, rasteriser);
                    ASSERT_GT(page.width, 0) << where.str();
                    EXPECT_EQ(SeamPixels(page), 0) << where.str();
                    const ScanResult scan = Decode(page, c.format);
                    EXPECT_TRUE(scan.ok) << where.str();
                    EXPECT_EQ(scan.text, c.data) << where.str();
                }
            std::remove(path.c_str());
        }
}

// The sheet view draws at fractional pixel positions with the context's antialiasing: the modules of one
// symbol still make one dark area.
TEST(PdfSeamTest, ScreenSheetViewHasNoSeams)
{
    const bool savedView = bLabelView;
    const double savedScale = dScreenPixelsPerUnit, savedX = dCanvasOriginX, savedY = dCanvasOriginY;
    bLabelView = false;
    dScreenPixelsPerUnit = 97.3;
    dCanvasOriginX = 3.4;
    dCanvasOriginY = 5.7;
    for (const SymbolCase& c : Symbols) {
        auto barcode = MakeSymbol(c, c.widths[1]);
        barcode->m_origin = LabelPoint(0.13, 0.17);
        TestCanvas canvas(static_cast<int>((c.widths[1] + 0.4) * 97.3),
                          static_cast<int>((barcode->m_height + 0.4) * 97.3));
        canvas.Context()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        barcode->DrawOnGraphicsContext(canvas.Context(), 0, 0);
        const GreyImage image = canvas.Finish();
        EXPECT_EQ(SeamPixels(image), 0) << c.data;
        const ScanResult scan = Decode(image, c.format);
        EXPECT_TRUE(scan.ok) << c.data;
        EXPECT_EQ(scan.text, c.data);
    }
    bLabelView = savedView;
    dScreenPixelsPerUnit = savedScale;
    dCanvasOriginX = savedX;
    dCanvasOriginY = savedY;
}
