// Pictures: placement and outline, path resolution, loading at the screen scale, output and PDF drawing.

#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stopwatch.h>

#include "objects/CPicture.h"
#include "objects/ImageFileDimensions.h"
#include "objects/SharedConstants.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "render/RenderTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/ImageFolders.h"
#include "support/LargePng.h"
#include "support/PdfRender.h"

namespace
{
// Runs the test in the repository, whose image folder holds the program's pictures, and in a private
// temporary folder, so the check for left-over files sees only this test's files.
class CPictureTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        dScreenPixelsPerUnit = 96.0;
        dCanvasOriginX = dCanvasOriginY = 0.0;
        dPrintPixelsPerUnit = 600.0;
    }
    void TearDown() override
    {
        dScreenPixelsPerUnit = static_cast<double>(3.78f);
        dPrintPixelsPerUnit = 600.0;
    }
    // A one-colour PNG in the private temporary folder.
    wxString SolidPng(const wxString& name, unsigned char r, unsigned char g, unsigned char b)
    {
        wxImage image(20, 20);
        image.SetRGB(wxRect(0, 0, 20, 20), r, g, b);
        const wxString path = m_temp + wxT("/") + name;
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }
    size_t TemporaryPictures() const { return m_folders.TemporaryPictures(); }

    ImageFolders m_folders{__FILE__};
    const wxString m_temp = m_folders.Temp();
};
} // namespace

