#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "platform/SafeFileWrite.h"

namespace
{

class SafeFileWriteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_folder = wxFileName::CreateTempFileName(wxT("safewrite"));
        wxRemoveFile(m_folder);
        ASSERT_TRUE(wxMkdir(m_folder));
    }
    void TearDown() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    static std::string Contents(const wxString& path)
    {
        wxFFile file(path, wxT("rb"));
        std::string bytes(static_cast<size_t>(file.Length()), '\0');
        file.Read(&bytes[0], bytes.size());
        return bytes;
    }
    size_t FilesInFolder() const
    {
        wxArrayString files;
        return wxDir::GetAllFiles(m_folder, &files);
    }

    wxString m_folder;
};

TEST_F(SafeFileWriteTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    const wxString path = m_folder + wxT("/label.pdf");
    wxString error;
    ASSERT_TRUE(WriteFileSafely(path, "old", 3, &error)) << error;
    ASSERT_TRUE(WriteFileSafely(path, "newer", 5, &error)) << error;
    EXPECT_EQ(Contents(path), "newer");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(SafeFileWriteTest, AFailureNamesTheFileAndLeavesNothingBehind)
{
    const wxString path = m_folder + wxT("/missing/label.pdf");
    wxString error;
    EXPECT_FALSE(WriteFileSafely(path, "data", 4, &error));
    EXPECT_NE(error.Find(path), wxNOT_FOUND) << error;
    EXPECT_EQ(FilesInFolder(), 0u);
}

// The folder is renamed after the temporary file is written, before it is renamed over the target: the
// file still reaches its name in the moved folder, or, when it cannot (a folder stands at that name), the
// failure is reported and the temporary file is removed from the moved folder all the same.
TEST_F(SafeFileWriteTest, AFolderMovedDuringTheWriteKeepsNoTemporaryFile)
{
    struct Case {
        bool folderAtTarget;
        bool written;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.folderAtTarget ? "a folder at the target" : "target free");
        const wxString folder = m_folder + wxT("/labels");
        const wxString moved = m_folder + wxT("/moved");
        ASSERT_TRUE(wxMkdir(folder));
        if (c.folderAtTarget) {
            ASSERT_TRUE(wxMkdir(folder + wxT("/label.png")));
        }
        wxString error;
        const bool written = WriteFileSafely(folder + wxT("/label.png"), "label", 5, &error,
                                             [&] { ASSERT_TRUE(wxRenameFile(folder, moved)); });
        EXPECT_EQ(written, c.written) << error;
        EXPECT_FALSE(wxDirExists(folder));
        wxArrayString files;
        wxDir::GetAllFiles(moved, &files, wxEmptyString, wxDIR_FILES);
        if (c.written) {
            EXPECT_TRUE(error.empty()) << error;
            ASSERT_EQ(files.size(), 1u);
            EXPECT_EQ(Contents(moved + wxT("/label.png")), "label");
        } else {
            EXPECT_NE(error.Find(wxT("label.png")), wxNOT_FOUND) << error;
            EXPECT_EQ(files.size(), 0u);
        }
        ASSERT_TRUE(wxFileName::Rmdir(moved, wxPATH_RMDIR_RECURSIVE));
    }
}

} // namespace
