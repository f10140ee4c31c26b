/*
 * Tests the image-export helpers: the eight-character random name suffix drawn from a seeded
 * MT19937, the path built for a record in the export folder or the working directory, the bitmap
 * size at 300 pixels per inch with its bounds, and the messages, captions and icons returned for
 * batch and single-label results. The tests that change layout settings hold a LayoutSettingsGuard
 * while they run.
 */
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/regex.h>

#include "app/logic/ImageExport.h"
#include "objects/LayoutSettings.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{

// The characters follow MT19937's outputs modulo 62, skipping outputs of 62 * 69273666 and above.
TEST(ImageExportNames, EightCharactersFromTheTwisterWithoutBias)
{
    // 5489 is the engine's default seed; 0 and the largest 32-bit value cover both ends of the
    // seed range.
    for (uint32_t seed : {0u, 1u, 5489u, 0xFFFFFFFFu}) {
        std::mt19937 engine(seed);
        wxString expected;
        const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        while (expected.length() < 8) {
            const uint32_t v = engine();
            // 4294967292 is 62 * 69273666, the largest multiple of 62 below 2^32, so only the top
            // four outputs are skipped and each of the 62 characters keeps an equal share.
            if (v < 4294967292u)
                expected += alphabet[v % 62];
        }
        EXPECT_EQ(RandomNameCharacters(seed), expected) << seed;
    }
    EXPECT_NE(RandomNameCharacters(1), RandomNameCharacters(2));
}

TEST(ImageExportNames, RecordNumberFromOneInTheExportFolderOrTheWorkingDirectory)
{
    LayoutSettingsGuard guard;
    const wxString folder = wxString::FromUTF8(TemporaryPath("-images"));
    wxMkdir(folder);
    // Record 12 gives the prefix _13_, so the number in the name counts from one.
    const wxRegEx name(wxT("^_13_[0-9A-Za-z]{8}\\.png$"));
    // With or without a trailing slash, the reported directory must be the folder itself.
    for (const wxString& exportFolder : {folder, folder + wxT("/")}) {
        ExportFolder = exportFolder;
        const wxFileName path(MakeExportImagePath(12));
        EXPECT_EQ(path.GetPath(), folder);
        EXPECT_TRUE(name.Matches(path.GetFullName())) << path.GetFullName();
    }
    // A folder that does not exist falls back to the working directory, as an empty setting does
    // below, where record 0 becomes _1_.
    ExportFolder = folder + wxT("/not-there");
    EXPECT_EQ(wxFileName(MakeExportImagePath(0)).GetPath(), wxGetCwd());
    ExportFolder.clear();
    EXPECT_TRUE(MakeExportImagePath(0).StartsWith(wxGetCwd() + wxT("/_1_")));
    // Removes the temporary folder and anything in it.
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

// 2 x 2 inch labels and 50.8 mm ones both give 600 x 600 pixels; bitmaps beyond the bounds, or under a
// pixel, are refused with a message.
TEST(ImageExportNames, BitmapSizeAtThreeHundredPixelsPerInchWithBounds)
{
    LayoutSettingsGuard guard;
    LayoutSettingsGuard::SetStartValues();
    wxSize size;
    wxString error;
    ASSERT_TRUE(LabelBitmapSize(&size, &error));
    EXPECT_EQ(size, wxSize(600, 600));
    bUseMetric = true;
    dLabelWidth = dLabelHeight = 50.8;
    // In metric units 50.8 mm times 300 / 25.4 pixels per mm gives 600, the same as 2 inches at
    // 300.
    EXPECT_DOUBLE_EQ(ImagePixelsPerUnit(), 300 / 25.4);
    ASSERT_TRUE(LabelBitmapSize(&size, &error));
    EXPECT_EQ(size, wxSize(600, 600));

    const struct {
        double width, height;
        const char* says;
    } refused[] = {{2800, 10, "too large"}, {900, 900, "too large"}, {0.001, 10, "too small"}};
    for (const auto& c : refused) {
        dLabelWidth = c.width;
        dLabelHeight = c.height;
        // Cleared so each case finds only its own message.
        error.clear();
        EXPECT_FALSE(LabelBitmapSize(&size, &error)) << c.width << " x " << c.height;
        EXPECT_NE(error.Find(c.says), wxNOT_FOUND) << error;
    }
}

TEST(ImageExportNames, BatchMessages)
{
    EXPECT_EQ(ImageBatchMessage(ImageBatchResult{0, 0, {}, {}}).message, wxT("No data to export."));
    EXPECT_EQ(ImageBatchMessage(ImageBatchResult{12, 12, {}, {}}).message,
              wxT("Image export completed successfully."));
    const ExportMessage failed =
        ImageBatchMessage(ImageBatchResult{12, 11, {wxT("/x/_4_abcdefgh.png: full")}, {}});
    EXPECT_NE(failed.message.Find(wxT("1 of 12")), wxNOT_FOUND);
    EXPECT_NE(failed.message.Find(wxT("_4_abcdefgh.png")), wxNOT_FOUND);
    EXPECT_EQ(failed.caption, wxT("Export Failed"));
    EXPECT_EQ(CurrentLabelImageMessage(ImageResult::EmptyDesign, wxString()).message,
              wxT("No data to export."));
    EXPECT_EQ(CurrentLabelImageMessage(ImageResult::NoGraphicsContext, wxString()).message,
              wxT("System misconfiguration."));
    EXPECT_EQ(CurrentLabelImageMessage(ImageResult::NotSaved, wxT("could not be saved")).message,
              wxT("could not be saved"));
}

// Files saved that the system could not confirm on disk: the export still succeeded, and says so with
// each file's warning under a warning icon.
TEST(ImageExportNames, SavedButUnconfirmedFilesAreASuccessWithAWarning)
{
    const wxString warning = wxT("The file '/x/_1_abcdefgh.png' was saved, but the system could not confirm "
                                 "that it is safely on disk: Input/output error.");
    // The batch and the single-label paths must give the same success text, caption and warning
    // icon.
    for (const ExportMessage& message : {ImageBatchMessage(ImageBatchResult{1, 1, {}, {warning}}),
                                         CurrentLabelImageMessage(ImageResult::Unconfirmed, warning)}) {
        EXPECT_EQ(message.message, wxT("Image export completed successfully.\n") + warning + wxT("\n"));
        EXPECT_EQ(message.caption, wxT("Export Done"));
        EXPECT_EQ(message.style, wxOK | wxICON_WARNING);
    }
}

} // namespace