// A new picture at (1, 1) covers (1, 1) to (1.5, 1.5) and shows the logo from the working directory.
TEST_F(CPictureTest, NewPictureShowsTheLogoAndCoversItsRectangle)
{
    CPicture picture(LabelPoint(1, 1));
    picture.SetImagePath(DefaultLogoPath);
    EXPECT_EQ(picture.m_imagePath, wxGetCwd() + wxT("/image/logo.png"));
    ASSERT_TRUE(picture.m_bitmap.IsOk());
    const std::vector<LabelPoint> outline = picture.GetOutline();
    const double expected[4][2] = {{96, 96}, {144, 96}, {144, 144}, {96, 144}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(outline[i].x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(outline[i].y, expected[i][1]) << i;
    }
    EXPECT_DOUBLE_EQ(picture.m_pivot.x, 1.25);
    EXPECT_DOUBLE_EQ(picture.m_pivot.y, 1.25);
    // Turned a quarter clockwise about its centre, the top-left corner goes to the top-right.
    picture.m_angle = 90;
    const LabelPoint turned = picture.GetOutline()[0];
    EXPECT_NEAR(turned.x, 144, 1e-9);
    EXPECT_NEAR(turned.y, 96, 1e-9);
}

TEST_F(CPictureTest, RelativePathsComeFromTheWorkingDirectoryAbsoluteOnesStay)
{
    const struct {
        wxString stored;
        wxString resolved;
    } cases[] = {
        {wxT("\\image\\logo.png"), wxGetCwd() + wxT("/image/logo.png")},
        {wxT("\\pictures\\a b.png"), wxGetCwd() + wxT("/pictures/a b.png")},
        {wxT("/srv/labels/logo.png"), wxT("/srv/labels/logo.png")},
    };
    for (const auto& c : cases) {
        CPicture picture(LabelPoint(0, 0));
        picture.m_imagePath = c.stored;
        picture.ResolvePath();
        EXPECT_EQ(picture.m_imagePath, c.resolved) << c.stored;
    }
}

// At 96 pixels per unit a 0.5 x 0.5 picture is held as 48 x 48 pixels, plain or brightened by mode.
TEST_F(CPictureTest, LoadsAtTheScreenScaleInEachMode)
{
    const wxString path = SolidPng(wxT("orange.png"), 200, 100, 0);
    const struct {
        int mode;
        unsigned char r, g, b;
    } cases[] = {{0, 200, 100, 0}, {1, 250, 150, 50}, {2, 255, 200, 100}};
    for (const auto& c : cases) {
        CPicture picture(LabelPoint(0, 0));
        picture.m_imagePath = path;
        picture.LoadBitmap(c.mode);
        ASSERT_TRUE(picture.m_bitmap.IsOk());
        EXPECT_EQ(picture.m_bitmap.GetSize(), wxSize(48, 48));
        const wxImage image = picture.m_bitmap.ConvertToImage();
        EXPECT_EQ(image.GetRed(24, 24), c.r) << c.mode;
        EXPECT_EQ(image.GetGreen(24, 24), c.g) << c.mode;
        EXPECT_EQ(image.GetBlue(24, 24), c.b) << c.mode;
    }
    // Smaller than one screen pixel: no usable picture.
    CPicture tiny(LabelPoint(0, 0), 0.005, 0.5);
    tiny.SetImagePath(path);
    EXPECT_FALSE(tiny.m_bitmap.IsOk());
}

// Printing at 600 pixels per unit stretches the 48 screen pixels over 300 output pixels.
TEST_F(CPictureTest, OutputStretchesThePictureOverItsRectangle)
{
    CPicture picture(LabelPoint(0.1, 0.1));
    picture.SetImagePath(SolidPng(wxT("black.png"), 0, 0, 0));
    TestCanvas canvas(420, 420);
    picture.Draw(canvas.Context(), 0, 0);
    const GreyImage image = canvas.Finish();
    EXPECT_EQ(picture.m_bitmap.GetSize(), wxSize(48, 48));
    EXPECT_TRUE(HasDarkPixel(image, 62, 62, 64, 64));
    EXPECT_TRUE(HasDarkPixel(image, 356, 356, 358, 358));
    EXPECT_FALSE(HasDarkPixel(image, 0, 0, 420, 57));
    EXPECT_FALSE(HasDarkPixel(image, 364, 0, 420, 420));
}

// A file that cannot be read keeps the picture loaded before; without any picture nothing is drawn.
TEST_F(CPictureTest, MissingFileKeepsThePreviousPictureAndDrawsNothingWithout)
{
    CPicture loaded(LabelPoint(0, 0));
    loaded.SetImagePath(DefaultLogoPath);
    ASSERT_TRUE(loaded.m_bitmap.IsOk());
    loaded.SetImagePath(wxT("\\image\\no such picture.png"));
    EXPECT_TRUE(loaded.m_bitmap.IsOk());
    EXPECT_EQ(loaded.m_bitmap.GetSize(), wxSize(48, 48));

    CPicture missing(LabelPoint(0.1, 0.1));
    missing.SetImagePath(wxT("\\image\\no such picture.png"));
    EXPECT_FALSE(missing.m_bitmap.IsOk());
    TestCanvas canvas(420, 420);
    missing.Draw(canvas.Context(), 0, 0);
    const GreyImage image = canvas.Finish();
    EXPECT_FALSE(HasDarkPixel(image, 0, 0, image.width, image.height));
    PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
    pdf.AddPage();
    missing.DrawToPdf(&pdf, 0, 0, 0);
    EXPECT_EQ(TemporaryPictures(), 0u);
}

// The PDF shows the picture turned about its centre; it is drawn on a worker thread, and the temporary
// PNG it goes through is gone afterwards.
TEST_F(CPictureTest, PdfShowsThePictureAndLeavesNoTemporaryFile)
{
    CPicture picture(LabelPoint(0.5, 0.75), 1.0, 0.5);
    picture.SetImagePath(SolidPng(wxT("black.png"), 0, 0, 0));
    picture.m_angle = 90;
    const size_t before = TemporaryPictures();
    PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
    pdf.AddPage();
    std::thread worker([&] { picture.DrawToPdf(&pdf, 0, 0, picture.m_angle); });
    worker.join();
    EXPECT_EQ(TemporaryPictures(), before);
    const std::string path = TemporaryPath("_picture.pdf");
    ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
    const GreyImage page = RenderPdfPage(path, 100);
    std::remove(path.c_str());
    ASSERT_GT(page.width, 0);
    // Upright after the turn: x 0.75 to 1.25, y 0.5 to 1.5.
    EXPECT_TRUE(HasDarkPixel(page, 98, 55, 102, 58));
    EXPECT_TRUE(HasDarkPixel(page, 98, 142, 102, 145));
    EXPECT_FALSE(HasDarkPixel(page, 55, 95, 70, 105));
    EXPECT_FALSE(HasDarkPixel(page, 130, 95, 145, 105));
}

// The size comes from the header of each picture format the program offers, without decoding it.
TEST_F(CPictureTest, PictureSizesAreReadFromTheFileHeaders)
{
    wxImage image(37, 23);
    const struct {
        const wxChar* name;
        wxBitmapType type;
    } formats[] = {{wxT("a.png"), wxBITMAP_TYPE_PNG},
                   {wxT("a.jpg"), wxBITMAP_TYPE_JPEG},
                   {wxT("a.bmp"), wxBITMAP_TYPE_BMP}};
    for (const auto& format : formats) {
        const wxString path = m_temp + wxT("/") + format.name;
        ASSERT_TRUE(image.SaveFile(path, format.type)) << format.name;
        long long width = 0, height = 0;
        ASSERT_TRUE(ReadImageFileDimensions(path, &width, &height)) << format.name;
        EXPECT_EQ(width, 37) << format.name;
        EXPECT_EQ(height, 23) << format.name;
    }
    long long width = 0, height = 0;
    EXPECT_FALSE(ReadImageFileDimensions(m_temp + wxT("/none.png"), &width, &height));
}

// A 20,000 x 20,000 picture (a few kilobytes on disk) is refused without being decoded: the picture
// keeps what it showed and the status line says why; one at the bound passes the check.
TEST_F(CPictureTest, PicturesAboveThePixelBoundAreRefusedAtOnce)
{
    const wxString huge = m_temp + wxT("/huge.png");
    ASSERT_TRUE(WriteWhitePng(huge, 20000));
    wxString status;
    InstallStatusLine([&status](const wxString& text) { status = text; });
    CPicture picture(LabelPoint(0, 0));
    picture.SetImagePath(SolidPng(wxT("orange.png"), 200, 100, 0));
    ASSERT_TRUE(picture.m_bitmap.IsOk());
    const wxStopWatch watch;
    picture.SetImagePath(huge);
    picture.LoadBitmap(1);
    const long refusedAfter = watch.Time();
    EXPECT_EQ(picture.m_bitmap.ConvertToImage().GetRed(24, 24), 200);
    EXPECT_NE(status.Find(wxT("20000 x 20000 pixels")), wxNOT_FOUND) << status;
    EXPECT_NE(status.Find(huge), wxNOT_FOUND) << status;
    wxString reason;
    EXPECT_TRUE(IsPictureTooLarge(huge, &reason));
    EXPECT_EQ(reason, status);
    std::printf("a 20000 x 20000 picture was refused twice in %ld ms\n", refusedAfter);

    const wxString atBound = m_temp + wxT("/bound.png");
    ASSERT_TRUE(WriteWhitePng(atBound, 6000));
    EXPECT_FALSE(IsPictureTooLarge(atBound, &reason));
    InstallStatusLine(nullptr);
}

// A temporary PNG that cannot be written whole (a full disk) does not leave the picture silently out of
// the PDF: the draw throws, naming the file and why, and no temporary file stays behind.
TEST_F(CPictureTest, PdfOnAFullDiskFailsWithTheReason)
{
    CPicture picture(LabelPoint(0.5, 0.5));
    const wxString path = SolidPng(wxT("black.png"), 0, 0, 0);
    picture.SetImagePath(path);
    const size_t before = TemporaryPictures();
    PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
    pdf.AddPage();
    std::string what;
    {
        FileSizeLimit full(0);
        ASSERT_TRUE(full.Active());
        try {
            picture.DrawToPdf(&pdf, 0, 0, 0);
        } catch (const std::runtime_error& failure) {
            what = failure.what();
        }
    }
    EXPECT_NE(what.find(path.utf8_string()), std::string::npos) << what;
    EXPECT_NE(what.find("File too large"), std::string::npos) << what;
    EXPECT_EQ(TemporaryPictures(), before);
}
