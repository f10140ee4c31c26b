// A label with a turned picture, drawn on the canvas (selected and under the mouse), exported as PNG files
// and as PDF. Each output of a picture drawn from what was kept of its file is compared with the same
// output drawn just after its file was decoded: keeping the decoded picture changes none of them. And a
// fine checkerboard comes out of the PNG and PDF exports at their own resolution, whatever the canvas
// shows.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "OutputTestSupport.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "app/logic/PdfExport.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "platform/PdfDocument.h"
#include "support/BarcodeImage.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

// FNV-1a over the size and the red, green, blue and alpha values of every pixel.
std::uint64_t PixelDigest(const wxImage& image)
{
    std::uint64_t digest = 1469598103934665603ULL;
    auto add = [&digest](unsigned value) {
        digest ^= value;
        digest *= 1099511628211ULL;
    };
    add(static_cast<unsigned>(image.GetWidth()));
    add(static_cast<unsigned>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            add(image.GetRed(x, y));
            add(image.GetGreen(x, y));
            add(image.GetBlue(x, y));
            add(image.HasAlpha() ? image.GetAlpha(x, y) : 255u);
        }
    return digest;
}

class PictureOutputTest : public ::testing::Test
{
  protected:
    PictureOutputTest()
    {
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxString::FromUTF8(TemporaryPath("-picture-output"));
        wxMkdir(m_folder);
    }
    ~PictureOutputTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    LayoutSettingsGuard m_guard;
    ViewStateGuard m_view;
    wxString m_folder;
};

// Digests of the label's outputs: the canvas with the picture selected (brightened by 100) and under the
// mouse (by 50), each PNG file of the export, and the PDF's first page in colour as poppler draws it.
// beforeEach runs before each of the four drawings.
std::vector<std::uint64_t> OutputDigests(DesignObjects& design, CPicture& picture, const wxString& folder,
                                         const std::function<void()>& beforeEach)
{
    std::vector<std::uint64_t> digests;
    for (const int state : {STATE_SELECTED, STATE_HOVER}) {
        beforeEach();
        picture.m_state = state;
        wxBitmap bitmap(240, 160, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            DrawObjectsOnCanvas(gc.get(), design, 0, 0, 0);
        }
        digests.push_back(PixelDigest(bitmap.ConvertToImage()));
    }
    picture.m_state = 0;

    wxMkdir(folder);
    beforeEach();
    ExportFolder = folder;
    const ImageBatchResult images = ExportImages([&](wxGraphicsContext* gc, long long record) {
        DrawLabelCellForOutput(gc, design, nullptr, 0, 0, static_cast<int>(record));
        return true;
    });
    EXPECT_EQ(images.written, 3);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(folder, &files, wxT("_*.png"), wxDIR_FILES), 3u);
    for (const wxString& file : files) {
        wxImage label;
        EXPECT_TRUE(label.LoadFile(file, wxBITMAP_TYPE_PNG)) << file;
        digests.push_back(PixelDigest(label));
    }

    beforeEach();
    const wxString base = PdfBasePath(folder + wxT("/labels.pdf"));
    const PdfExportResult pdf =
        WritePdfParts(base, [&](PdfDocument& document, double x, double y, long long record) {
            DrawLabelCellToPdf(&document, design, nullptr, x, y, static_cast<int>(record), 72.0 / 25.4);
        });
    EXPECT_TRUE(pdf.Completed());
    const std::string prefix = (folder + wxT("/page")).utf8_string();
    int status = -1;
    RunAndCapture("pdftoppm -r 150 -png -f 1 -l 1 '" + PdfPartPath(base, 1).utf8_string() + "' '" + prefix +
                      "'",
                  &status);
    EXPECT_EQ(status, 0);
    wxImage page;
    EXPECT_TRUE(page.LoadFile(wxString::FromUTF8(prefix + "-1.png"), wxBITMAP_TYPE_PNG));
    digests.push_back(PixelDigest(page));
    return digests;
}

// A checkerboard of squares of `square` pixels, black and white, as a PNG file.
bool WriteCheckerboard(const wxString& path, int side, int square)
{
    wxImage board(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const unsigned char v = (x / square + y / square) % 2 ? 255 : 0;
            board.SetRGB(x, y, v, v, v);
        }
    return board.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The standard deviation of the grey values in the rectangle.
double GreyDeviation(const GreyImage& image, int left, int top, int width, int height)
{
    double sum = 0, squares = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            sum += image.At(x, y);
            squares += static_cast<double>(image.At(x, y)) * image.At(x, y);
        }
    const double n = static_cast<double>(width) * height;
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// The label of record 0 exported as a PNG file into the folder, read back in grey.
GreyImage ExportedPng(DesignObjects& design, const wxString& folder)
{
    wxMkdir(folder);
    ExportFolder = folder;
    const ImageBatchResult images = ExportImages([&](wxGraphicsContext* gc, long long record) {
        DrawLabelCellForOutput(gc, design, nullptr, 0, 0, static_cast<int>(record));
        return true;
    });
    EXPECT_EQ(images.written, 1);
    wxArrayString files;
    wxImage label;
    if (wxDir::GetAllFiles(folder, &files, wxT("_*.png"), wxDIR_FILES) != 1 ||
        !label.LoadFile(files[0], wxBITMAP_TYPE_PNG))
        return GreyImage();
    return GreyFromImage(label);
}

// The sheet exported as PDF into the folder, its page as cairo draws it at the resolution (poppler's own
// rasteriser shifts an image's rows by a pixel here and there).
GreyImage ExportedPdfPage(DesignObjects& design, const wxString& folder, int dotsPerInch)
{
    wxMkdir(folder);
    const wxString base = PdfBasePath(folder + wxT("/labels.pdf"));
    const PdfExportResult pdf =
        WritePdfParts(base, [&](PdfDocument& document, double x, double y, long long record) {
            DrawLabelCellToPdf(&document, design, nullptr, x, y, static_cast<int>(record), 72.0);
        });
    EXPECT_TRUE(pdf.Completed());
    return RenderPdfPage(PdfPartPath(base, 1).utf8_string(), dotsPerInch, 1, PdfRasteriser::Pdftocairo);
}

} // namespace

