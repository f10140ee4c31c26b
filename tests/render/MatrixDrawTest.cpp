// QR Code and Data Matrix drawn through the output and PDF back ends: what is drawn scans, and the
// status line tells what the builder said.

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{

// Collects what the drawing writes into the status line.
class StatusLineRecorder : public testing::Test
{
  protected:
    // Each status line message replaces the recorded text and bumps the count, so a test sees only
    // the latest message; TearDown removes the callback again so later tests never write into a
    // destroyed fixture.
    void SetUp() override
    {
        InstallStatusLine([this](const wxString& text) {
            status = text;
            ++messages;
        });
    }
    void TearDown() override { InstallStatusLine(nullptr); }

    // Starting from a non-empty text means an empty status after drawing proves a message clearing
    // the line was sent, rather than none at all.
    wxString status = wxT("untouched");
    int messages = 0;
};

// Fixed origin and a 1.0 by 1.0 rectangle keep every case the same size, so only symbology, data
// and angle vary.
std::unique_ptr<CBarcode> MakeMatrixBarcode(int symbology, const wxString& data, double angle = 0)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), symbology, data);
    barcode->m_width = barcode->m_height = 1.0;
    barcode->m_angle = angle;
    return barcode;
}

// Every symbology other than QR Code maps to Data Matrix, so this only suits the two symbologies
// in the cases.
ZXing::BarcodeFormat FormatOf(int symbology)
{
    return symbology == SYMBOLOGY_QR_CODE ? ZXing::BarcodeFormat::QRCode : ZXing::BarcodeFormat::DataMatrix;
}

// expected is the decoded text with the GS1 brackets gone, e.g. "(01)09506000134352(10)AB12" scans
// as "010950600013435210AB12"; symbologyId is the reader's AIM identifier, where ]Q3 and ]d2 mark
// GS1 mode.
struct MatrixCase {
    int symbology;
    const char* data;
    bool gs1;
    const char* expected;
    const char* symbologyId;
};

const MatrixCase Cases[] = {
    {SYMBOLOGY_QR_CODE, "https://example.com/label?id=42", false, "https://example.com/label?id=42", "]Q1"},
    {SYMBOLOGY_QR_CODE, "Grüße, 温度", false, "Grüße, 温度", "]Q1"},
    {SYMBOLOGY_QR_CODE, "(01)09506000134352(10)AB12", true, "010950600013435210AB12", "]Q3"},
    {SYMBOLOGY_DATA_MATRIX, "Lot 7734-B, 2026-12-14", false, "Lot 7734-B, 2026-12-14", "]d1"},
    {SYMBOLOGY_DATA_MATRIX, "(01)09506000134352(17)261231", true, "010950600013435217261231", "]d2"},
};

TEST_F(StatusLineRecorder, OutputDrawingScansAtEveryRightAngle)
{
    for (const MatrixCase& c : Cases)
        for (double angle : {0.0, 90.0, 180.0, 270.0}) {
            auto barcode = MakeMatrixBarcode(c.symbology, wxString::FromUTF8(c.data), angle);
            barcode->m_gs1Mode = c.gs1;
            // The symbol is drawn to an image, greyed and decoded with the format its symbology
            // implies, so a wrong format or a rotation error fails the scan.
            const ScanResult scan =
                Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), FormatOf(c.symbology));
            ASSERT_TRUE(scan.ok) << c.data << " at " << angle;
            std::string text = scan.text; // GS1 separators left out: they depend on the AIs
            text.erase(std::remove(text.begin(), text.end(), '\x1d'), text.end());
            EXPECT_EQ(text, c.expected) << c.data << " at " << angle;
            EXPECT_EQ(scan.symbologyId, c.symbologyId) << c.data;
            // Each successful drawing sends an empty message, overwriting whatever the previous
            // case left.
            EXPECT_TRUE(status.empty()) << status;
        }
}

TEST_F(StatusLineRecorder, PdfPageScans)
{
    for (const MatrixCase& c : Cases) {
        auto barcode = MakeMatrixBarcode(c.symbology, wxString::FromUTF8(c.data), 90);
        barcode->m_gs1Mode = c.gs1;
        const std::string path = TemporaryPath(".pdf");
        wxString error;
        // A failed write stops this case at once, with the writer's error text shown.
        ASSERT_TRUE(WriteBarcodePdf(*barcode, wxString::FromUTF8(path), 0.2, &error)) << error;
        const ScanResult scan = Decode(RenderPdfPage(path, 300), FormatOf(c.symbology));
        EXPECT_TRUE(scan.ok) << c.data;
        EXPECT_EQ(scan.symbologyId, c.symbologyId) << c.data;
        // The temporary PDF is removed only after a successful write, since the assertion above
        // returns early.
        std::remove(path.c_str());
    }
}

