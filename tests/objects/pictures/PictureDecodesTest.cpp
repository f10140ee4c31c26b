// What a picture costs once it is in use: its file is decoded once for every look, size and output while
// the file is unchanged, even when the kept pictures cannot hold it; the screen's looks are brightened at
// the screen's size; a refused file is checked once for each version of it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/CPicture.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "platform/PdfDocument.h"
#include "render/RenderTestSupport.h"
#include "support/LargePng.h"
#include "support/ViewStateGuard.h"

namespace
{
class PictureDecodesTest : public testing::Test
{
  protected:
    PictureDecodesTest()
    {
        m_folder = wxFileName::CreateTempFileName(wxT("picturedecodes"));
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
        ViewStateGuard::Set(false, 96.0);
        dPrintPixelsPerUnit = 600.0;
    }
    ~PictureDecodesTest() override
    {
        KeptPictures::Shared().SetBound(KeptPictureBytes);
        InstallStatusLine(nullptr);
        dPrintPixelsPerUnit = 600.0;
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    // A PNG of width x height pixels of colour gradients.
    wxString Photo(const wxString& name, int width, int height)
    {
        wxImage photo(width, height);
        unsigned char* rgb = photo.GetData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, rgb += 3) {
                rgb[0] = static_cast<unsigned char>(x);
                rgb[1] = static_cast<unsigned char>(y);
                rgb[2] = 100;
            }
        const wxString path = m_folder + wxT("/") + name;
        EXPECT_TRUE(photo.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    // Draws the picture for print and into a PDF, as the outputs do.
    static void DrawOutputs(CPicture& picture)
    {
        TestCanvas canvas(400, 400);
        picture.Draw(canvas.Context(), 0, 0);
        PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
        pdf.AddPage();
        picture.DrawToPdf(&pdf, 0, 0, 0);
    }

    ViewStateGuard m_view;
    wxString m_folder;
};
} // namespace

// The kept pictures bounded below the size of one decoded picture still count it and find it while the
// picture in use holds it, so its looks, a zoom, the outputs and an undo copy decode nothing again.
TEST_F(PictureDecodesTest, PictureLargerThanTheBoundChangesLookWithOneDecode)
{
    KeptPictures& kept = KeptPictures::Shared();
    kept.SetBound(100000); // the decoded picture has 360,000 bytes
    const wxString path = Photo(wxT("large.png"), 400, 300);
    const long long decodes = kept.Decodes();
    CPicture picture(LabelPoint(0.1, 0.1));
    picture.SetImagePath(path);
    ASSERT_TRUE(picture.m_bitmap.IsOk());
    EXPECT_EQ(kept.Decodes(), decodes + 1);
    EXPECT_GE(kept.Bytes(), 360000u);
    picture.LoadBitmap(1);
    picture.LoadBitmap(2);
    dScreenPixelsPerUnit = 150.0;
    picture.LoadBitmap(0);
    EXPECT_EQ(picture.m_bitmap.GetSize(), wxSize(75, 75));
    DrawOutputs(picture);
    CPicture copy(picture);
    copy.LoadBitmap(1);
    EXPECT_EQ(kept.Decodes(), decodes + 1);
}

// The first hovered and selected looks of a large photo brighten the screen's pixels alone, and decode
// nothing; after a zoom, the looks at the new size likewise.
TEST_F(PictureDecodesTest, FirstLooksOfALargePhotoDoNoFullSizeWork)
{
    KeptPictures& kept = KeptPictures::Shared();
    const wxString path = Photo(wxT("photo.png"), 3000, 2000);
    CPicture picture(LabelPoint(0.1, 0.1), 0.75, 0.5);
    picture.SetImagePath(path);
    ASSERT_EQ(picture.m_bitmap.GetSize(), wxSize(72, 48));
    const long long decodes = kept.Decodes();
    const long long brightened = kept.BrightenedPixels();
    picture.LoadBitmap(1);
    picture.LoadBitmap(2);
    EXPECT_EQ(kept.BrightenedPixels(), brightened + 2 * 72 * 48);
    const wxImage selected = picture.m_bitmap.ConvertToImage();
    EXPECT_EQ(selected.GetBlue(36, 24), 200);
    dScreenPixelsPerUnit = 200.0;
    picture.LoadBitmap(1);
    EXPECT_EQ(picture.m_bitmap.GetSize(), wxSize(150, 100));
    EXPECT_EQ(kept.BrightenedPixels(), brightened + 2 * 72 * 48 + 150 * 100);
    EXPECT_EQ(kept.Decodes(), decodes);
}

// A file refused from its header is checked once: the paints, the outputs and a second picture of the
// same file take the refusal that is kept, and the status line tells it once for each picture. Once
// the file changes on disk it is checked again.
TEST_F(PictureDecodesTest, RefusedFileIsCheckedOncePerFileVersion)
{
    const wxString path = m_folder + wxT("/huge.png");
    ASSERT_TRUE(WriteWhitePng(path, 20000));
    const timespec first[2] = {{1700000000, 100}, {1700000000, 100}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.fn_str(), first, 0), 0);
    int told = 0;
    InstallStatusLine(
        [&told](const wxString& text) { told += text.Find(wxT("20000 x 20000 pixels")) != wxNOT_FOUND; });
    KeptPictures& kept = KeptPictures::Shared();
    const long long checks = kept.Checks();
    CPicture picture(LabelPoint(0.1, 0.1));
    picture.SetImagePath(path);
    EXPECT_FALSE(picture.m_bitmap.IsOk());
    for (int paint = 0; paint < 5; ++paint)
        for (const int mode : {0, 1, 2})
            picture.LoadBitmap(mode);
    DrawOutputs(picture);
    EXPECT_EQ(told, 1);
    CPicture second(LabelPoint(0.5, 0.5));
    second.SetImagePath(path);
    second.LoadBitmap(0);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(kept.Checks(), checks + 1);

    const timespec changed[2] = {{1700000000, 200}, {1700000000, 200}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.fn_str(), changed, 0), 0);
    picture.LoadBitmap(0);
    second.LoadBitmap(0);
    EXPECT_EQ(kept.Checks(), checks + 2);
    EXPECT_EQ(told, 4);
}
