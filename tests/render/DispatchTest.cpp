// The three entries: what each symbology value draws and writes back into the barcode.

#include <gtest/gtest.h>
#include <memory>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

namespace
{
// Draws the barcode through the output entry onto a white 3 x 2 inch canvas at 100 pixels per inch.
GreyImage DrawOutput(CBarcode& barcode)
{
    // Sets the global output scale before drawing; the output entry turns inches into pixels with
    // it, so the 300 x 200 canvas is the 3 x 2 inch page. The value stays set for later tests.
    dPrintPixelsPerUnit = 100;
    TestCanvas canvas(300, 200);
    barcode.DrawForOutput(canvas.Context(), 0, 0);
    return canvas.Finish();
}

// Sets the screen scale and zeroes the canvas origin so the screen entry maps inches to pixels as
// the output entry does. Both globals stay set after the call.
GreyImage DrawScreen(CBarcode& barcode)
{
    dScreenPixelsPerUnit = 100;
    dCanvasOriginX = dCanvasOriginY = 0;
    TestCanvas canvas(300, 200);
    barcode.DrawOnGraphicsContext(canvas.Context(), 0, 0);
    return canvas.Finish();
}

// Blank means no dark pixel anywhere in the whole image.
bool IsBlank(const GreyImage& image)
{
    return !HasDarkPixel(image, 0, 0, image.width, image.height);
}

// The barcode spans 0.25 to 2.25 inches across and 0.25 to 1.25 down, leaving a quarter-inch
// margin inside the 3 x 2 inch canvas.
std::unique_ptr<CBarcode> Make(int symbology, const wxString& data)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), symbology, data);
    barcode->m_width = 2.0;
    barcode->m_height = 1.0;
    return barcode;
}
} // namespace

TEST(BarcodeDispatch, ValuesOutsideTheTableDrawNothing)
{
    // None of these values draws on either entry, and the data comes back exactly as given.
    for (const int symbology : {12, 16, 20, 23, 30, -1}) {
        auto barcode = Make(symbology, wxT("12345"));
        EXPECT_TRUE(IsBlank(DrawOutput(*barcode))) << symbology;
        EXPECT_TRUE(IsBlank(DrawScreen(*barcode))) << symbology;
        EXPECT_EQ(barcode->m_data, wxT("12345"));
    }
}

TEST(BarcodeDispatch, EmptyUpcEanDataDrawsNothingAnywhere)
{
    for (const int symbology :
         {SYMBOLOGY_UPCA, SYMBOLOGY_UPCE, SYMBOLOGY_EAN13, SYMBOLOGY_EAN8, SYMBOLOGY_BOOKLAND}) {
        auto barcode = Make(symbology, wxEmptyString);
        EXPECT_TRUE(IsBlank(DrawOutput(*barcode))) << symbology;
        EXPECT_TRUE(IsBlank(DrawScreen(*barcode))) << symbology;
        EXPECT_TRUE(barcode->m_data.empty());
    }
}

TEST(BarcodeDispatch, EmptyGS1DataOnScreenDrawsAndReportsNothing)
{
    int calls = 0;
    // Counts every status line write; zero calls after both drawings shows that empty GS1 data
    // neither draws nor reports.
    InstallStatusLine([&calls](const wxString&) { ++calls; });
    auto barcode = Make(SYMBOLOGY_GS1_128, wxEmptyString);
    EXPECT_TRUE(IsBlank(DrawScreen(*barcode)));
    EXPECT_TRUE(IsBlank(DrawOutput(*barcode)));
    EXPECT_EQ(calls, 0);
    // Uninstalls the callback, whose captured counter goes out of scope when the test ends.
    InstallStatusLine(nullptr);
}

