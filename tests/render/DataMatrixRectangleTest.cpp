// Rectangular Data Matrix symbols drawn through the output and PDF back ends scan, in every fixed
// rectangular size the reader knows and in the automatic rectangular choice. At 300 pixels per inch a
// symbol 2 inches wide has modules of 12.5 pixels (48 columns) or 9.375 pixels (64 columns), so module
// edges fall on half pixels, where two touching modules must still share their edge.

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"
#include "symbols2d/DataMatrixTables.h"

namespace
{

// 24 x 32, 26 x 32 and 24 x 36 are left out: the reader does not know them.
bool ReaderKnows(const DataMatrixSize& size)
{
    return !((size.rows == 24 && size.columns == 32) || (size.rows == 26 && size.columns == 32) ||
             (size.rows == 24 && size.columns == 36));
}

// As many digits as the size holds, so that the build keeps the size.
std::string DigitsFor(const DataMatrixSize& size)
{
    std::string digits;
    for (int i = 0; i < 2 * size.dataCodewords; ++i)
        digits += static_cast<char>('0' + (i * 7 + i / 10) % 10);
    return digits;
}

// 2 inches wide; built once so that the barcode's rectangle, and with it the page, fits the symbol.
std::unique_ptr<CBarcode> MakeRectangle(const std::string& data, int option2, int option3, double angle)
{
    auto barcode =
        std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_DATA_MATRIX, wxString::FromUTF8(data));
    barcode->m_option2 = option2;
    barcode->m_option3 = option3;
    barcode->m_width = 2.0;
    barcode->m_angle = angle;
    TestCanvas canvas(8, 8);
    barcode->DrawForOutput(canvas.Context(), 0, 0);
    barcode->SetHeight(barcode->m_width * barcode->m_rows / barcode->m_columns);
    return barcode;
}

std::string ScanOutput(CBarcode& barcode)
{
    const ScanResult scan =
        Decode(GreyFromImage(DrawBarcodeImage(barcode, 300, 0.2)), ZXing::BarcodeFormat::DataMatrix);
    return scan.ok ? scan.text : "(no scan)";
}

std::string ScanPdf(CBarcode& barcode)
{
    const std::string path = TemporaryPath(".pdf");
    wxString error;
    EXPECT_TRUE(WriteBarcodePdf(barcode, wxString::FromUTF8(path), 0.2, &error)) << error;
    const ScanResult scan = Decode(RenderPdfPage(path, 300), ZXing::BarcodeFormat::DataMatrix);
    std::remove(path.c_str());
    return scan.ok ? scan.text : "(no scan)";
}

} // namespace

TEST(DataMatrixRectangleTest, EveryFixedRectangularSizeScansFromOutputAndPdf)
{
    for (const DataMatrixSize& size : DataMatrixSizes) {
        if (size.rows == size.columns || !ReaderKnows(size))
            continue;
        const std::string digits = DigitsFor(size);
        for (double angle : {0.0, 90.0}) {
            SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns) + " at " +
                         std::to_string(angle));
            auto barcode = MakeRectangle(digits, size.option, DATAMATRIX_SQUARE, angle);
            EXPECT_EQ(ScanOutput(*barcode), digits);
            EXPECT_EQ(barcode->m_rows, size.rows);
            EXPECT_EQ(barcode->m_columns, size.columns);
            EXPECT_EQ(ScanPdf(*barcode), digits);
        }
    }
}

TEST(DataMatrixRectangleTest, AutomaticRectangularSizesScanFromOutputAndPdf)
{
    for (const char* data : {"A1", "Lot 7734-B", "Lot 7734-B, 2026-12-14, line 3",
                             "https://example.com/label?id=42&lot=7734-B&line=3"}) {
        SCOPED_TRACE(data);
        auto barcode = MakeRectangle(data, 0, DATAMATRIX_RECTANGULAR, 0);
        EXPECT_EQ(ScanOutput(*barcode), data);
        EXPECT_LT(barcode->m_rows, barcode->m_columns);
        EXPECT_EQ(ScanPdf(*barcode), data);
    }
}
