// The pictures cameras, phones and editors write at their finest settings load wherever they are placed
// on a label: their decode's budget is priced as their work costs, not as the work of the worst file of
// their size.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/pictures/KeptPictures.h"
#include "platform/FileStamp.h"
#include "support/PictureMaking.h"

namespace
{
class CameraPhotosTest : public testing::Test
{
  protected:
    CameraPhotosTest()
    {
        m_folder = wxFileName::CreateTempFileName(wxT("cameraphotos"));
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
    }
    ~CameraPhotosTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    wxString m_folder;
};

// A camera photo's content at the size, quality, sampling (2: 4:2:0, 1: 4:4:4) and coding given.
PictureBytes CameraPhoto(int width, int height, int quality, int lumaSampling, bool progressive)
{
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.quality = quality;
    spec.lumaSampling = lumaSampling;
    spec.progressive = progressive;
    spec.photo = true;
    return MakeJpeg(spec);
}
} // namespace

// A 50-megapixel photo at quality 99 (35 MB), a 24-megapixel one at quality 100 sampled 4:4:4 (40 MB)
// and a progressive 50-megapixel one sampled 4:4:4, as an editor saves it, each chosen for a picture of 2
// x 1.5 inches and one filling a 4 x 3 inch label: each loads through the kept pictures as the picture
// panel takes it, kept at 600 pixels an inch of its placed size.
TEST_F(CameraPhotosTest, FinestCameraPhotosLoadWherePlaced)
{
    const struct {
        const wxChar* name;
        PictureBytes bytes;
        std::size_t leastBytes; // as large as cameras write them
    } photos[] = {
        {wxT("50mp-quality-99.jpg"), CameraPhoto(8660, 5773, 99, 2, false), 34000000},
        {wxT("24mp-quality-100.jpg"), CameraPhoto(6000, 4000, 100, 1, false), 38000000},
        {wxT("50mp-progressive-444.jpg"), CameraPhoto(8660, 5773, 92, 1, true), 15000000},
    };
    KeptPictures kept;
    for (const auto& photo : photos) {
        EXPECT_GE(photo.bytes.size(), photo.leastBytes) << photo.name;
        const wxString path = WritePictureFile(m_folder, photo.name, photo.bytes);
        FileStamp stamp;
        ASSERT_TRUE(ReadFileStamp(path, &stamp));
        for (const wxSize& placed : {wxSize(1200, 900), wxSize(2400, 1800)}) {
            wxString reason;
            const SharedImage image = kept.Decoded(path, stamp, &reason, placed);
            ASSERT_TRUE(image) << wxString(photo.name) << " at " << placed.x << ": " << reason;
            EXPECT_GE(image->GetWidth(), placed.x) << photo.name;
            EXPECT_GE(image->GetHeight(), placed.y) << photo.name;
            EXPECT_LT(image->GetWidth(), 2 * placed.x) << photo.name;
        }
        kept.SetBound(0); // each photo decoded afresh for each placement, and let go
    }
}
