#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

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
        wxLogNull quiet;
        wxFFile file(path, wxT("rb"));
        if (!file.IsOpened())
            return "(missing)";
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
        wxDir::GetAllFiles(moved, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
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

namespace fs = std::filesystem;

// Every entry under folder, hidden ones too, as sorted paths relative to it.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        entries.push_back(entry.path().lexically_relative(folder).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Every symbolic link under folder with what it holds.
std::vector<std::pair<std::string, std::string>> Links(const fs::path& folder)
{
    std::vector<std::pair<std::string, std::string>> links;
    for (const std::string& entry : Entries(folder))
        if (fs::is_symlink(folder / entry))
            links.emplace_back(entry, fs::read_symlink(folder / entry).string());
    return links;
}

void Put(const fs::path& path, const char* text, fs::perms mode)
{
    wxString error;
    ASSERT_TRUE(WriteFileSafely(path.string(), text, std::strlen(text), &error)) << error;
    fs::permissions(path, mode);
}

mode_t Mode(const fs::path& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// What a file already at the path had stays: its permission bits, a symbolic link and the folder of the
// file it leads to; and any name the file system takes can be written.
TEST_F(SafeFileWriteTest, KeepsTheModeTheLinkAndEveryName)
{
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const std::string longName(255, 'n');
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> prepare;
        std::string path;               // written, relative to the case's folder
        std::string target;             // where the content lands
        mode_t mode;                    // the target's mode afterwards
        std::vector<std::string> after; // every entry in the case's folder afterwards
    };
    const Case cases[] = {
        {"a settings file of mode 0600",
         [](const fs::path& folder) {
             Put(folder / "settings.xml", "old", fs::perms::owner_read | fs::perms::owner_write);
         },
         "settings.xml",
         "settings.xml",
         0600,
         {"settings.xml"}},
        {"a new file", [](const fs::path&) {}, "label.png", "label.png", 0666 & ~umask, {"label.png"}},
        {"a link to a file in another folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "kept");
             Put(folder / "kept" / "label.pdf", "old",
                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
             fs::create_symlink("kept/label.pdf", folder / "label.pdf");
         },
         "label.pdf",
         "kept/label.pdf",
         0640,
         {"kept", "kept/label.pdf", "label.pdf"}},
        {"links to a file not made yet",
         [](const fs::path& folder) {
             fs::create_directory(folder / "kept");
             fs::create_symlink("second.png", folder / "first.png");
             fs::create_symlink(folder / "kept" / "label.png", folder / "second.png");
         },
         "first.png",
         "kept/label.png",
         0666 & ~umask,
         {"first.png", "kept", "kept/label.png", "second.png"}},
        {"a name of 255 bytes", [](const fs::path&) {}, longName, longName, 0666 & ~umask, {longName}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(m_folder.ToStdString()) / std::to_string(++number);
        fs::create_directory(folder);
        c.prepare(folder);
        const auto links = Links(folder);

        wxString error;
        ASSERT_TRUE(WriteFileSafely((folder / c.path).string(), "new", 3, &error)) << error;
        EXPECT_EQ(Contents((folder / c.target).string()), "new");
        EXPECT_EQ(Mode(folder / c.target), c.mode);
        EXPECT_FALSE(fs::is_symlink(folder / c.target));
        EXPECT_EQ(Entries(folder), c.after);
        EXPECT_EQ(Links(folder), links);
    }
}

} // namespace
