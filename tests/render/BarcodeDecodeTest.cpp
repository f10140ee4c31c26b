// Every linear symbology zxing-cpp reads, drawn through the output back end at the four right angles
// and three printer resolutions, and through the PDF back end, must scan as the data it carries.

#include <gtest/gtest.h>
#include <memory>

#include <ZXing/DecodeHints.h>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{
// One linear symbol to draw and the text a scanner must read back from it; the defaults mean Code
// 128 subset B, no Code 39 check character and no add-on.
struct DecodeCase {
    int symbology;
    const char* data;
    const char* expected; // what a scanner reads
    int subset = CODE128_B;
    bool code39Check = false;
    // An empty string means no add-on; Scan tests its first character to decide whether to require
    // one.
    const char* addOn = "";
};

// The expected texts hold what the scanner adds to the data: check characters, Codabar start and
// stop characters, and add-on digits after a space. For example, "abc-12" with a check character
// reads as "ABC-12T".
const DecodeCase Cases[] = {
    {SYMBOLOGY_CODE39, "LABEL 42", "LABEL 42"},
    {SYMBOLOGY_CODE39, "abc-12", "ABC-12T", CODE128_B, true},
    {SYMBOLOGY_CODE39_FULL_ASCII, "Abc def!", "Abc def!"},
    {SYMBOLOGY_CODE93, "Code93 test", "Code93 test"},
    {SYMBOLOGY_CODE128, "ABC-123", "ABC-123", CODE128_A},
    {SYMBOLOGY_CODE128, "Hello, World", "Hello, World", CODE128_B},
    {SYMBOLOGY_CODE128, "1234567890", "1234567890", CODE128_C},
    {SYMBOLOGY_GS1_128, "(01)09506000134352(10)AB12",
     "01095060001343521"
     "0AB12"},
    {SYMBOLOGY_CODABAR, "12345-67", "A12345-67B"},
    {SYMBOLOGY_INTERLEAVED_2OF5, "1234567", "12345670"},
    {SYMBOLOGY_UPCA, "03600029145", "036000291452"},
    {SYMBOLOGY_UPCE, "425261", "04252614"},
    {SYMBOLOGY_EAN13, "400638133393", "4006381333931"},
    {SYMBOLOGY_EAN8, "9638507", "96385074"},
    {SYMBOLOGY_BOOKLAND, "0306406152", "9780306406157"},
    {SYMBOLOGY_EAN13, "400638133393", "4006381333931 12", CODE128_B, false, "12"},
    {SYMBOLOGY_UPCA, "03600029145", "036000291452 52495", CODE128_B, false, "52495"},
};

// Builds the symbol at the origin, 2.5 wide by 1.0 high in the current unit, which is inches while
// bUseMetric is false.
std::unique_ptr<CBarcode> MakeBarcode(const DecodeCase& c, double angle)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), c.symbology, wxString::FromUTF8(c.data));
    barcode->m_code128Subset = c.subset;
    barcode->m_code39Check = c.code39Check;
    barcode->m_supplement = wxString::FromUTF8(c.addOn);
    barcode->m_width = 2.5;
    barcode->m_height = 1.0;
    barcode->m_angle = angle;
    return barcode;
}

// Rotation lets the 90 and 270 degree drawings be read, and extended mode is asked for only in the
// full-ASCII case. Codabar start and end characters are returned to match the expected strings.
ScanResult Scan(const GreyImage& image, const DecodeCase& c)
{
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setTryCode39ExtendedMode(c.symbology == SYMBOLOGY_CODE39_FULL_ASCII);
    hints.setReturnCodabarStartEnd(true);
    // Requiring the add-on makes a scan that finds only the main symbol fail, instead of passing
    // without the supplement.
    if (*c.addOn)
        hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
    return Decode(image, hints);
}

class BarcodeDecodeTest : public testing::TestWithParam<DecodeCase>
{
  protected:
    // bUseMetric is shared global state, so each test starts in inches here; MetricPdfPageScans
    // puts it back at its end, but a failed ASSERT_TRUE returns before that line runs.
    void SetUp() override { bUseMetric = false; }
};
} // namespace

