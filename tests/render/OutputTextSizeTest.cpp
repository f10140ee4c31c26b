// The human-readable text of the output back end (printer page, PNG) has its printed size: as tall in a
// 300 pixels-per-inch render as the PDF back end's text, which is written in points as a length.

#include <gtest/gtest.h>
#include <memory>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{
constexpr int Dpi = 300;

// Height in pixels of the lowest band of rows holding dark pixels: the text under the bars.
int LowestInkBandHeight(const GreyImage& image)
{
    int bottom = -1;
    for (int y = image.height - 1; y >= 0; --y) {
        const bool dark = HasDarkPixel(image, 0, y, image.width, y + 1);
        if (dark && bottom < 0)
            bottom = y;
        if (!dark && bottom >= 0)
            return bottom - y;
    }
    return bottom + 1;
}

TEST(OutputText, PrintedSizeAtThreeHundredPixelsPerInchInBothUnits)
{
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "millimetres" : "inches");
        bUseMetric = metric;
        const double unit = metric ? 25.4 : 1.0;
        auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_CODE128, wxT("1234567890"));
        barcode->m_width = 3.0 * unit;
        barcode->m_height = 1.0 * unit;
        barcode->m_fontSize = 12;
        barcode->m_fontFace = wxT("DejaVu Sans");

        const GreyImage output = GreyFromImage(DrawBarcodeImage(*barcode, Dpi / unit, 0.25 * unit));
        const std::string path = TemporaryPath("_text.pdf");
        ASSERT_TRUE(WriteBarcodePdf(*barcode, path, 0.25 * unit, nullptr));
        const GreyImage pdf = RenderPdfPage(path, Dpi);
        std::remove(path.c_str());
        ASSERT_GT(pdf.height, 0);

        // Digits stand about 0.73 em tall; 12 points are 50 pixels at 300 per inch.
        const int outputDigits = LowestInkBandHeight(output);
        const int pdfDigits = LowestInkBandHeight(pdf);
        EXPECT_NEAR(outputDigits, 0.73 * 50, 5);
        EXPECT_NEAR(outputDigits, pdfDigits, 3);
        // The bars still scan above the larger text.
        EXPECT_EQ(Decode(output).text, "1234567890");
    }
    bUseMetric = false;
}

} // namespace
