// Aztec Code drawn through the output and PDF back ends: what is drawn scans at every right angle,
// the options chosen in the panel hold on every paint, and a failed build paints nothing and shows the
// builder's message in the status line.

#include <gtest/gtest.h>

#include <memory>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{

class AztecDraw : public testing::Test
{
  protected:
    void SetUp() override
    {
        InstallStatusLine([this](const wxString& text) { status = text; });
    }
    void TearDown() override { InstallStatusLine(nullptr); }

    wxString status = wxT("untouched");
};

std::unique_ptr<CBarcode> MakeAztec(const wxString& data, double angle = 0)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_AZTEC, data);
    barcode->m_width = barcode->m_height = 1.0;
    barcode->m_angle = angle;
    barcode->m_option1 = 5;
    return barcode;
}

struct AztecCase {
    const char* data;
    bool gs1;
    const char* expected;
    const char* symbologyId;
};

const AztecCase Cases[] = {
    {"https://example.com/label?id=42", false, "https://example.com/label?id=42", "]z0"},
    {"Grüße, 温度", false, "Grüße, 温度", "]z0"},
    {"(01)09506000134352(10)AB12", true,
     "0109506000134352\x1d"
     "10AB12",
     "]z1"},
};

TEST_F(AztecDraw, OutputDrawingScansAtEveryRightAngle)
{
    for (const AztecCase& c : Cases)
        for (double angle : {0.0, 90.0, 180.0, 270.0}) {
            auto barcode = MakeAztec(wxString::FromUTF8(c.data), angle);
            barcode->m_gs1Mode = c.gs1;
            const ScanResult scan =
                Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), ZXing::BarcodeFormat::Aztec);
            ASSERT_TRUE(scan.ok) << c.data << " at " << angle;
            EXPECT_EQ(scan.text, c.expected) << c.data << " at " << angle;
            EXPECT_EQ(scan.symbologyId, c.symbologyId) << c.data;
        }
    EXPECT_EQ(status, wxString()); // a clean build clears the status line
}

TEST_F(AztecDraw, PdfPageScans)
{
    for (const AztecCase& c : Cases) {
        auto barcode = MakeAztec(wxString::FromUTF8(c.data), 90);
        barcode->m_gs1Mode = c.gs1;
        const std::string path = TemporaryPath(".pdf");
        wxString error;
        ASSERT_TRUE(WriteBarcodePdf(*barcode, wxString::FromUTF8(path), 0.2, &error)) << error;
        const ScanResult scan = Decode(RenderPdfPage(path, 300), ZXing::BarcodeFormat::Aztec);
        EXPECT_TRUE(scan.ok) << c.data;
        EXPECT_EQ(scan.text, c.expected) << c.data;
        std::remove(path.c_str());
    }
}

TEST_F(AztecDraw, ChosenSizeHoldsOnEveryPaintAndFailurePaintsNothing)
{
    auto barcode = MakeAztec(wxT("LOT 7734"));
    barcode->m_option2 = 10; // full range, 6 layers: 41 x 41
    for (int paint = 0; paint < 2; ++paint) {
        const ScanResult scan =
            Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), ZXing::BarcodeFormat::Aztec);
        EXPECT_TRUE(scan.ok);
        EXPECT_EQ(barcode->m_columns, 41);
        EXPECT_EQ(barcode->m_option2, 10);
        EXPECT_DOUBLE_EQ(barcode->m_moduleWidth, 1.0 / 41);
        EXPECT_EQ(status, wxString());
    }

    barcode->m_option2 = 1; // compact, 1 layer: far too small
    barcode->m_data = wxString('A', 200);
    const GreyImage refused = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    EXPECT_FALSE(HasDarkPixel(refused, 0, 0, refused.width - 1, refused.height - 1));
    EXPECT_EQ(barcode->m_errorText, wxT("505: Data too long for specified Aztec Code symbol size"));
    EXPECT_EQ(status, barcode->m_errorText);

    // A warning paints the symbol and shows the message; the next clean build clears it.
    barcode->m_data = wxT("LOT 7734");
    barcode->m_option1 = 20;
    const GreyImage warned = GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2));
    EXPECT_TRUE(Decode(warned, ZXing::BarcodeFormat::Aztec).ok);
    EXPECT_EQ(status, wxT("503: Invalid error correction level - using default instead"));
    DrawBarcodeImage(*barcode, 100, 0.1);
    EXPECT_EQ(status, wxString());
}

} // namespace
