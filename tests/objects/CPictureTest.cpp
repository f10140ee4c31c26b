// Pictures: placement and outline, path resolution, loading at the screen scale, decoding only a changed
// file, refusal from the header, output and PDF drawing.

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "objects/CPicture.h"
#include "objects/SharedConstants.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureHeader.h"
#include "platform/PdfDocument.h"
#include "render/RenderTestSupport.h"
#include "support/ChildRun.h"
#include "support/ImageFolders.h"
#include "support/LargePng.h"
#include "support/LargeTiff.h"
#include "support/PdfRender.h"
#include "support/PictureMaking.h"

namespace
{
// The processor time a 48-megapixel photo may take to load: over ten times the tenth of a second it
// takes on a quiet machine, reduced as it is decoded.
constexpr long PhotoMilliseconds = 1000;

// Sets the file's modification time to the second and nanosecond given.
bool SetModified(const wxString& path, time_t seconds, long nanoseconds)
{
    const timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
    return utimensat(AT_FDCWD, path.fn_str(), times, 0) == 0;
}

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
    // The red value in the middle of the picture as shown.
    static int ShownRed(const CPicture& picture) { return picture.m_bitmap.ConvertToImage().GetRed(24, 24); }

    ImageFolders m_folders;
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

// Printing at 600 pixels per unit draws the 0.5-unit picture from its file at 300 output pixels, over its
// rectangle: a checkerboard of single pixels keeps every square, which the 48 screen pixels could not
// hold. The screen keeps its own 48 pixels.
TEST_F(CPictureTest, OutputDrawsThePictureAtTheOutputResolution)
{
    wxImage board(300, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x) {
            const unsigned char v = (x + y) % 2 ? 255 : 0;
            board.SetRGB(x, y, v, v, v);
        }
    const wxString path = m_temp + wxT("/board.png");
    ASSERT_TRUE(board.SaveFile(path, wxBITMAP_TYPE_PNG));
    CPicture picture(LabelPoint(0.1, 0.1));
    picture.SetImagePath(path);
    TestCanvas canvas(420, 420);
    picture.Draw(canvas.Context(), 0, 0);
    const GreyImage image = canvas.Finish();
    EXPECT_EQ(picture.m_bitmap.GetSize(), wxSize(48, 48));
    int squaresKept = 0;
    for (int y = 60; y < 360; ++y)
        for (int x = 60; x < 360; ++x)
            squaresKept += image.At(x, y) == ((x + y) % 2 ? 255 : 0);
    EXPECT_EQ(squaresKept, 300 * 300);
    EXPECT_FALSE(HasDarkPixel(image, 0, 0, 420, 60));
    EXPECT_FALSE(HasDarkPixel(image, 360, 0, 420, 420));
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

// The PDF shows the picture turned about its centre; it is drawn on a worker thread, straight from
// memory: no temporary file is made.
TEST_F(CPictureTest, PdfShowsThePictureWithoutATemporaryFile)
{
    CPicture picture(LabelPoint(0.5, 0.75), 1.0, 0.5);
    picture.SetImagePath(SolidPng(wxT("black.png"), 0, 0, 0));
    picture.m_angle = 90;
    PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
    pdf.AddPage();
    std::thread worker([&] { picture.DrawToPdf(&pdf, 0, 0, picture.m_angle); });
    worker.join();
    EXPECT_EQ(TemporaryPictures(), 0u);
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

// A picture drawn again, in any mode, for output or as an undo copy, is not decoded again. Rewritten in
// place (the same inode and size, the same second) it shows the new contents at the next draw; once the
// file is deleted, the last picture stays.
TEST_F(CPictureTest, DecodedOnceUntilTheFileChangesOnDisk)
{
    const wxString path = m_temp + wxT("/logo.bmp");
    wxImage image(20, 20);
    image.SetRGB(wxRect(0, 0, 20, 20), 200, 100, 0);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_BMP));
    const time_t second = 1700000000;
    ASSERT_TRUE(SetModified(path, second, 100));
    const KeptPictures& kept = KeptPictures::Shared();
    const long long before = kept.Decodes();
    CPicture picture(LabelPoint(0.1, 0.1));
    picture.SetImagePath(path);
    ASSERT_EQ(kept.Decodes(), before + 1);
    const wxBitmap shown = picture.m_bitmap;
    picture.LoadBitmap(0);
    EXPECT_TRUE(picture.m_bitmap.IsSameAs(shown)); // nothing made again
    for (const int mode : {2, 1, 0, 2})
        picture.LoadBitmap(mode);
    TestCanvas canvas(420, 420);
    picture.Draw(canvas.Context(), 0, 0);
    picture.Draw(canvas.Context(), 0, 0);
    CPicture copy(picture);
    copy.LoadBitmap(1);
    EXPECT_EQ(kept.Decodes(), before + 1);
    EXPECT_EQ(ShownRed(picture), 255); // the selected look stays on the screen through the output
    picture.LoadBitmap(0);
    EXPECT_EQ(ShownRed(picture), 200);

    struct stat first;
    ASSERT_EQ(stat(path.fn_str(), &first), 0);
    image.SetRGB(wxRect(0, 0, 20, 20), 0, 0, 255);
    wxMemoryOutputStream bytes;
    ASSERT_TRUE(image.SaveFile(bytes, wxBITMAP_TYPE_BMP));
    {
        wxFFile file(path, wxT("r+b")); // in place: the same inode
        ASSERT_TRUE(file.IsOpened());
        ASSERT_EQ(file.Write(bytes.GetOutputStreamBuffer()->GetBufferStart(), bytes.GetLength()),
                  bytes.GetLength());
    }
    ASSERT_TRUE(SetModified(path, second, 200));
    struct stat rewritten;
    ASSERT_EQ(stat(path.fn_str(), &rewritten), 0);
    ASSERT_EQ(rewritten.st_ino, first.st_ino);
    ASSERT_EQ(rewritten.st_size, first.st_size);
    ASSERT_EQ(rewritten.st_mtim.tv_sec, first.st_mtim.tv_sec);
    picture.LoadBitmap(0);
    EXPECT_EQ(ShownRed(picture), 0);
    EXPECT_EQ(picture.m_bitmap.ConvertToImage().GetBlue(24, 24), 255);
    EXPECT_EQ(kept.Decodes(), before + 2);

    ASSERT_TRUE(wxRemoveFile(path));
    picture.LoadBitmap(2);
    ASSERT_TRUE(picture.m_bitmap.IsOk());
    EXPECT_EQ(picture.m_bitmap.ConvertToImage().GetBlue(24, 24), 255);
}

// A 48-megapixel photo loads, decoded once, within PhotoMilliseconds of processor time. Refused from the
// header, each within a few milliseconds of processor time, nothing decoded, the picture keeping what it
// showed and the status line saying why: 400 megapixels in a PNG, a TIFF named .png (not a format pictures
// have, under 1 MB on disk), an animated cursor, and a picture more than the available memory can decode;
// and a JPEG cut short, which only its decoding finds. The work is timed in child processes.
TEST_F(CPictureTest, LargePhotosLoadAndHeadersBeyondTheBoundsAreRefused)
{
    const wxString photo = m_temp + wxT("/photo.jpg");
    {
        wxImage camera(8000, 6000);
        camera.SetRGB(wxRect(0, 0, 8000, 6000), 200, 100, 0);
        ASSERT_TRUE(camera.SaveFile(photo, wxBITMAP_TYPE_JPEG));
    }
    const ChildRun photoLoad = RunInChild([&photo] {
        const long long decodes = KeptPictures::Shared().Decodes();
        CPicture loaded(LabelPoint(0, 0));
        loaded.SetImagePath(photo);
        return std::to_string(KeptPictures::Shared().Decodes() - decodes) + " " +
               std::to_string(loaded.m_bitmap.IsOk() ? ShownRed(loaded) : -1);
    });
    std::printf("48-megapixel photo loaded in %ld ms of processor time\n", photoLoad.milliseconds);
    ASSERT_TRUE(photoLoad.finished) << photoLoad.report;
    int photoDecodes = 0, red = 0;
    ASSERT_EQ(std::sscanf(photoLoad.report.c_str(), "%d %d", &photoDecodes, &red), 2) << photoLoad.report;
    EXPECT_EQ(photoDecodes, 1);
    EXPECT_NEAR(red, 200, 2);
    EXPECT_LT(photoLoad.milliseconds, PhotoMilliseconds);
    CPicture picture(LabelPoint(0, 0));
    picture.SetImagePath(photo);
    ASSERT_TRUE(picture.m_bitmap.IsOk());
    EXPECT_NEAR(ShownRed(picture), 200, 2);

    const wxString scan = m_temp + wxT("/scan.png");
    ASSERT_TRUE(WriteWhitePng(scan, 20000));
    const wxString tiff = m_temp + wxT("/tiff.png");
    ASSERT_TRUE(WriteWhiteTiff(tiff, 20000));
    EXPECT_LT(wxFileName::GetSize(tiff), 1000000);
    const wxString cursor = m_temp + wxT("/cursor.png");
    {
        unsigned char riff[56] = {'R', 'I', 'F', 'F', 48,  0,   0,   0, 'A',
                                  'C', 'O', 'N', 'a', 'n', 'i', 'h', 36};
        wxFFile file(cursor, wxT("wb"));
        ASSERT_EQ(file.Write(riff, sizeof riff), sizeof riff);
    }
    const wxString wide = m_temp + wxT("/wide.png");
    ASSERT_TRUE(WriteWhitePng(wide, 10000));
    const struct {
        wxString path;
        std::uint64_t availableBytes; // 0: what the system reports
        const wxChar* reason;
    } refused[] = {
        {scan, 0, wxT("20000 x 20000 pixels, more than 250 million")},
        {tiff, 0, wxT("is not a PNG, JPEG or BMP picture")},
        {cursor, 0, wxT("is not a PNG, JPEG or BMP picture")},
        {wide, 100u << 20, wxT("10000 x 10000 pixels need about 291 MB to decode, and 100 MB are free")}};
    wxString status;
    InstallStatusLine([&status](const wxString& text) { status = text; });
    const long long decodes = KeptPictures::Shared().Decodes();
    for (const auto& file : refused) {
        const ChildRun check = RunInChild([&file] {
            wxString reason;
            return IsPictureTooLarge(file.path, &reason, file.availableBytes) ? reason.utf8_string()
                                                                              : std::string("not refused");
        });
        std::printf("%s refused in %ld ms of processor time\n", file.path.utf8_string().c_str(),
                    check.milliseconds);
        ASSERT_TRUE(check.finished) << check.report;
        EXPECT_LT(check.milliseconds, 250) << file.path;
        const wxString reason = wxString::FromUTF8(check.report);
        EXPECT_NE(reason.Find(file.reason), wxNOT_FOUND) << reason;
        EXPECT_NE(reason.Find(file.path), wxNOT_FOUND) << reason;
        if (file.availableBytes == 0) {
            picture.SetImagePath(file.path);
            picture.LoadBitmap(1);
            EXPECT_NEAR(ShownRed(picture), 200, 2);
            EXPECT_EQ(status, reason);
        }
    }
    EXPECT_EQ(KeptPictures::Shared().Decodes(), decodes);
    // A JPEG whose header reads whole but whose data ends early is refused by its decoding, as cut short.
    PictureBytes cut = MakeJpeg(JpegSpec());
    cut.resize(JpegMarkerAt(cut, 0xDA, false) + 40);
    const wxString cutShort = WritePictureFile(m_temp, wxT("cut.jpg"), cut);
    picture.SetImagePath(cutShort);
    picture.LoadBitmap(1);
    EXPECT_NEAR(ShownRed(picture), 200, 2);
    EXPECT_NE(status.Find(wxT("its data ends before the picture does, so the file is cut short")),
              wxNOT_FOUND)
        << status;
    EXPECT_NE(status.Find(cutShort), wxNOT_FOUND) << status;
    InstallStatusLine(nullptr);
}
