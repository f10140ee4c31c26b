// The interface pictures on image buttons.

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "dialogs/ButtonImages.h"
#include "support/ImageFolderTest.h"

// Buttons get the picture at 32 x 32, plain or brightened by 50; a missing file leaves no image.
TEST_F(ImageFolderTest, ButtonsGetTheScaledPicture)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("buttons"));
    // Each case gives the setter to use, the path, whether a bitmap should result, and the red
    // value at the centre; the plain 200 becomes 250 once brightened by 50.
    const struct {
        bool brightened;
        wxString path;
        bool shown;
        unsigned char red;
    } cases[] = {{false, wxT("\\image\\button.png"), true, 200},
                 {true, wxT("\\image\\button.png"), true, 250},
                 {false, wxT("\\image\\missing.png"), false, 0}};
    for (const auto& c : cases) {
        // The button starts with an empty bundle, so a missing file leaves its label bitmap not
        // ok.
        wxBitmapButton* button = new wxBitmapButton(frame, wxID_ANY, wxBitmapBundle());
        if (c.brightened)
            SetButtonImageBrightened(c.path, button);
        else
            SetButtonImage(c.path, button);
        const wxBitmap bitmap = button->GetBitmapLabel();
        ASSERT_EQ(bitmap.IsOk(), c.shown) << c.path;
        if (c.shown) {
            EXPECT_EQ(bitmap.GetSize(), wxSize(32, 32));
            // Pixel (16, 16) is the centre of the 32 x 32 bitmap.
            EXPECT_EQ(bitmap.ConvertToImage().GetRed(16, 16), c.red);
        }
    }
    frame->Destroy();
}
