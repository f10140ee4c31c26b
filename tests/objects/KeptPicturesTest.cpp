// The store of decoded pictures: bounded in bytes, the least recently used going first.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/KeptPictures.h"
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
    const SharedImage shown = kept.Shown(pathLarge, large, 0, 200, 200, nullptr);
    ASSERT_TRUE(shown);
    EXPECT_EQ(kept.Decodes(), 5);
    EXPECT_TRUE(kept.Shown(pathLarge, large, 0, 200, 200, nullptr) == shown);
    EXPECT_EQ(kept.Decodes(), 5);
}
