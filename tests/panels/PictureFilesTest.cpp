// The check a chosen picture file passes before the picture takes it.

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/image.h>

#include "objects/ImageFileDimensions.h"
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
