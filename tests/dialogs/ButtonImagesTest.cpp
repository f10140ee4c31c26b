// The interface pictures on image buttons.

#include <gtest/gtest.h>
#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "dialogs/ButtonImages.h"
#include "support/ImageFolders.h"

namespace
{
wxImage Solid(int width, int height, unsigned char r, unsigned char g, unsigned char b)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

// A private working and temporary folder with image/button.png, removed afterwards.
class ImageFolderTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        m_folders = std::make_unique<ImageFolders>(__FILE__);
        m_folder = m_folders->Temp();
        wxMkdir(m_folder + wxT("/image"));
        ASSERT_TRUE(
            Solid(64, 64, 200, 100, 0).SaveFile(m_folder + wxT("/image/button.png"), wxBITMAP_TYPE_PNG));
        wxSetWorkingDirectory(m_folder);
    }
    void TearDown() override { m_folders.reset(); }

    std::unique_ptr<ImageFolders> m_folders;
    wxString m_folder;
};
} // namespace

// Buttons get the picture at 32 x 32, plain or brightened by 50; a missing file leaves no image.
TEST_F(ImageFolderTest, ButtonsGetTheScaledPicture)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxT("buttons"));
    const struct {
        bool brightened;
        wxString path;
        bool shown;
        unsigned char red;
    } cases[] = {{false, wxT("\\image\\button.png"), true, 200},
                 {true, wxT("\\image\\button.png"), true, 250},
                 {false, wxT("\\image\\missing.png"), false, 0}};
    for (const auto& c : cases) {
        wxBitmapButton* button = new wxBitmapButton(frame, wxID_ANY, wxBitmapBundle());
        if (c.brightened)
            SetButtonImageBrightened(c.path, button);
        else
            SetButtonImage(c.path, button);
        const wxBitmap bitmap = button->GetBitmapLabel();
        ASSERT_EQ(bitmap.IsOk(), c.shown) << c.path;
        if (c.shown) {
            EXPECT_EQ(bitmap.GetSize(), wxSize(32, 32));
            EXPECT_EQ(bitmap.ConvertToImage().GetRed(16, 16), c.red);
        }
    }
    frame->Destroy();
}