TEST_F(StatusLineRecorder, QrCodeTooLongPaintsNothingUntilCorrected)
{
    // The data is set again below; 3100 digits exceed level H's capacity, so the builder refuses
    // the symbol.
    auto barcode = MakeMatrixBarcode(SYMBOLOGY_QR_CODE, wxString('7', 3000));
    barcode->m_option1 = 4; // level H holds at most 3,057 digits
    barcode->m_data = wxString('7', 3100);
    const GreyImage refused = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    // The whole image is searched for any dark pixel: a refused symbol must paint nothing at all.
    EXPECT_FALSE(HasDarkPixel(refused, 0, 0, refused.width - 1, refused.height - 1));
    EXPECT_EQ(status, wxT("Data too long for selected ECC level"));

    // Short data fits again, so drawing resumes and the status line is cleared.
    barcode->m_data = wxT("777");
    const GreyImage corrected = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    EXPECT_TRUE(HasDarkPixel(corrected, 0, 0, corrected.width - 1, corrected.height - 1));
    EXPECT_TRUE(status.empty());
}

// Without GS1 an oversized request still draws at an automatic size with a warning; in GS1 mode
// the same size request paints nothing.
TEST_F(StatusLineRecorder, DataMatrixTooSmallPaintsTheAutomaticSizeUnlessGS1)
{
    auto barcode = MakeMatrixBarcode(SYMBOLOGY_DATA_MATRIX, wxT("0109506000134352172612311012345678"));
    barcode->m_option2 = 1; // 10 x 10, far too small
    const ScanResult plain =
        Decode(GreyFromImage(DrawBarcodeImage(*barcode, 300, 0.2)), FormatOf(SYMBOLOGY_DATA_MATRIX));
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(status, wxT("Data does not fit in selected symbol size"));
    // More than 10 rows shows the builder replaced the requested 10 by 10 size.
    EXPECT_GT(barcode->m_rows, 10);

    barcode->m_data = wxT("(01)09506000134352(17)261231(10)12345678");
    barcode->m_gs1Mode = true;
    const GreyImage gs1 = GreyFromImage(DrawBarcodeImage(*barcode, 100, 0.1));
    EXPECT_FALSE(HasDarkPixel(gs1, 0, 0, gs1.width - 1, gs1.height - 1));
    EXPECT_EQ(status, wxT("Data does not fit in selected symbol size"));
}

TEST_F(StatusLineRecorder, ModulesAreSizedByTheWidthAlone)
{
    auto barcode = MakeMatrixBarcode(SYMBOLOGY_DATA_MATRIX, wxT("A"));
    barcode->m_option2 = 12; // 40 x 40
    barcode->m_width = 2.0;
    barcode->m_height = 0.3;
    DrawBarcodeImage(*barcode, 50, 0.1);
    EXPECT_EQ(barcode->m_columns, 40);
    // The module width comes from the width alone: 2.0 / 40 = 0.05, while the height of 0.3 plays
    // no part.
    EXPECT_DOUBLE_EQ(barcode->m_moduleWidth, 0.05);
}

TEST_F(StatusLineRecorder, ScreenDrawingUsesTheStateColour)
{
    // The scale is global, so it is saved here and restored at the end for later tests.
    const double savedScale = dScreenPixelsPerUnit;
    dScreenPixelsPerUnit = 100;
    auto barcode = MakeMatrixBarcode(SYMBOLOGY_QR_CODE, wxT("HELLO"));
    barcode->m_origin = LabelPoint(0.1, 0.1);
    barcode->m_state = STATE_SELECTED;
    TestCanvas canvas(140, 140);
    barcode->DrawOnGraphicsContext(canvas.Context(), 0, 0);
    canvas.Finish();
    // At 100 pixels per unit and origin 0.1, the symbol begins near pixel 10, so pixel 12, 12 lies
    // inside its first dark module.
    const wxImage& image = canvas.Image();
    // The finder pattern's corner module sits at the symbol's top-left corner.
    EXPECT_EQ(wxColour(image.GetRed(12, 12), image.GetGreen(12, 12), image.GetBlue(12, 12)),
              wxColour(0, 120, 215));
    dScreenPixelsPerUnit = savedScale;
}

} // namespace