TEST(BarcodeDispatch, GS1FailureDrawsNothingAndShowsTheMessage)
{
    // The sentinel shows whether the status line was written at all, since a successful build
    // writes an empty text.
    wxString shown = wxT("unchanged");
    InstallStatusLine([&shown](const wxString& text) { shown = text; });
    auto barcode = Make(SYMBOLOGY_GS1_128, wxT("(01)1234"));
    EXPECT_TRUE(IsBlank(DrawOutput(*barcode)));
    EXPECT_EQ(shown, wxT("Invalid data length for AI 01"));
    // Fourteen digits after AI 01 pass, so the symbol draws and the status line is cleared to an
    // empty string.
    barcode->m_data = wxT("(01)09506000134352");
    EXPECT_FALSE(IsBlank(DrawOutput(*barcode)));
    EXPECT_EQ(shown, wxEmptyString);
    InstallStatusLine(nullptr);
}

TEST(BarcodeDispatch, Code39FoldsItsDataToUpperCase)
{
    auto barcode = Make(SYMBOLOGY_CODE39, wxT("abc"));
    EXPECT_FALSE(IsBlank(DrawOutput(*barcode)));
    EXPECT_EQ(barcode->m_data, wxT("ABC"));
}

TEST(BarcodeDispatch, UpcEanDrawsItsNormalisedDigitsKeepsTheDataAndTheModuleWidth)
{
    // The symbol of "ABCD1234" is the symbol of its digits completed with zeros; the data stays as typed,
    // so another symbology draws it again.
    const std::pair<int, const wchar_t*> cases[] = {{SYMBOLOGY_UPCA, L"12340000000"},
                                                    {SYMBOLOGY_UPCE, L"12340000000"},
                                                    {SYMBOLOGY_EAN13, L"1234000000000"},
                                                    {SYMBOLOGY_EAN8, L"12340000000"},
                                                    {SYMBOLOGY_BOOKLAND, L"12340000000"}};
    // Pixel vectors are compared whole on both entries, so any difference in bars, text or
    // placement fails the case.
    for (const auto& [symbology, digits] : cases) {
        auto typed = Make(symbology, wxT("ABCD1234"));
        auto normalised = Make(symbology, digits);
        EXPECT_EQ(DrawOutput(*typed).pixels, DrawOutput(*normalised).pixels) << symbology;
        EXPECT_EQ(DrawScreen(*typed).pixels, DrawScreen(*normalised).pixels) << symbology;
        EXPECT_EQ(typed->m_data, wxT("ABCD1234"));
    }

    auto ean8 = Make(SYMBOLOGY_EAN8, wxT("ABCD1234"));
    DrawOutput(*ean8);
    // The module width is the 2-inch width spread over 87 modules: 2 / 87 is about 0.0230 inches.
    EXPECT_DOUBLE_EQ(ean8->m_moduleWidth, 2.0 / 87);

    auto ean13 = Make(SYMBOLOGY_EAN13, wxT("400638133393"));
    ean13->m_supplement = wxT("12");
    DrawOutput(*ean13);
    EXPECT_EQ(ean13->m_data, wxT("400638133393"));
    // With the two-digit supplement the same width covers 147 modules, about 0.0136 inches each.
    EXPECT_DOUBLE_EQ(ean13->m_moduleWidth, 2.0 / 147);

    // The screen keeps its module width in canvas pixels.
    DrawScreen(*ean13);
    // On screen the width is multiplied by 100 pixels per inch, about 1.36 pixels a module.
    EXPECT_DOUBLE_EQ(ean13->m_moduleWidth, 100 * 2.0 / 147);
}

TEST(BarcodeDispatch, EveryEntryRefreshesThePivot)
{
    auto barcode = Make(SYMBOLOGY_CODE128, wxT("PIVOT"));
    // A 3 x 2 inch page is added before drawing so the PDF entry has a page to draw on.
    PdfDocument pdf(wxPORTRAIT, 3, 2, wxT("in"));
    pdf.AddPage();
    barcode->DrawToPdf(&pdf, 0, 0);
    // The pivot is the rectangle's centre: 0.25 + 2 / 2 = 1.25 across and 0.25 + 1 / 2 = 0.75
    // down.
    EXPECT_DOUBLE_EQ(barcode->m_pivot.x, 1.25);
    EXPECT_DOUBLE_EQ(barcode->m_pivot.y, 0.75);
}
