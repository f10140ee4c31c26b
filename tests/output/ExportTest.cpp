// PDF and image export end to end: real files, read back with qpdf, poppler and zxing-cpp.

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/regex.h>

#include "OutputTestSupport.h"
#include "app/logic/ImageExport.h"
#include "app/logic/PdfExport.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "platform/LabelRaster.h"
#include "platform/PdfDocument.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{

class ExportTest : public ::testing::Test
{
  protected:
    ExportTest()
    {
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxString::FromUTF8(TemporaryPath("-export"));
        wxMkdir(m_folder);
    }
    ~ExportTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    LayoutSettingsGuard m_guard;
    wxString m_folder;
};

// 120 records, one a sheet: three files of 50, 50 and 20 pages that qpdf accepts, pages of the sheet's
// size by "Quillon", and record k's barcodes scan on sheet k.
TEST_F(ExportTest, PdfPartsHoldEveryRecordsBarcodes)
{
    OneLabelSheets(120);
    TestDesign design;
    const wxString base = PdfBasePath(m_folder + wxT("/labels.pdf"));
    const PdfExportResult result =
        WritePdfParts(base, [&](PdfDocument& pdf, double x, double y, long long record) {
            design.DrawToPdf(pdf, x, y, record);
        });
    ASSERT_TRUE(result.Completed());
    ASSERT_EQ(result.written.size(), 3u);

    const int pages[] = {50, 50, 20};
    for (int part = 1; part <= 3; ++part) {
        const std::string path = PdfPartPath(base, part).ToStdString();
        ExpectOneLabelSheetsPdf(path, pages[part - 1]);
    }
    for (const long long record : {0LL, 49LL, 50LL, 99LL, 100LL, 119LL}) {
        SCOPED_TRACE("record " + std::to_string(record));
        const int part = static_cast<int>(record / 50) + 1;
        const GreyImage page =
            RenderPdfPage(PdfPartPath(base, part).ToStdString(), 300, static_cast<int>(record % 50) + 1);
        ASSERT_GT(page.height, 0);
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::Code128).text, TestDesign::Code128Text(record));
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::QRCode).text, TestDesign::QrText(record));
    }
}

// One PNG per record in the export folder, 600 x 600 pixels for 2 x 2 inch labels, each scanning to
// its record and named after it.
TEST_F(ExportTest, ImagesOnePerRecordThatScan)
{
    nTotalRecords = 5;
    ExportFolder = m_folder;
    TestDesign design;
    const ImageBatchResult result = ExportImages([&](wxGraphicsContext* gc, long long record) {
        design.DrawForOutput(gc, 0, 0, record);
        return true;
    });
    EXPECT_EQ(result.written, 5);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_DOUBLE_EQ(dPrintPixelsPerUnit, 300);
    EXPECT_EQ(ImageBatchMessage(result).message, wxT("Image export completed successfully."));

    wxArrayString files;
    wxDir::GetAllFiles(m_folder, &files, wxT("*.png"), wxDIR_FILES);
    ASSERT_EQ(files.size(), 5u);
    const wxRegEx name(wxT("^_([1-5])_[0-9A-Za-z]{8}\\.png$"));
    std::map<long, int> seen;
    for (const wxString& file : files) {
        const wxString fileName = wxFileName(file).GetFullName();
        ASSERT_TRUE(name.Matches(fileName)) << fileName;
        long number = 0;
        name.GetMatch(fileName, 1).ToLong(&number);
        ++seen[number];
        const GreyImage image = LoadPngAsGrey(file.ToStdString());
        EXPECT_EQ(image.width, 600);
        EXPECT_EQ(image.height, 600);
        EXPECT_EQ(Decode(image, ZXing::BarcodeFormat::Code128).text, TestDesign::Code128Text(number - 1));
        EXPECT_EQ(Decode(image, ZXing::BarcodeFormat::QRCode).text, TestDesign::QrText(number - 1));
    }
    EXPECT_EQ(seen.size(), 5u);
}

