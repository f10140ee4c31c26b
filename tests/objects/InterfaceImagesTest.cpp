// Brightening and darkening, and where interface files are read.

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/InterfaceImages.h"
#include "support/ImageFolderTest.h"

// The one colour shift of brightening and darkening: each value moves by the amount within 0 to 255,
// alpha stays and the source is left as it was. Brightening, of an image or a bitmap, is the shift upwards.
TEST(InterfaceImages, ColourShiftStaysWithinTheByteAndKeepsAlpha)
{
    const struct {
        int amount;
        unsigned char r, g, b;
    } cases[] = {
        {-250, 0, 0, 0}, {-50, 150, 50, 0}, {0, 200, 100, 30}, {50, 250, 150, 80}, {100, 255, 200, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        wxImage source = Solid(2, 2, 200, 100, 30);
        source.InitAlpha();
        source.SetAlpha(1, 1, 77);
        const auto expectShifted = [&c](const wxImage& shifted, bool withAlpha) {
            EXPECT_EQ(shifted.GetRed(1, 1), c.r);
            EXPECT_EQ(shifted.GetGreen(1, 1), c.g);
            EXPECT_EQ(shifted.GetBlue(1, 1), c.b);
            if (withAlpha) {
                EXPECT_EQ(shifted.GetAlpha(1, 1), 77);
            }
        };
        expectShifted(ShiftImageColours(source, c.amount), true);
        if (c.amount >= 0) {
            expectShifted(BrightenImage(source, c.amount), true);
            expectShifted(BrightenBitmap(wxBitmap(Solid(2, 2, 200, 100, 30)), c.amount).ConvertToImage(),
                          false);
        }
        EXPECT_EQ(source.GetRed(1, 1), 200);
    }
    EXPECT_FALSE(BrightenBitmap(wxBitmap(), 50).IsOk());
}

// An interface file is read from the working folder when it is there, otherwise from beside the program;
// a file found nowhere is named in the working folder, where the message says it is missing.
TEST_F(ImageFolderTest, InterfaceFilesComeFromTheWorkingFolderFirstThenBesideTheProgram)
{
    const wxString program = m_folder + wxT("/install/bin");
    ASSERT_TRUE(wxFileName::Mkdir(program + wxT("/image"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    for (const wxChar* name : {wxT("/image/button.png"), wxT("/image/only-installed.png")})
        ASSERT_TRUE(Solid(2, 2, 1, 2, 3).SaveFile(program + name, wxBITMAP_TYPE_PNG));
    const wxString executable = program + wxT("/quillon");
    const struct {
        const wxChar* relative;
        wxString executable;
        wxString expected;
    } cases[] = {
        {wxT("\\image\\button.png"), executable, m_folder + wxT("/image/button.png")},
        {wxT("image/button.png"), executable, m_folder + wxT("/image/button.png")},
        {wxT("\\image\\only-installed.png"), executable, program + wxT("/image/only-installed.png")},
        {wxT("\\image\\nowhere.png"), executable, m_folder + wxT("/image/nowhere.png")},
        {wxT("\\image\\only-installed.png"), wxString(), m_folder + wxT("/image/only-installed.png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInterfaceFile(c.relative, m_folder, c.executable), c.expected) << c.relative;
    EXPECT_EQ(InterfaceFilePath(wxT("\\image\\button.png")), m_folder + wxT("/image/button.png"));
}