TEST_P(BarcodeDecodeTest, OutputScansAtEveryRightAngleAndResolution)
{
    const DecodeCase& c = GetParam();
    // Three resolutions at four angles make twelve drawings per case, with EXPECT so every failing
    // combination is reported.
    for (const double ppi : {203.0, 300.0, 600.0})
        for (const double angle : {0.0, 90.0, 180.0, 270.0}) {
            auto barcode = MakeBarcode(c, angle);
            const ScanResult scan = Scan(GreyFromImage(DrawBarcodeImage(*barcode, ppi, 0.25)), c);
            EXPECT_TRUE(scan.ok) << c.data << " at " << ppi << " ppi, " << angle << " degrees";
            EXPECT_EQ(scan.text, c.expected) << c.data << " at " << ppi << " ppi, " << angle << " degrees";
        }
}

TEST_P(BarcodeDecodeTest, PdfPageScansStraightAndTurned)
{
    const DecodeCase& c = GetParam();
    for (const double angle : {0.0, 90.0}) {
        auto barcode = MakeBarcode(c, angle);
        // The symbology number in the file name keeps cases apart, and each file is removed once
        // scanned.
        const std::string path = TemporaryPath("_decode_" + std::to_string(c.symbology) + ".pdf");
        ASSERT_TRUE(WriteBarcodePdf(*barcode, path, 0.25, nullptr));
        const ScanResult scan = Scan(RenderPdfPage(path, 300), c);
        EXPECT_EQ(scan.text, c.expected) << c.data << " at " << angle << " degrees";
        std::remove(path.c_str());
    }
}

TEST_P(BarcodeDecodeTest, MetricPdfPageScans)
{
    const DecodeCase& c = GetParam();
    bUseMetric = true;
    auto barcode = MakeBarcode(c, 0);
    // 63.5 by 25.4 millimetres is the same 2.5 by 1 inch symbol, and 6.35 below matches the 0.25
    // passed in inches elsewhere.
    barcode->m_width = 63.5;
    barcode->m_height = 25.4;
    const std::string path = TemporaryPath("_decode_mm.pdf");
    ASSERT_TRUE(WriteBarcodePdf(*barcode, path, 6.35, nullptr));
    EXPECT_EQ(Scan(RenderPdfPage(path, 300), c).text, c.expected) << c.data;
    std::remove(path.c_str());
    // This is skipped if the assertion above fails, which is why SetUp also resets the flag.
    bUseMetric = false;
}

// The bars go into the PDF as 1-bit images of their module grid: they scan from 150 to 600 dots per inch
// in both of poppler's rasterisers. Four inches wide, so the densest symbol here (Code 39 full ASCII) has
// modules of two pixels at 150 dots per inch.
TEST_P(BarcodeDecodeTest, PdfPageScansInEveryRasteriserAndResolution)
{
    const DecodeCase& c = GetParam();
    auto barcode = MakeBarcode(c, 0);
    barcode->m_width = 4.0;
    const std::string path = TemporaryPath("_decode_rasterisers.pdf");
    ASSERT_TRUE(WriteBarcodePdf(*barcode, path, 0.25, nullptr));
    // One PDF is rendered six ways: three resolutions, each by both rasterisers.
    for (const int dpi : {150, 300, 600})
        for (const PdfRasteriser rasteriser : {PdfRasteriser::Pdftoppm, PdfRasteriser::Pdftocairo})
            EXPECT_EQ(Scan(RenderPdfPage(path, dpi, 1, rasteriser), c).text, c.expected)
                << c.data << " at " << dpi << " dpi, "
                << (rasteriser == PdfRasteriser::Pdftoppm ? "pdftoppm" : "pdftocairo");
    std::remove(path.c_str());
}

// Each entry of Cases runs as its own instance of all four tests above.
INSTANTIATE_TEST_SUITE_P(LinearSymbologies, BarcodeDecodeTest, testing::ValuesIn(Cases));