// Labels are drawn on a raster whose pixels the PNG encoder reads in place. It shows what a memory
// bitmap's memory DC shows, pixel for pixel: bars, modules, human-readable text, a turned text and
// thin, thick and dotted lines on and between whole pixels.
TEST_F(ExportTest, ImageRasterDrawsAsAMemoryBitmap)
{
    dPrintPixelsPerUnit = ImagePixelsPerUnit();
    wxSize size;
    wxString error;
    ASSERT_TRUE(LabelBitmapSize(&size, &error)) << error;
    TestDesign design;
    CTruetypeFont turned(LabelPoint(0.2, 0.3), DefaultFaceName, 11.0f, wxT("Turned 0123 text"));
    turned.m_angle = 30;
    const auto drawLabel = [&](wxGraphicsContext* gc) {
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->DrawRectangle(0, 0, size.x, size.y);
        design.DrawForOutput(gc, 0, 0, 7);
        turned.Draw(gc, 0, 0);
        gc->SetPen(wxPen(*wxBLACK, 1));
        gc->StrokeLine(5, 5, size.x - 5, 5);
        gc->StrokeLine(5.5, 9.5, size.x - 5.5, 40.5);
        gc->SetPen(wxPen(*wxBLACK, 3, wxPENSTYLE_DOT));
        gc->StrokeLine(5, 20, size.x - 5, 20);
    };

    wxBitmap bitmap(size);
    {
        wxMemoryDC dc(bitmap);
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        ASSERT_TRUE(gc);
        drawLabel(gc.get());
    }
    const wxImage expected = bitmap.ConvertToImage();
    LabelRaster raster(size.x, size.y);
    {
        std::unique_ptr<wxGraphicsContext> gc = raster.CreateContext();
        ASSERT_TRUE(gc);
        drawLabel(gc.get());
    }
    raster.EndDrawing();

    int differing = 0, dark = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const uint32_t pixel = raster.Row(y)[x];
            dark += (pixel & 0xFF) < 128;
            differing += ((pixel >> 16) & 0xFF) != expected.GetRed(x, y) ||
                         ((pixel >> 8) & 0xFF) != expected.GetGreen(x, y) ||
                         (pixel & 0xFF) != expected.GetBlue(x, y);
        }
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(differing, 0);
}

// Nothing to draw, a bitmap too large and a file that cannot be saved each leave no file and say so; a
// batch with one failed label is not a success.
TEST_F(ExportTest, ImageFailuresAreReported)
{
    wxString error;
    const auto drawNothing = [](wxGraphicsContext*, long long) { return false; };
    EXPECT_EQ(RenderLabelToBitmap(m_folder + wxT("/empty.png"), 0, drawNothing, &error),
              ImageResult::EmptyDesign);
    EXPECT_EQ(CurrentLabelImageMessage(ImageResult::EmptyDesign, error).message, wxT("No data to export."));

    const auto drawSomething = [](wxGraphicsContext* gc, long long) {
        gc->SetBrush(*wxBLACK_BRUSH);
        gc->DrawRectangle(10, 10, 100, 100);
        return true;
    };
    EXPECT_EQ(RenderLabelToBitmap(m_folder + wxT("/missing/label.png"), 0, drawSomething, &error),
              ImageResult::NotSaved);
    EXPECT_NE(error.Find(wxT("missing/label.png")), wxNOT_FOUND);

    bUseMetric = true;
    dLabelWidth = dLabelHeight = 900;
    EXPECT_EQ(RenderLabelToBitmap(m_folder + wxT("/huge.png"), 0, drawSomething, &error),
              ImageResult::TooLarge);
    EXPECT_NE(error.Find(wxT("too large")), wxNOT_FOUND);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(m_folder, &files), 0u);

    LayoutSettingsGuard::SetStartValues();
    ExportFolder = m_folder;
    nTotalRecords = 4;
    const ImageBatchResult batch = ExportImages(
        [&](wxGraphicsContext* gc, long long record) { return record != 2 && drawSomething(gc, record); });
    EXPECT_EQ(batch.written, 3);
    ASSERT_EQ(batch.failures.size(), 1u);
    EXPECT_NE(batch.failures[0].Find(wxT("/_3_")), wxNOT_FOUND);
    const ExportMessage message = ImageBatchMessage(batch);
    EXPECT_NE(message.message.Find(wxT("1 of 4")), wxNOT_FOUND);
    EXPECT_EQ(message.caption, wxT("Export Failed"));

    nTotalRecords = 0;
    EXPECT_EQ(ImageBatchMessage(ExportImages(drawSomething)).message, wxT("No data to export."));
}

} // namespace
