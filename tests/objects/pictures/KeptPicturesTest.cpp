// The store of decoded pictures: bounded in bytes, the least recently used going first.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/pictures/KeptPictures.h"
#include "platform/FileStamp.h"

namespace
{
class KeptPicturesTest : public testing::Test
{
  protected:
    KeptPicturesTest()
    {
        m_folder = wxFileName::CreateTempFileName(wxT("keptpictures"));
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
    }
    ~KeptPicturesTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // A grey PNG of side x side pixels (3 bytes each when decoded), and its stamp.
    wxString Picture(const wxString& name, int side, FileStamp* stamp)
    {
        wxImage image(side, side);
        image.SetRGB(wxRect(0, 0, side, side), 90, 90, 90);
        const wxString path = m_folder + wxT("/") + name;
        EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
        EXPECT_TRUE(ReadFileStamp(path, stamp));
        return path;
    }

    wxString m_folder;
};
} // namespace

TEST_F(KeptPicturesTest, BytesStayWithinTheBoundTheLeastRecentlyUsedGoFirst)
{
    FileStamp a, b, c, large;
    const wxString pathA = Picture(wxT("a.png"), 100, &a);
    const wxString pathB = Picture(wxT("b.png"), 100, &b);
    const wxString pathC = Picture(wxT("c.png"), 100, &c);
    KeptPictures kept(70000); // two pictures of 30,000 bytes
    ASSERT_TRUE(kept.Decoded(pathA, a, nullptr));
    ASSERT_TRUE(kept.Decoded(pathB, b, nullptr));
    ASSERT_TRUE(kept.Decoded(pathA, a, nullptr)); // a is used again, so b goes for c
    ASSERT_TRUE(kept.Decoded(pathC, c, nullptr));
    EXPECT_EQ(kept.Decodes(), 3);
    EXPECT_LE(kept.Bytes(), 70000u);
    kept.Decoded(pathA, a, nullptr);
    kept.Decoded(pathC, c, nullptr);
    EXPECT_EQ(kept.Decodes(), 3);
    kept.Decoded(pathB, b, nullptr);
    EXPECT_EQ(kept.Decodes(), 4);

    // A picture larger than the bound is still kept, alone.
    const wxString pathLarge = Picture(wxT("large.png"), 200, &large);
    const SharedImage decoded = kept.Decoded(pathLarge, large, nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(kept.Decodes(), 5);
    EXPECT_TRUE(kept.Decoded(pathLarge, large, nullptr) == decoded);
    EXPECT_EQ(kept.Decodes(), 5);
}

// An image is made once a size and a look: scaled from the decoded picture (itself at its own size), and
// the screen's looks brightened from the scaled image, never from the decoded one.
TEST_F(KeptPicturesTest, ScaledImagesAndLooksAreMadeOncePerSize)
{
    FileStamp stamp;
    const wxString path = Picture(wxT("a.png"), 100, &stamp);
    KeptPictures kept;
    const SharedImage decoded = kept.Decoded(path, stamp, nullptr);
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(kept.Scaled(decoded, path, stamp, 100, 100) == decoded);
    const SharedImage scaled = kept.Scaled(decoded, path, stamp, 40, 30);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->GetSize(), wxSize(40, 30));
    EXPECT_TRUE(kept.Scaled(decoded, path, stamp, 40, 30) == scaled);
    EXPECT_TRUE(kept.Look(scaled, path, stamp, 0) == scaled);
    const SharedImage selected = kept.Look(scaled, path, stamp, 2);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->GetRed(20, 15), 190);
    EXPECT_TRUE(kept.Look(scaled, path, stamp, 2) == selected);
    EXPECT_EQ(kept.BrightenedPixels(), 40 * 30);
    EXPECT_EQ(kept.Decodes(), 1);
}

// A file version is decoded once per size while it is held: smaller sizes are reduced from what was
// decoded, a larger one is decoded again, and a picture at its own size serves every larger request; one
// at its own width alone serves wider requests, not higher ones.
// Images in use count in the bytes beyond the bound and are found again; once let go, nothing stays.
TEST_F(KeptPicturesTest, SmallerSizesComeFromWhatIsHeldLargerOnesFromTheFile)
{
    FileStamp stamp;
    const wxString path = Picture(wxT("a.png"), 400, &stamp);
    KeptPictures kept(1); // nothing that is not in use stays
    SharedImage large = kept.Decoded(path, stamp, nullptr, wxSize(200, 100));
    ASSERT_TRUE(large);
    EXPECT_EQ(large->GetSize(), wxSize(200, 100));
    EXPECT_GE(kept.Bytes(), 200u * 100 * 3);
    SharedImage small = kept.Decoded(path, stamp, nullptr, wxSize(50, 40));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->GetSize(), wxSize(80, 40));
    EXPECT_TRUE(kept.Decoded(path, stamp, nullptr, wxSize(200, 100)) == large);
    EXPECT_EQ(kept.Decodes(), 1);
    SharedImage larger = kept.Decoded(path, stamp, nullptr, wxSize(300, 300));
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->GetSize(), wxSize(300, 300));
    EXPECT_EQ(kept.Decodes(), 2);
    // Wider than the file, lower than it: reduced in height alone, which serves no higher picture
    SharedImage wide = kept.Decoded(path, stamp, nullptr, wxSize(800, 100));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->GetSize(), wxSize(400, 100));
    EXPECT_TRUE(kept.Decoded(path, stamp, nullptr, wxSize(600, 100)) == wide);
    EXPECT_EQ(kept.Decodes(), 3);
    SharedImage whole = kept.Decoded(path, stamp, nullptr, wxSize(800, 500));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->GetSize(), wxSize(400, 400));
    EXPECT_TRUE(kept.Decoded(path, stamp, nullptr, wxSize(500, 500)) == whole);
    EXPECT_EQ(kept.Decodes(), 4);

    for (SharedImage* image : {&large, &small, &larger, &wide, &whole})
        kept.LetGo(std::move(*image));
    EXPECT_EQ(kept.Bytes(), 0u);
}
