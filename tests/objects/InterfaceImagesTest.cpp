// Brightening and darkening, and where interface files are read.

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/image.h>

#include "objects/InterfaceImages.h"
#include "support/ImageFolderTest.h"

// Every colour value rises by the amount and stops at 255; alpha stays.
TEST(InterfaceImages, BrightenRaisesEachColourUpTo255)
{
    const struct {
        int amount;
        unsigned char r, g, b;
    } cases[] = {{0, 200, 100, 0}, {50, 250, 150, 50}, {100, 255, 200, 100}};
    for (const auto& c : cases) {
        wxImage source = Solid(4, 4, 200, 100, 0);
        source.InitAlpha();
        source.SetAlpha(1, 1, 77);
        const wxImage image = BrightenImage(source, c.amount);
        EXPECT_EQ(image.GetRed(0, 0), c.r) << c.amount;
        EXPECT_EQ(image.GetGreen(0, 0), c.g) << c.amount;
        EXPECT_EQ(image.GetBlue(0, 0), c.b) << c.amount;
        EXPECT_EQ(image.GetAlpha(1, 1), 77) << c.amount;
        const wxImage fromBitmap =
            BrightenBitmap(wxBitmap(Solid(4, 4, 200, 100, 0)), c.amount).ConvertToImage();
        EXPECT_EQ(fromBitmap.GetRed(2, 2), c.r) << c.amount;
        EXPECT_EQ(fromBitmap.GetGreen(2, 2), c.g) << c.amount;
        EXPECT_EQ(fromBitmap.GetBlue(2, 2), c.b) << c.amount;
    }
    EXPECT_FALSE(BrightenBitmap(wxBitmap(), 50).IsOk());
}

// The one colour shift of brightening and darkening: each value moves by the amount within 0 to 255,
// alpha stays.
TEST(InterfaceImages, ColourShiftStaysWithinTheByteAndKeepsAlpha)
{
    const struct {
        int amount;
        unsigned char r, g, b;
    } cases[] = {{-50, 150, 50, 0}, {-250, 0, 0, 0}, {60, 255, 160, 90}};
    for (const auto& c : cases) {
        wxImage source = Solid(2, 2, 200, 100, 30);
        source.InitAlpha();
        source.SetAlpha(1, 1, 77);
        const wxImage shifted = ShiftImageColours(source, c.amount);
        EXPECT_EQ(shifted.GetRed(1, 1), c.r) << c.amount;
        EXPECT_EQ(shifted.GetGreen(1, 1), c.g) << c.amount;
        EXPECT_EQ(shifted.GetBlue(1, 1), c.b) << c.amount;
        EXPECT_EQ(shifted.GetAlpha(1, 1), 77) << c.amount;
        EXPECT_EQ(source.GetRed(1, 1), 200); // the source is left as it was
    }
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
