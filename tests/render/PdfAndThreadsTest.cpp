// The PDF back end: its text band is the text's line at its printed size, as on the canvas, and it can run
// on the export's worker thread, reaching the status line only through the GUI thread.

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <wx/app.h>
#include <wx/thread.h>

#include "RenderTestSupport.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/StatusLine.h"
#include "platform/PdfDocument.h"
#include "render/BarTarget.h"
#include "support/BarcodeImage.h"
#include "support/PdfRender.h"

namespace
{
constexpr int Dpi = 300;

// Draws a Code 128 barcode with its text below on a PDF page and returns the page's pixels; the
// barcode's rectangle in pixels comes back in the last four arguments.
GreyImage DrawPdfPage(double pointSize, bool metric, int& top, int& bottom, int& barsBottom, int& textTop)
{
    bUseMetric = metric;
    const double unit = metric ? 25.4 : 1.0;
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0, 0), SYMBOLOGY_CODE128, wxT("PDF 12345"));
    barcode->m_width = 2.0 * unit;
    barcode->m_height = 1.0 * unit;
    barcode->m_fontSize = pointSize;
    const std::string path = TemporaryPath("_band.pdf");
    EXPECT_TRUE(WriteBarcodePdf(*barcode, path, 0.25 * unit, nullptr));
    const GreyImage page = RenderPdfPage(path, Dpi);
    std::remove(path.c_str());
    const double pixelsPerUnit = Dpi / unit;
    // The text's line height in pixels: some 1.13 times the point size for the barcode's face.
    const double h = TextBandHeight(*barcode, barcode->m_text) * pixelsPerUnit;
    bUseMetric = false;
    EXPECT_NEAR(h, 1.13 * pointSize / 72.0 * Dpi, 0.05 * pointSize / 72.0 * Dpi);
    top = static_cast<int>(std::lround(barcode->m_origin.y * pixelsPerUnit));
    bottom = top + static_cast<int>(std::lround(barcode->m_height * pixelsPerUnit));
    barsBottom = static_cast<int>(std::lround(bottom - 2 * h));
    textTop = static_cast<int>(std::lround(bottom - h));
    return page;
}
} // namespace

// The band below the bars is 2h with h the height of the text's line, as the canvas measures it; the text
// lies in the lower half of it and never reaches the bars, in inches and in millimetres.
TEST(PdfBackEnd, TextBandIsTheTextsLine)
{
    for (const bool metric : {false, true})
        for (const double points : {10.0, 18.0}) {
            int top = 0, bottom = 0, barsBottom = 0, textTop = 0;
            const GreyImage page = DrawPdfPage(points, metric, top, bottom, barsBottom, textTop);
            ASSERT_GT(page.width, 0);
            EXPECT_TRUE(HasDarkPixel(page, 0, top, page.width, top + 3)) << points;
            EXPECT_TRUE(HasDarkPixel(page, 0, barsBottom - 3, page.width, barsBottom)) << points;
            // Light between the bars and the text, text in its half of the band, nothing below.
            EXPECT_FALSE(HasDarkPixel(page, 0, barsBottom + 2, page.width, textTop - 2)) << points;
            EXPECT_TRUE(HasDarkPixel(page, 0, textTop, page.width, bottom)) << points;
            EXPECT_FALSE(HasDarkPixel(page, 0, bottom + 2, page.width, page.height)) << points;
        }
}

// A GS1-128 failure drawn on a worker thread reaches the status line only once the GUI thread runs its
// posted calls; a later good drawing on the GUI thread clears the line at once.
TEST(PdfBackEnd, WorkerReportsGS1FailuresThroughTheGuiThread)
{
    std::vector<std::pair<wxString, bool>> shown; // text, shown on the GUI thread
    InstallStatusLine([&shown](const wxString& text) { shown.emplace_back(text, wxThread::IsMain()); });
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), SYMBOLOGY_GS1_128, wxT("(01)1234"));
    PdfDocument pdf(wxPORTRAIT, 3, 2, wxT("in"));
    pdf.AddPage();
    std::thread worker([&] { barcode->DrawToPdf(&pdf, 0, 0); });
    worker.join();
    EXPECT_TRUE(shown.empty());
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, wxT("Invalid data length for AI 01"));
    EXPECT_TRUE(shown[0].second);

    barcode->m_data = wxT("(01)09506000134352");
    pdf.StartTransform();
    barcode->DrawToPdf(&pdf, 0, 0);
    pdf.StopTransform();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].first, wxEmptyString);
    InstallStatusLine(nullptr);
}

// A whole page of barcodes with text drawn on a worker thread, as the PDF export does, scans.
TEST(PdfBackEnd, WorkerDrawsAPageThatScans)
{
    const std::string path = TemporaryPath("_worker.pdf");
    auto code128 = std::make_unique<CBarcode>(LabelPoint(0.25, 0.25), SYMBOLOGY_CODE128, wxT("Worker 1"));
    auto ean13 = std::make_unique<CBarcode>(LabelPoint(0.25, 1.75), SYMBOLOGY_EAN13, wxT("400638133393"));
    code128->m_width = ean13->m_width = 2.0;
    bool saved = false;
    std::thread worker([&] {
        PdfDocument pdf(wxPORTRAIT, 2.5, 3.0, wxT("in"));
        pdf.AddPage();
        code128->DrawToPdf(&pdf, 0, 0);
        ean13->DrawToPdf(&pdf, 0, 0);
        saved = pdf.SaveAsFile(path, nullptr);
    });
    worker.join();
    ASSERT_TRUE(saved);
    GreyImage page = RenderPdfPage(path, Dpi);
    std::remove(path.c_str());
    ASSERT_GT(page.height, 0);
    GreyImage upper = page, lower = page;
    upper.height = lower.height = page.height / 2;
    upper.pixels.resize(static_cast<size_t>(upper.width) * upper.height);
    lower.pixels.assign(page.pixels.begin() + static_cast<long>(page.width) * (page.height / 2),
                        page.pixels.begin() + static_cast<long>(page.width) * (page.height / 2) * 2);
    EXPECT_EQ(Decode(upper).text, "Worker 1");
    EXPECT_EQ(Decode(lower).text, "4006381333931");
}