TEST_F(PictureOutputTest, CanvasPngAndPdfShowThePictureUnchanged)
{
    OneLabelSheets(3);
    ViewStateGuard::Set(false, 96.0 / 25.4);
    const wxString path = m_folder + wxT("/picture.png");
    ASSERT_TRUE(WriteGradientPicture(path));
    DesignObjects design;
    auto placed = std::make_unique<CPicture>(LabelPoint(6, 5), 31, 19);
    CPicture* picture = placed.get();
    picture->m_angle = 15;
    picture->SetImagePath(path);
    ASSERT_TRUE(picture->m_bitmap.IsOk());
    design.push_back(std::move(placed));

    // The reference: before each drawing, the picture takes a copy of its file under a new name, which
    // nothing was kept of, so the drawing itself decodes the file and makes its image in its own mode and
    // size: each copy is decoded once, the PDF's too.
    int copies = 0;
    const long long decodesBefore = KeptPictures::Shared().Decodes();
    const auto freshCopy = [&]() {
        EXPECT_EQ(KeptPictures::Shared().Decodes(), decodesBefore + copies);
        const wxString copy = m_folder + wxString::Format(wxT("/copy%d.png"), ++copies);
        ASSERT_TRUE(wxCopyFile(path, copy));
        picture->m_imagePath = copy;
    };
    const std::vector<std::uint64_t> decoded =
        OutputDigests(design, *picture, m_folder + wxT("/decoded"), freshCopy);
    ASSERT_EQ(decoded.size(), 6u);
    EXPECT_EQ(copies, 4);
    EXPECT_EQ(KeptPictures::Shared().Decodes(), decodesBefore + copies);

    // The picture's own file, kept after its first decode: the first round makes each image from the
    // kept file, the second takes every image from what was kept.
    picture->SetImagePath(path);
    const auto nothing = []() {};
    EXPECT_EQ(OutputDigests(design, *picture, m_folder + wxT("/first"), nothing), decoded);
    EXPECT_EQ(OutputDigests(design, *picture, m_folder + wxT("/again"), nothing), decoded);
}

// A checkerboard of 2-pixel squares, 240 pixels placed 0.8 inch wide: 300 pixels an inch, as the PNG
// export draws. With the canvas at 40 pixels an inch (32 screen pixels, where the squares melt into grey)
// the PNG and the PDF keep the squares' contrast, and both are the same as with the canvas at 300.
TEST_F(PictureOutputTest, PngAndPdfKeepAFineCheckerboardWhateverTheCanvasScale)
{
    bUseMetric = false;
    dSheetWidth = dSheetHeight = 1.5;
    dLabelWidth = dLabelHeight = 1.0;
    nLayoutColumn = nLayoutRow = 1;
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 0.25;
    nTotalRecords = 1;
    const wxString path = m_folder + wxT("/board.png");
    ASSERT_TRUE(WriteCheckerboard(path, 240, 2));
    DesignObjects design;
    auto placed = std::make_unique<CPicture>(LabelPoint(0.1, 0.1), 0.8, 0.8);
    CPicture* picture = placed.get();
    picture->SetImagePath(path);
    design.push_back(std::move(placed));
    wxImage original;
    ASSERT_TRUE(original.LoadFile(path, wxBITMAP_TYPE_PNG));
    const double contrast = GreyDeviation(GreyFromImage(original), 0, 0, 240, 240);

    std::vector<GreyImage> pngs, pages;
    for (const double canvasPixelsPerInch : {40.0, 300.0}) {
        SCOPED_TRACE(canvasPixelsPerInch);
        ViewStateGuard::Set(true, canvasPixelsPerInch);
        picture->m_state = STATE_SELECTED;
        picture->LoadBitmap(PictureModeOfState(picture->m_state));
        const int screenSide = static_cast<int>(canvasPixelsPerInch * 0.8);
        EXPECT_EQ(picture->m_bitmap.GetSize(), wxSize(screenSide, screenSide));
        const wxString folder = m_folder + wxString::Format(wxT("/at%d"), screenSide);
        pngs.push_back(ExportedPng(design, folder));
        ASSERT_EQ(pngs.back().width, 300);
        // Inside the picture, which covers pixels 30 to 270 of the label.
        EXPECT_GT(GreyDeviation(pngs.back(), 32, 32, 236, 236), 0.9 * contrast);
        pages.push_back(ExportedPdfPage(design, folder, 300));
        ASSERT_EQ(pages.back().width, 450);
        // The label's corner at 0.25 inch, the picture's 0.1 inch further: pixels 105 to 345.
        EXPECT_GT(GreyDeviation(pages.back(), 107, 107, 236, 236), 0.9 * contrast);
    }
    EXPECT_EQ(pngs[0].pixels, pngs[1].pixels);
    EXPECT_EQ(pages[0].pixels, pages[1].pixels);
}
