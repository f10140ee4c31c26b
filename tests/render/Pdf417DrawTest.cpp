// PDF417 drawn through the output and PDF back ends scans; the matrix text is painted as it stands.

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/BarTarget.h"
#include "render/Pdf417Draw.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

std::unique_ptr<CBarcode> MakePdf417(const wxString& data, double angle = 0)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_PDF417, data);
    barcode->m_width = 2.0;
    barcode->m_angle = angle;
    barcode->m_option1 = -1;
    return barcode;
}

const char* const Texts[] = {
    "PDF417 label 0042: Grüße, 温度",
    "1234567890123456789012345678901234567890123456789012345678901234567890",
};

// Records the bars a painter asks for.
class RecordingTarget : public BarTarget
{
  public:
    explicit RecordingTarget(const CBarcode& barcode) : BarTarget(barcode) {}
    void BeginTurned() override {}
    void Bar(double x, double y, double w, double h) override { bars.push_back({x, y, w, h}); }
    void Text(const wxString&, double, double, double, bool) override {}
    std::vector<std::vector<double>> bars;
};

} // namespace

TEST(Pdf417DrawTest, OutputDrawingScansAtEveryRightAngle)
{
    for (const char* text : Texts)
        for (double angle : {0.0, 90.0, 180.0, 270.0}) {
            auto barcode = MakePdf417(wxString::FromUTF8(text), angle);
            const ScanResult scan =
                Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), ZXing::BarcodeFormat::PDF417);
            ASSERT_TRUE(scan.ok) << text << " at " << angle;
            EXPECT_EQ(scan.text, text);
        }
}

TEST(Pdf417DrawTest, PdfPageScans)
{
    for (const char* text : Texts) {
        auto barcode = MakePdf417(wxString::FromUTF8(text), 90);
        const std::string path = TemporaryPath(".pdf");
        wxString error;
        ASSERT_TRUE(WriteBarcodePdf(*barcode, wxString::FromUTF8(path), 0.2, &error)) << error;
        const ScanResult scan = Decode(RenderPdfPage(path, 300), ZXing::BarcodeFormat::PDF417);
        EXPECT_TRUE(scan.ok) << text;
        EXPECT_EQ(scan.text, text);
        std::remove(path.c_str());
    }
}

TEST(Pdf417DrawTest, SymbolIsFourModulesHighPerRowAndSizedByTheWidth)
{
    auto barcode = MakePdf417(wxT("ABC"));
    barcode->m_option2 = 2;
    barcode->m_width = 1.02; // 17 x 6 + 1 = 103 modules
    RecordingTarget target(*barcode);
    TestCanvas canvas(20, 20);
    barcode->DrawPDF417ForOutput(canvas.Context(), 0, 0);
    PaintPdf417MatrixText(*barcode, target);
    EXPECT_EQ(barcode->m_columns, 103);
    EXPECT_DOUBLE_EQ(barcode->m_moduleWidth, 1.02 / 103);
    double bottom = 0;
    for (const auto& bar : target.bars)
        bottom = std::max(bottom, bar[1] + bar[3]);
    EXPECT_NEAR(bottom, 4 * barcode->m_rows * barcode->m_moduleWidth, 1e-6);
}

TEST(Pdf417DrawTest, MatrixTextBandsAreSixteenModulesHigh)
{
    CBarcode barcode(LabelPoint(0, 0), SYMBOLOGY_PDF417, wxT(""));
    barcode.m_origin = LabelPoint(0, 0);
    barcode.m_moduleWidth = 0.5;
    std::strcpy(barcode.m_matrixText, "8Z1");
    RecordingTarget target(barcode);
    PaintPdf417MatrixText(barcode, target);
    const std::vector<std::vector<double>> expected = {{0, 0, 0.5, 2}, {0, 14, 0.5, 2}}; // 28 modules down
    EXPECT_EQ(target.bars, expected);
}

TEST(Pdf417DrawTest, DataTooLongPaintsNothingNotThePreviousSymbolAndSaysWhy)
{
    wxString status = wxT("untouched");
    InstallStatusLine([&status](const wxString& text) { status = text; });
    auto barcode = MakePdf417(wxT("first symbol"));
    const GreyImage first = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    ASSERT_TRUE(HasDarkPixel(first, 0, 0, first.width - 1, first.height - 1));
    EXPECT_EQ(status, wxString());
    barcode->m_data = wxString('\x01', 1200);
    const GreyImage refused = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    EXPECT_FALSE(HasDarkPixel(refused, 0, 0, refused.width - 1, refused.height - 1));
    EXPECT_EQ(barcode->m_errorText, wxT("Data too long"));
    EXPECT_EQ(status, wxT("Data too long"));
    barcode->m_data = wxT("first symbol");
    DrawBarcodeImage(*barcode, 100, 0.1);
    EXPECT_EQ(status, wxString());
    InstallStatusLine(nullptr);
}

// Every width from 1.50 to 3.50 inches in steps of 0.05 at the resolutions of label printers and of the
// PNG export, through the output back end (print and PNG) and on the canvas in the label view, whose bars
// are put on whole pixels too: no light line runs inside a bar, where two touching runs of dark modules
// would meet on different pixels, and every symbol scans.
TEST(Pdf417DrawTest, NoHairlineInsideABarAtAnyWidthOrResolution)
{
    ViewStateGuard view;
    const char* const text = "PDF417 hairline 0042";
    // Rows of 120 and 137 modules: a light module is two pixels wide or more at 1.5 inches and 203 dpi.
    for (const int dataColumns : {3, 4})
        for (const int dpi : {203, 300, 600})
            for (int step = 0; step <= 40; ++step) {
                const double width = (150 + 5 * step) / 100.0;
                auto barcode = MakePdf417(wxString::FromUTF8(text));
                barcode->m_width = width;
                barcode->m_option2 = dataColumns;
                const GreyImage output = GreyFromImage(DrawBarcodeImage(*barcode, dpi, 0.1));
                // The canvas draws the symbol placed as in the output, moved by the canvas origin.
                double pageWidth = 0, pageHeight = 0;
                PlaceBarcodeOnPage(*barcode, 0.1, pageWidth, pageHeight);
                ViewStateGuard::Set(true, dpi, 3, 5);
                TestCanvas canvas(static_cast<int>(pageWidth * dpi) + 8,
                                  static_cast<int>(pageHeight * dpi) + 8);
                canvas.Context()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
                barcode->DrawOnGraphicsContext(canvas.Context(), 0, 0);
                const GreyImage screen = canvas.Finish();
                for (const auto& [name, image] :
                     {std::make_pair("output", &output), std::make_pair("canvas", &screen)}) {
                    SCOPED_TRACE(testing::Message() << name << ", " << dataColumns << " data columns, "
                                                    << width << " in at " << dpi << " dpi");
                    EXPECT_EQ(SeamPixels(*image), 0);
                    const ScanResult scan = Decode(*image, ZXing::BarcodeFormat::PDF417);
                    EXPECT_TRUE(scan.ok);
                    EXPECT_EQ(scan.text, text);
                }
            }
}
