// The check a chosen picture file passes before the picture takes it.

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include "objects/PictureHeader.h"
#include "panels/logic/PictureFiles.h"
#include "support/LargePng.h"
#include "support/PdfRender.h"

// A picture of 20,000 x 20,000 pixels is refused from its header, with its size and what to do, before
// anything decodes it.
TEST(PictureFilesTest, PicturesAboveThePixelBoundAreRefusedWithTheReason)
{
    wxInitAllImageHandlers(); // as the program does at start: a file's format is the handlers' finding
    const wxString huge = wxString::FromUTF8(TemporaryPath("_huge.png"));
    ASSERT_TRUE(WriteWhitePng(huge, 20000));
    wxString reason;
    EXPECT_FALSE(CanLoadImageFile(huge, reason));
    EXPECT_EQ(reason,
              wxT("The picture '") + huge +
                  wxT("' is too large: 20000 x 20000 pixels, more than 250 million in all. Scale it down "
                      "in an image editor and choose it again."));
    wxRemoveFile(huge);
    EXPECT_FALSE(CanLoadImageFile(huge, reason));
    EXPECT_EQ(reason, wxT("The picture file '") + huge + wxT("' does not exist."));
}

// A GIF named .png is refused as a picture refuses it, before any decoder sees it.
TEST(PictureFilesTest, OtherFormatsAreRefusedWithThePicturesReason)
{
    wxInitAllImageHandlers();
    const wxString gif = wxString::FromUTF8(TemporaryPath("_animation.png"));
    const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0,    0, 0, 0x2C, 0,
                                   0,   0,   0,   1,   0,   1,   0, 0, 2, 2, 0x4C, 1, 0, 0x3B};
    {
        wxFFile file(gif, wxT("wb"));
        ASSERT_EQ(file.Write(bytes, sizeof bytes), sizeof bytes);
    }
    wxString reason, pictureReason;
    EXPECT_FALSE(CanLoadImageFile(gif, reason));
    EXPECT_TRUE(IsPictureTooLarge(gif, &pictureReason));
    EXPECT_EQ(reason, pictureReason);
    EXPECT_EQ(reason,
              wxT("The file '") + gif +
                  wxT("' is not a PNG, JPEG or BMP picture, and pictures can only be one of these. Save "
                      "it as PNG or JPEG in an image editor and choose it again."));
    wxRemoveFile(gif);
}
