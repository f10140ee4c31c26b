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

} // namespace
