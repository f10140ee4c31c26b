#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/fs.h>
#include <linux/magic.h>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/SafeFileWrite.h"
#include "support/AsNormalUser.h"
#include "support/ChildRun.h"

namespace
{
// The folders (device and inode) that fsync was called for, in this process.
std::vector<std::pair<dev_t, ino_t>> SyncedFolders;
// A folder's sync fails with EIO, as on a failing disk.
bool FailFolderSync = false;
// The process is killed (SIGKILL) at a file's sync: its contents are written, it has no final name yet.
bool KillAtFileSync = false;
// Unnamed files (O_TMPFILE) are refused, as file systems without them refuse them.
bool RefuseUnnamedFiles = false;
// Seconds the process's clock runs ahead of the file system's.
time_t ClockAhead = 0;
// Links through /proc fail with this error number, when not 0: ENOENT as without /proc mounted, EPERM as
// where links are refused.
int RefuseProcLinks = 0;
// The process is killed (SIGKILL) at the first write to a regular file, or at the removal of an extended
// attribute.
bool KillAtFileWrite = false;
bool KillAtUnmark = false;
// fchmod fails with this error number, when not 0: ENOSYS and EPERM, as file systems without modes (FAT
// through FUSE) answer.
int FailChmod = 0;
// When not negative, the bytes by which writes may still grow regular files, as on a disk about to fill:
// a write beyond them writes what fits and the next fails with ENOSPC. fallocate is refused meanwhile, as a
// file system that cannot take space ahead (FUSE) refuses it.
long long RoomOnDisk = -1;
} // namespace

// Stands before the C library's fchmod, to fail it as a file system without modes does.
extern "C" int fchmod(int fd, mode_t mode)
{
    static const auto libraryChmod = reinterpret_cast<int (*)(int, mode_t)>(::dlsym(RTLD_NEXT, "fchmod"));
    if (FailChmod != 0) {
        errno = FailChmod;
        return -1;
    }
    return libraryChmod(fd, mode);
}

// Stands before the C library's time, to put this machine's clock ahead of the file system's.
extern "C" time_t time(time_t* result)
{
    static const auto libraryTime = reinterpret_cast<time_t (*)(time_t*)>(::dlsym(RTLD_NEXT, "time"));
    const time_t now = libraryTime(nullptr) + ClockAhead;
    if (result)
        *result = now;
    return now;
}

// Stands before the C library's fsync in this test program, so that the tests see which folders the
// writer syncs itself, and can make a sync fail or kill the save there; it calls the library's fsync.
extern "C" int fsync(int fd)
{
    static const auto librarySync = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat status;
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        SyncedFolders.emplace_back(status.st_dev, status.st_ino);
        if (FailFolderSync) {
            errno = EIO;
            return -1;
        }
    } else if (KillAtFileSync) {
        ::kill(::getpid(), SIGKILL);
    }
    return librarySync(fd);
}

// Stands before the C library's linkat, to refuse links through /proc when a test asks for it.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    static const auto libraryLink =
        reinterpret_cast<int (*)(int, const char*, int, const char*, int)>(::dlsym(RTLD_NEXT, "linkat"));
    if (RefuseProcLinks != 0 && std::strncmp(from, "/proc/", 6) == 0) {
        errno = RefuseProcLinks;
        return -1;
    }
    return libraryLink(fromFolder, from, toFolder, to, flags);
}

// Stands before the C library's write, to kill the process at a file's first bytes, or to fill the disk,
// when a test asks for it.
extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    static const auto libraryWrite =
        reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(::dlsym(RTLD_NEXT, "write"));
    struct stat status;
    if ((!KillAtFileWrite && RoomOnDisk < 0) || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return libraryWrite(fd, data, size);
    if (KillAtFileWrite)
        ::kill(::getpid(), SIGKILL);
    const long long end = ::lseek(fd, 0, SEEK_CUR) + static_cast<long long>(size);
    const long long beyondRoom = end - status.st_size - RoomOnDisk;
    if (beyondRoom >= static_cast<long long>(size)) {
        errno = ENOSPC;
        return -1;
    }
    const ssize_t written = libraryWrite(fd, data, beyondRoom > 0 ? size - beyondRoom : size);
    if (written > 0)
        RoomOnDisk -= std::max(0LL, end - (static_cast<long long>(size) - written) - status.st_size);
    return written;
}

// Stands before the C library's fallocate, to refuse it while the disk is filling.
extern "C" int fallocate(int fd, int mode, off_t offset, off_t length)
{
    static const auto libraryAllocate =
        reinterpret_cast<int (*)(int, int, off_t, off_t)>(::dlsym(RTLD_NEXT, "fallocate"));
    if (RoomOnDisk >= 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return libraryAllocate(fd, mode, offset, length);
}

// Stands before the C library's fremovexattr, to kill the process there when a test asks for it.
extern "C" int fremovexattr(int fd, const char* name)
{
    static const auto libraryRemove =
        reinterpret_cast<int (*)(int, const char*)>(::dlsym(RTLD_NEXT, "fremovexattr"));
    if (KillAtUnmark)
        ::kill(::getpid(), SIGKILL);
    return libraryRemove(fd, name);
}

// Stands before the C library's openat, to refuse unnamed files when a test asks for it.
extern "C" int openat(int folder, const char* path, int flags, ...)
{
    static const auto libraryOpen =
        reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    if (RefuseUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return libraryOpen(folder, path, flags, mode);
}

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

// The writer's mark on its temporary files.
const char TemporaryMark[] = "user.quillon.temporary";

// With unnamed files, and with named temporary files where the file system has no unnamed ones or where
// the unnamed file cannot be linked (no /proc, links refused). The saved file does not keep the mark of a
// temporary file: a user's file may have a temporary file's name.
TEST_F(SafeFileWriteTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* what;
        bool refuseUnnamed;
        int refuseLinks;
        const wxChar* name;
    };
    const Case cases[] = {
        {"unnamed temporary file", false, 0, wxT("label.pdf")},
        {"named temporary file", true, 0, wxT("named.pdf")},
        {"no /proc to link the unnamed file through", false, ENOENT, wxT("settings.xml")},
        {"links refused", false, EPERM, wxT("label.png")},
        {"a name of the temporary files' pattern", false, 0, wxT(".quillon-Template")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefuseUnnamedFiles = c.refuseUnnamed;
        RefuseProcLinks = c.refuseLinks;
        const wxString path = m_folder + wxT("/") + c.name;
        wxString error;
        EXPECT_TRUE(WriteFileSafely(path, "old", 3, &error)) << error;
        EXPECT_TRUE(WriteFileSafely(path, "newer", 5, &error)) << error;
        RefuseUnnamedFiles = false;
        RefuseProcLinks = 0;
        EXPECT_EQ(Contents(path), "newer");
        EXPECT_LT(::getxattr(path.fn_str(), TemporaryMark, nullptr, 0), 0);
    }
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(m_folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN),
              std::size(cases));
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
// file still reaches its name in the moved folder, or, when it cannot (a folder put at that name
// meanwhile), the failure is reported and the temporary file is removed from the moved folder all the same.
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
        wxString error;
        const bool written = WriteFileSafely(folder + wxT("/label.png"), "label", 5, &error, nullptr, [&] {
            ASSERT_TRUE(wxRenameFile(folder, moved));
            if (c.folderAtTarget) {
                ASSERT_TRUE(wxMkdir(moved + wxT("/label.png")));
            }
        });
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

bool IsMarked(const fs::path& path)
{
    return ::getxattr(path.c_str(), TemporaryMark, nullptr, 0) >= 0;
}

mode_t Mode(const fs::path& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// What a file already at the path had stays: its permission bits, a symbolic link and the folder of the
// file it leads to, its other names; and any name the file system takes can be written.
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
        {"a file of two names (a hard link), saved through one and read through the other",
         [](const fs::path& folder) {
             Put(folder / "label.pdf", "old", fs::perms::owner_read | fs::perms::owner_write);
             fs::create_hard_link(folder / "label.pdf", folder / "spool.pdf");
         },
         "label.pdf",
         "spool.pdf",
         0600,
         {"label.pdf", "spool.pdf"}},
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

// Only a regular file is replaced: a folder, a named pipe, a device node or a socket at the path, or at
// the end of its link, is refused with a message naming it, and stays as it was with nothing beside it.
TEST_F(SafeFileWriteTest, RefusesATargetThatIsNoRegularFile)
{
    // A device node of its own where the tests may make one (as root), else a link to the system's.
    const auto device = [](const fs::path& path) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else {
            fs::create_symlink("/dev/null", path);
        }
    };
    const auto socket = [](const fs::path& path) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        ASSERT_LT(path.string().size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, path.c_str());
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(listener);
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& path)> make;
        fs::file_type type;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& path) { fs::create_directory(path); }, fs::file_type::directory},
        {"a named pipe", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         fs::file_type::fifo},
        {"a device node", device, fs::file_type::character},
        {"a socket", socket, fs::file_type::socket},
        {"a link to a named pipe",
         [](const fs::path& path) {
             ASSERT_EQ(::mkfifo((path.parent_path() / "pipe").c_str(), 0600), 0);
             fs::create_symlink("pipe", path);
         },
         fs::file_type::fifo},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(m_folder.ToStdString()) / std::to_string(++number);
        fs::create_directory(folder);
        const fs::path path = folder / "label.png";
        c.make(path);
        const std::vector<std::string> before = Entries(folder);
        wxString error;
        EXPECT_FALSE(WriteFileSafely(path.string(), "new", 3, &error));
        EXPECT_EQ(error.ToStdString(), "Cannot write the file '" + path.string() +
                                           "': it is not a regular file. Choose another name.");
        EXPECT_EQ(fs::status(path).type(), c.type);
        EXPECT_EQ(Entries(folder), before);
    }
}

// A file the user made read-only is kept, with a message; root may write it and still replaces it.
TEST_F(SafeFileWriteTest, AReadOnlyFileIsKeptForAUserWhoMayNotWriteIt)
{
    const fs::path folder = fs::path(m_folder.ToStdString()) / "user";
    fs::create_directory(folder);
    const std::string found = AsNormalUser(folder, [&folder]() -> std::string {
        const fs::path path = folder / "label.png";
        wxString error;
        if (!WriteFileSafely(path.string(), "kept", 4, &error))
            return "the first write failed: " + error.ToStdString();
        ::chmod(path.c_str(), 0444);
        if (WriteFileSafely(path.string(), "new", 3, &error))
            return "a read-only file was replaced";
        const std::string expected = "Cannot write the file '" + path.string() +
                                     "': it is read-only. Allow writing it, or choose another name.";
        if (error.ToStdString() != expected || error != ReadOnlyFileMessage(path.string()))
            return "message: " + error.ToStdString();
        if (Contents(path.string()) != "kept" || Mode(path) != 0444 || Entries(folder).size() != 1)
            return "the file or its folder changed";
        return std::string();
    });
    EXPECT_EQ(found, "");

    if (::geteuid() != 0)
        return;
    const fs::path path = folder / "label.png";
    wxString error;
    ASSERT_TRUE(WriteFileSafely(path.string(), "root", 4, &error)) << error;
    EXPECT_EQ(Contents(path.string()), "root");
    EXPECT_EQ(Mode(path), 0444u);
}

// A file whose mode lets its group write it but not its owner (0464), saved by a member of the group: it is
// saved, and stays its owner's, with its mode and without the mark.
TEST_F(SafeFileWriteTest, AFileItsOwnerMayNotWriteSavedByItsGroupKeepsNoMark)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "another user's file needs root to be made";
    const fs::path folder = fs::path(m_folder.ToStdString()) / "group";
    fs::create_directory(folder);
    const fs::path path = folder / "label.pdf";
    Put(path, "old", fs::perms::none);
    ASSERT_EQ(::chown(path.c_str(), 0, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0464), 0);
    const std::string found = AsNormalUser(folder, [&path]() -> std::string {
        wxString error, warning;
        if (!WriteFileSafely(path.string(), "new", 3, &error, &warning))
            return "not saved: " + error.ToStdString();
        if (!warning.empty())
            return "warned: " + warning.ToStdString();
        return std::string();
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(Contents(path.string()), "new");
    EXPECT_EQ(Mode(path), 0464u);
    struct stat owned;
    ASSERT_EQ(::stat(path.c_str(), &owned), 0);
    EXPECT_EQ(owned.st_uid, 0u);
    EXPECT_FALSE(IsMarked(path));
}

// Who may use the file a path leads to, and what it holds: owner, group, permission bits, the entries of
// its access control list (tag, id, permissions) and its contents.
std::string AccessAndContents(const fs::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return "(missing)";
    char list[1024];
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", list, sizeof list);
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
    std::string text =
        std::to_string(status.st_uid) + ":" + std::to_string(status.st_gid) + " " + mode + " list";
    for (ssize_t at = 4; at + 8 <= size; at += 8) {
        std::uint16_t tag, permissions;
        std::uint32_t id;
        std::memcpy(&tag, list + at, 2);
        std::memcpy(&permissions, list + at + 2, 2);
        std::memcpy(&id, list + at + 4, 4);
        text += " " + std::to_string(tag) + ":" + std::to_string(static_cast<std::int32_t>(id)) + ":" +
                std::to_string(permissions);
    }
    std::ifstream file(path, std::ios::binary);
    return text + " '" + std::string(std::istreambuf_iterator<char>(file), {}) + "'";
}

// Saves the text at the path as the user named: in this process for the user it runs as, else in a child
// process that takes on the user and the user's groups. prepare, when given, runs first, in a child process
// whoever saves: for limits and failing calls that must not reach the tests. Returns the error, empty when
// it saved.
std::string SaveAs(const std::string& user, const fs::path& path, const std::string& text,
                   const std::function<void()>& prepare = {})
{
    const auto save = [&path, &text]() -> std::string {
        wxString error;
        return WriteFileSafely(path.string(), text.data(), text.size(), &error) ? std::string()
                                                                                : error.ToStdString();
    };
    const passwd* account = ::getpwnam(user.c_str());
    if (!account)
        return "no user " + user;
    const uid_t uid = account->pw_uid;
    const gid_t gid = account->pw_gid;
    if (uid == ::geteuid() && !prepare)
        return save();
    const ChildRun run = RunInChild([&]() -> std::string {
        if (::initgroups(user.c_str(), gid) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            return "cannot become " + user;
        if (prepare)
            prepare();
        return save();
    });
    return run.finished ? run.report : "the save as " + user + " did not end: " + run.report;
}

void Own(const fs::path& path, const char* user, const char* groupName)
{
    const passwd* owner = ::getpwnam(user);
    const ::group* members = ::getgrnam(groupName);
    ASSERT_TRUE(owner && members) << user << ":" << groupName;
    ASSERT_EQ(::lchown(path.c_str(), owner->pw_uid, members->gr_gid), 0) << path;
}

// A save keeps who may use the file: its owner, group, mode and access control list are the same after
// it, whoever saves it; where a rename cannot keep them, or the folder takes no new file, the file is
// written in place, with nothing left beside it. A link another user put in a shared folder is not
// followed. Saved as the system's own users, which needs root.
TEST_F(SafeFileWriteTest, ASaveKeepsWhoMayUseTheFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP()
            << "saving as the system's users (nobody, daemon, sys) needs root, as the tests run in CI";
    for (const char* user : {"nobody", "daemon", "sys"})
        if (!::getpwnam(user))
            GTEST_SKIP() << "no user " << user << " on this system";
    const auto shared = [](const fs::path& folder) { fs::permissions(folder, fs::perms(01777)); };
    const auto precious = [&shared](const fs::path& folder) {
        fs::create_directory(folder / "private");
        Put(folder / "private" / "precious.conf", "precious", fs::perms::owner_read | fs::perms::owner_write);
        shared(folder);
        fs::create_symlink(folder / "private" / "precious.conf", folder / "export.png");
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)>
            make;                        // makes the folder's file.png, or a link of that name
        std::vector<std::string> savers; // who saves the file, one after the other
        int chmodFailure;                // fchmod fails with it, when not 0
        std::string refusal;             // the message's end after the path; empty: saved
    };
    const Case cases[] = {
        {"another user's link in a shared folder",
         [&precious](const fs::path& folder) {
             precious(folder);
             Own(folder / "export.png", "nobody", "nogroup");
             fs::rename(folder / "export.png", folder / "file.png");
         },
         {"root"},
         0,
         "it is a symbolic link that another user made in a shared folder, and such a link is not followed. "
         "Delete the link, or choose another name."},
        {"the saver's own link in a shared folder",
         [&precious](const fs::path& folder) {
             precious(folder);
             fs::rename(folder / "export.png", folder / "file.png");
         },
         {"root"},
         0,
         ""},
        {"another owner's 0664 file saved by a member of its group, then by its owner",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms::all);
             Put(folder / "file.png", "old", fs::perms::none);
             Own(folder / "file.png", "daemon", "sys");
             fs::permissions(folder / "file.png", fs::perms(0664));
         },
         {"sys", "daemon"},
         0,
         ""},
        {"a file with an access control list",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0640));
             const std::string add = "setfacl -m u:sys:rw- '" + (folder / "file.png").string() + "'";
             ASSERT_EQ(std::system(add.c_str()), 0) << "setfacl, of Debian's acl, is needed";
         },
         {"root"},
         0,
         ""},
        {"a file its user may write in a folder the user may not",
         [](const fs::path& folder) {
             fs::permissions(folder, fs::perms(0755));
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "nobody", "nogroup");
         },
         {"nobody"},
         0,
         ""},
        {"a file system without modes, whose chmod is not there",
         [](const fs::path& folder) { Put(folder / "file.png", "old", fs::perms(0640)); },
         {"root"},
         ENOSYS,
         ""},
        {"a file system without modes, whose chmod is refused",
         [](const fs::path& folder) { Put(folder / "file.png", "old", fs::perms(0640)); },
         {"root"},
         EPERM,
         ""},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = fs::path(m_folder.ToStdString()) / std::to_string(++number);
        fs::create_directory(folder);
        c.make(folder);
        const fs::path path = folder / "file.png";
        const std::string before = AccessAndContents(path);
        const std::vector<std::string> entries = Entries(folder);
        const auto links = Links(folder);
        std::string expected = before;
        for (const std::string& saver : c.savers) {
            const std::string text = "saved by " + saver;
            FailChmod = c.chmodFailure;
            const std::string error = SaveAs(saver, path, text);
            FailChmod = 0;
            if (c.refusal.empty()) {
                EXPECT_EQ(error, "") << saver;
                expected = before.substr(0, before.rfind(" '")) + " '" + text + "'";
            } else {
                EXPECT_EQ(error, "Cannot write the file '" + path.string() + "': " + c.refusal);
            }
            EXPECT_EQ(AccessAndContents(path), expected) << saver;
        }
        EXPECT_EQ(Entries(folder), entries);
        EXPECT_EQ(Links(folder), links);
    }
}

void SetAppendOnly(const fs::path& path, bool appendOnly)
{
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    ASSERT_TRUE(file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0) << path;
    flags = appendOnly ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    EXPECT_EQ(::ioctl(file, FS_IOC_SETFLAGS, &flags), 0) << "chattr on " << path;
    ::close(file);
}

void MakeOld(const fs::path& path)
{
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    const timespec times[2] = {hourAgo, hourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Leaves at path what a save killed an hour ago leaves: a file of the writer's mark, readable by its maker,
// the user named, alone.
void LeaveKilledSavesFile(const fs::path& path, const char* user, const char* groupName)
{
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0) << path;
    const bool marked = ::fsetxattr(file, TemporaryMark, "1", 1, 0) == 0;
    ::close(file);
    ASSERT_TRUE(marked) << "the file system of " << path << " keeps no extended attributes";
    Own(path, user, groupName);
    MakeOld(path);
}

// Why a mount namespace of its own, in which a test may mount what it likes, cannot be had here; empty
// where it can.
std::string NoMountNamespace()
{
    const ChildRun run = RunInChild([]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("no mount namespace of the test's own: ") + std::strerror(errno);
        return std::string();
    });
    return run.finished ? run.report : "the look for a mount namespace did not end: " + run.report;
}

// Mounts, in a mount namespace of the process's own, the case folder's "ro" on itself read-only, and its
// "settings.png" at "ro/file.png", as containers give a settings file.
void MountIntoReadOnlyFolder(const fs::path& folder)
{
    const fs::path readOnly = folder / "ro";
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(readOnly.c_str(), readOnly.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
        ::mount((folder / "settings.png").c_str(), (readOnly / "file.png").c_str(), nullptr, MS_BIND,
                nullptr) != 0)
        std::perror("the mounts of the read-only folder");
}

// No save tears a file or writes into what another user planted in a shared folder: a full disk or a size
// limit leaves a file written in place as it was, and says so, and the process lives on; new contents
// carry no set-user-ID bit; a link another user made in a shared folder is not followed in any part of the
// path, and another user's file there is not written, nor a file of several names (a hard link any user may
// have made there), nor is the copy of old contents made through another user's link to the temporary
// folder, or in a temporary folder another user made in a shared folder; a temporary folder that takes no
// copy is named; a path longer than the file system keeps in an attribute is written in place all the same,
// and so is a file larger than the memory the save may take; an append-only folder takes a new file and has
// a file already there written in place, with nothing left beside it. A folder its saver may search and
// write but not read (a drop folder) takes a save, and so does a file its saver may write in a folder they
// may only search, or one mounted into a read-only folder (where the system gives the test a mount
// namespace of its own). A save written in place removes what killed saves left in the folder of its copy.
// Each case's folder holds "spare", its saver's temporary folder, where a copy of old contents would stay.
// Saved as the system's own users, which needs root.
TEST_F(SafeFileWriteTest, NoSaveTearsAFileOrWritesWhatAnotherUserPlanted)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "saving as the system's users (nobody, daemon) and marking folders append-only need "
                        "root, as the tests run in CI";
    for (const char* user : {"nobody", "daemon"})
        if (!::getpwnam(user))
            GTEST_SKIP() << "no user " << user << " on this system";
    const mode_t umask = ::umask(0);
    ::umask(umask);
    const std::string text = "the new contents, longer than the old";
    const auto shared = [](const fs::path& folder) { fs::permissions(folder, fs::perms(01777)); };
    const auto twoNames = [](const fs::path& folder, fs::perms mode) {
        Put(folder / "file.png", "old", mode);
        fs::create_hard_link(folder / "file.png", folder / "spool.png");
    };
    struct Case {
        const char* what;
        std::function<void(const fs::path& folder)> make;
        std::string saved; // the path saved, in the case's folder
        std::string saver;
        std::function<void(const fs::path& folder)> during; // runs in the saver's process before the save
        std::string refusal;                    // the message's end after the path, <folder> for the case's
                                                // folder; empty: saved
        std::string watched;                    // the file whose access and contents are checked
        std::string after;                      // its access and contents once saved, as AccessAndContents
        std::vector<std::string> newEntries{};  // what the save adds to the folder
        std::vector<std::string> goneEntries{}; // what the save removes from it
        bool mounts = false;                    // during mounts in a mount namespace of the saver's own
    };
    // Folders of long names under the case's folder, to a path of 4,060 bytes.
    const auto longFolder = [](const fs::path& folder) {
        fs::path path;
        while ((folder / path).string().size() < 4060 - 256)
            path /= std::string(255, 'f');
        return path / std::string(4060 - (folder / path).string().size() - 1, 'g');
    };
    char newMode[8];
    std::snprintf(newMode, sizeof newMode, "%04o", static_cast<unsigned>(0666 & ~umask));
    const std::string ownNew = "0:0 " + std::string(newMode) + " list '" + text + "'";
    const passwd* nobody = ::getpwnam("nobody");
    const std::string nobodys = std::to_string(nobody->pw_uid) + ":" + std::to_string(nobody->pw_gid) + " ";
    const auto hardLinkInSharedFolder = [&shared](const fs::path& folder, fs::perms mode, const char* owner) {
        fs::create_directory(folder / "private");
        Put(folder / "private" / "file.png", "precious", mode);
        Own(folder / "private" / "file.png", owner, owner);
        fs::create_directory(folder / "shared");
        shared(folder / "shared");
        fs::create_hard_link(folder / "private" / "file.png", folder / "shared" / "file.png");
    };
    const std::string severalNames = "it is a file of several names (hard links) in a shared folder, where "
                                     "another user may have linked it to a file of yours, and such a file is "
                                     "not written. Choose another name.";
    const Case cases[] = {
        {"a full disk without space taken ahead, in place in a folder its saver may not write",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "nobody", "nogroup");
         },
         "file.png", "nobody",
         [](const fs::path&) {
             RoomOnDisk = 10; // the copy of the old contents fits, and 7 bytes more
         },
         "No space left on device. The file keeps its old contents. Make room on the disk, or choose another "
         "disk.",
         "file.png", ""},
        {"a size limit below the new contents, in place over a file of two names",
         [&twoNames](const fs::path& folder) { twoNames(folder, fs::perms(0644)); }, "file.png", "root",
         [](const fs::path&) {
             const rlimit limit{16, 16};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "File too large for the size limit the program runs under (ulimit -f). Start the program under a "
         "higher limit.",
         "file.png", ""},
        {"a size limit below the old contents, in place over a file of two names",
         [](const fs::path& folder) {
             Put(folder / "file.png", std::string(64, 'o').c_str(), fs::perms(0644));
             fs::create_hard_link(folder / "file.png", folder / "spool.png");
         },
         "file.png", "root",
         [](const fs::path&) {
             const rlimit limit{48, 48};
             ::setrlimit(RLIMIT_FSIZE, &limit);
         },
         "its old contents, copied aside while it is written in place, are too large for the size limit the "
         "program runs under (ulimit -f). Start the program under a higher limit, or choose another name.",
         "file.png", ""},
        {"a 4755 file of two names saved by root",
         [&twoNames](const fs::path& folder) { twoNames(folder, fs::perms(04755)); },
         "file.png",
         "root",
         {},
         "",
         "spool.png",
         "0:0 0755 list '" + text + "'"},
        {"another user's link to a folder in a shared folder, on the way to the saver's file",
         [&shared](const fs::path& folder) {
             fs::create_directory(folder / "private");
             Put(folder / "private" / "file.png", "precious", fs::perms(0600));
             Own(folder / "private" / "file.png", "daemon", "daemon");
             Own(folder / "private", "daemon", "daemon");
             fs::permissions(folder / "private", fs::perms(0700));
             fs::create_directory(folder / "shared");
             shared(folder / "shared");
             fs::create_directory_symlink(folder / "private", folder / "shared" / "D");
             Own(folder / "shared" / "D", "nobody", "nogroup");
         },
         "shared/D/file.png",
         "daemon",
         {},
         "the symbolic link '<folder>/shared/D' on the way to it was made by another user in a shared "
         "folder, and such a link is not followed. Delete the link, or choose another name.",
         "private/file.png",
         ""},
        {"another user's 0666 file in a shared folder",
         [&shared](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0666));
             Own(folder / "file.png", "nobody", "nogroup");
             shared(folder);
         },
         "file.png",
         "daemon",
         {},
         "it is a file that another user made in a shared folder, and such a file is not written. Choose "
         "another name.",
         "file.png",
         ""},
        {"a file in a folder its saver may not write, with a temporary folder that does not exist",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "nobody", "nogroup");
         },
         "file.png", "nobody",
         [](const fs::path& folder) { ::setenv("TMPDIR", (folder / "missing").c_str(), 1); },
         "it must be written in place, and the copy of its old contents, kept until the new ones are whole, "
         "could be made neither beside it nor in the temporary folder '<folder>/missing': No such file or "
         "directory. Set TMPDIR to a folder you can write to, with room for the copy, or choose a folder you "
         "can write to.",
         "file.png", ""},
        {"a file in a folder its saver may not write, with another user's link to the temporary folder in a "
         "shared folder",
         [&shared](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "daemon", "daemon");
             fs::create_directory(folder / "shared");
             shared(folder / "shared");
             fs::create_directory_symlink(folder / "spare", folder / "shared" / "tmp");
             Own(folder / "shared" / "tmp", "nobody", "nogroup");
         },
         "file.png", "daemon",
         [](const fs::path& folder) { ::setenv("TMPDIR", (folder / "shared" / "tmp").c_str(), 1); },
         "it must be written in place, and the copy of its old contents, kept until the new ones are whole, "
         "could be made neither beside it nor in the temporary folder '<folder>/shared/tmp': the symbolic "
         "link '<folder>/shared/tmp' on the way to it was made by another user in a shared folder, and such "
         "a link is not followed. Set TMPDIR to a folder you can write to, with room for the copy, or choose "
         "a folder you can write to.",
         "file.png", ""},
        {"a file of two names at the end of a path of over 4,000 bytes, more than ext4 keeps in an attribute",
         [&longFolder](const fs::path& folder) {
             fs::create_directories(folder / longFolder(folder));
             Put(folder / longFolder(folder) / "file.png", "old", fs::perms(0644));
             fs::create_hard_link(folder / longFolder(folder) / "file.png", folder / "spool.png");
             fs::create_symlink(longFolder(folder) / "file.png", folder / "file.png");
         },
         "file.png",
         "root",
         {},
         "",
         "spool.png",
         "0:0 0644 list '" + text + "'"},
        {"a file of two names larger than the memory the save may take",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             fs::resize_file(folder / "file.png", 8 << 20);
             fs::create_hard_link(folder / "file.png", folder / "spool.png");
         },
         "file.png", "root",
         [](const fs::path&) {
             // 4 MB more than the process holds: the copy of the old contents and their put-back go through
             // a buffer of 64 KB, a sixty-fourth of it, whatever the file's size; the 8 MB file read whole
             // would not fit.
             std::ifstream pages("/proc/self/statm");
             rlim_t held = 0;
             pages >> held;
             const rlim_t bytes = held * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (4 << 20);
             const rlimit limit{bytes, bytes};
             ::setrlimit(RLIMIT_AS, &limit);
         },
         "", "spool.png", "0:0 0644 list '" + text + "'"},
        {"a new file in an append-only folder",
         [](const fs::path& folder) { SetAppendOnly(folder, true); },
         "file.png",
         "root",
         {},
         "",
         "file.png",
         ownNew,
         {"file.png"}},
        {"a file in an append-only folder",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0640));
             SetAppendOnly(folder, true);
         },
         "file.png",
         "root",
         {},
         "",
         "file.png",
         "0:0 0640 list '" + text + "'"},
        {"a new file in a drop folder (1733), which its saver may search and write but not read",
         [](const fs::path& folder) { fs::permissions(folder, fs::perms(01733)); },
         "file.png",
         "nobody",
         {},
         "",
         "file.png",
         nobodys + newMode + " list '" + text + "'",
         {"file.png"}},
        {"its saver's file in a drop folder (0733), replaced",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0640));
             Own(folder / "file.png", "nobody", "nogroup");
             fs::permissions(folder, fs::perms(0733));
         },
         "file.png",
         "nobody",
         {},
         "",
         "file.png",
         nobodys + "0640 list '" + text + "'"},
        {"a 0666 file in a folder of mode 0711, which its saver may search but neither read nor write",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0666));
             fs::permissions(folder, fs::perms(0711));
         },
         "file.png",
         "nobody",
         {},
         "",
         "file.png",
         "0:0 0666 list '" + text + "'"},
        {"a file mounted into a read-only folder, written in place",
         [](const fs::path& folder) {
             Put(folder / "settings.png", "old", fs::perms(0644));
             fs::create_directory(folder / "ro");
             Put(folder / "ro" / "file.png", "the mount point", fs::perms(0644));
         },
         "ro/file.png",
         "root",
         MountIntoReadOnlyFolder,
         "",
         "settings.png",
         "0:0 0644 list '" + text + "'",
         {},
         {},
         true},
        {"a hard link in a shared folder to a file of root's of mode 0600, made where hard links are not "
         "protected",
         [&hardLinkInSharedFolder](const fs::path& folder) {
             hardLinkInSharedFolder(folder, fs::perms(0600), "root");
         },
         "shared/file.png",
         "root",
         {},
         severalNames,
         "private/file.png",
         ""},
        {"a hard link in a shared folder to a 0666 file of its saver's, which any user may link",
         [&hardLinkInSharedFolder](const fs::path& folder) {
             hardLinkInSharedFolder(folder, fs::perms(0666), "daemon");
         },
         "shared/file.png",
         "daemon",
         {},
         severalNames,
         "private/file.png",
         ""},
        {"a file in a folder its saver may not write, with a temporary folder another user made in a shared "
         "folder",
         [&shared](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "daemon", "daemon");
             fs::create_directory(folder / "shared");
             shared(folder / "shared");
             fs::create_directory(folder / "shared" / "tmp");
             fs::permissions(folder / "shared" / "tmp", fs::perms(0777));
             Own(folder / "shared" / "tmp", "nobody", "nogroup");
         },
         "file.png", "daemon",
         [](const fs::path& folder) { ::setenv("TMPDIR", (folder / "shared" / "tmp").c_str(), 1); },
         "it must be written in place, and the copy of its old contents, kept until the new ones are whole, "
         "could be made neither beside it nor in the temporary folder '<folder>/shared/tmp': the folder "
         "'<folder>/shared/tmp' is another user's in a shared folder, and such a folder is not used. Set "
         "TMPDIR to a folder you can write to, with room for the copy, or choose a folder you can write to.",
         "file.png", ""},
        {"a file of two names, beside the temporary file a killed save left",
         [](const fs::path& folder) {
             // Not through the writer: its first save in a folder lists the folder, and the next listing
             // comes minutes later.
             std::ofstream(folder / "file.png") << "old";
             fs::permissions(folder / "file.png", fs::perms(0644));
             fs::create_hard_link(folder / "file.png", folder / "spool.png");
             LeaveKilledSavesFile(folder / ".quillon-Killed12", "root", "root");
         },
         "file.png",
         "root",
         {},
         "",
         "spool.png",
         "0:0 0644 list '" + text + "'",
         {},
         {".quillon-Killed12"}},
        {"a file in a folder its saver may not write, with the partial copy a killed save left in the "
         "temporary folder",
         [](const fs::path& folder) {
             Put(folder / "file.png", "old", fs::perms(0644));
             Own(folder / "file.png", "nobody", "nogroup");
             LeaveKilledSavesFile(folder / "spare" / ".quillon-Partial1", "nobody", "nogroup");
         },
         "file.png",
         "nobody",
         {},
         "",
         "file.png",
         nobodys + "0644 list '" + text + "'",
         {},
         {"spare/.quillon-Partial1"}},
    };
    const std::string noMountNamespace = NoMountNamespace();
    std::string notRun; // a case that mounts, where no mount namespace can be had
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.mounts && !noMountNamespace.empty()) {
            notRun = c.what;
            continue;
        }
        const fs::path folder = fs::path(m_folder.ToStdString()) / std::to_string(++number);
        fs::create_directory(folder);
        fs::create_directory(folder / "spare");
        Own(folder / "spare", c.saver.c_str(), c.saver == "nobody" ? "nogroup" : c.saver.c_str());
        c.make(folder);
        const fs::path path = folder / c.saved;
        const std::string before = AccessAndContents(folder / c.watched);
        std::vector<std::string> entries = Entries(folder);
        const std::string error = SaveAs(c.saver, path, text, [&folder, &c] {
            ::setenv("TMPDIR", (folder / "spare").c_str(), 1);
            if (c.during)
                c.during(folder);
        });
        std::string refusal = c.refusal;
        for (size_t at; (at = refusal.find("<folder>")) != std::string::npos;)
            refusal.replace(at, 8, folder.string());
        EXPECT_EQ(error, refusal.empty() ? "" : "Cannot write the file '" + path.string() + "': " + refusal);
        EXPECT_EQ(AccessAndContents(folder / c.watched), c.refusal.empty() ? c.after : before);
        SetAppendOnly(folder, false);
        entries.insert(entries.end(), c.newEntries.begin(), c.newEntries.end());
        for (const std::string& gone : c.goneEntries)
            entries.erase(std::remove(entries.begin(), entries.end(), gone), entries.end());
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(Entries(folder), entries);
    }
    if (!notRun.empty())
        GTEST_SKIP() << "the case '" << notRun << "' was not run: " << noMountNamespace;
}

// The moments a save is killed at: before the first byte of its file, at the sync of its file (its contents
// are written, it has no final name yet), just before its rename, just after it.
enum class KillAt { FileWrite, FileSync, Rename, Renamed };

// Runs a save over path in a child process that is killed at the moment given. named: the file system is
// taken to have no unnamed files.
void KillSaveInChild(const fs::path& path, bool named, KillAt at = KillAt::FileSync)
{
    const pid_t child = ::fork();
    if (child == 0) {
        RefuseUnnamedFiles = named;
        KillAtFileWrite = at == KillAt::FileWrite;
        KillAtFileSync = at == KillAt::FileSync;
        KillAtUnmark = at == KillAt::Renamed;
        wxString error;
        WriteFileSafely(path.string(), "new", 3, &error, nullptr, [at] {
            if (at == KillAt::Rename)
                ::kill(::getpid(), SIGKILL);
        });
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// A save killed while it writes leaves nothing behind where the file system has unnamed files, and the
// file it would have replaced stays as it was: on ext4 and tmpfs, the temporary folder and the shared
// memory folder here; a folder on another file system is skipped.
TEST_F(SafeFileWriteTest, AKilledSaveLeavesNothingBehind)
{
    std::vector<fs::path> folders = {fs::path(m_folder.ToStdString())};
    char shared[] = "/dev/shm/safewriteXXXXXX";
    const bool sharedMade = ::mkdtemp(shared) != nullptr;
    if (sharedMade)
        folders.emplace_back(shared);
    int tried = 0;
    for (const fs::path& folder : folders) {
        struct statfs system;
        if (::statfs(folder.c_str(), &system) != 0 ||
            (system.f_type != EXT4_SUPER_MAGIC && system.f_type != TMPFS_MAGIC))
            continue;
        SCOPED_TRACE(folder.string());
        ++tried;
        Put(folder / "label.pdf", "old", fs::perms::owner_read | fs::perms::owner_write);
        KillSaveInChild(folder / "label.pdf", false);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"label.pdf"});
        EXPECT_EQ(Contents((folder / "label.pdf").string()), "old");
    }
    if (sharedMade)
        fs::remove_all(shared);
    if (tried == 0)
        GTEST_SKIP() << "no folder on ext4 or tmpfs";
}

// Where the file system has no unnamed files, a save killed at any moment leaves the file at the path old
// or new and nothing beside it but its temporary file with the mark, which the next save removes once it is
// old; the next save leaves the file at the path without the mark.
TEST_F(SafeFileWriteTest, ASaveKilledAnywhereOnTheNamedPathLeavesOnlyAMarkedTemporaryFile)
{
    const fs::path probe = fs::path(m_folder.ToStdString()) / "probe";
    const int file = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    const bool attributes = ::fsetxattr(file, TemporaryMark, "1", 1, 0) == 0;
    ::close(file);
    fs::remove(probe);
    if (!attributes)
        GTEST_SKIP() << "the file system here has no extended attributes";
    const std::pair<KillAt, const char*> moments[] = {{KillAt::FileWrite, "before the first byte"},
                                                      {KillAt::FileSync, "at the file's sync"},
                                                      {KillAt::Rename, "just before the rename"},
                                                      {KillAt::Renamed, "just after the rename"}};
    for (const auto& [at, what] : moments) {
        SCOPED_TRACE(what);
        // A folder of its own, where no save of this process has looked for leftovers yet.
        const fs::path folder = fs::path(m_folder.ToStdString()) / what;
        fs::create_directory(folder);
        const fs::path path = folder / "label.pdf";
        {
            wxFFile old(path.string(), wxT("wb"));
            ASSERT_TRUE(old.Write("old", 3) == 3);
        }
        KillSaveInChild(path, true, at);
        const std::string kept = Contents(path.string());
        EXPECT_TRUE(kept == "old" || kept == "new") << kept;
        for (const std::string& entry : Entries(folder))
            if (entry != "label.pdf") {
                EXPECT_EQ(entry.rfind(".quillon-", 0), 0u) << entry;
                EXPECT_TRUE(IsMarked(folder / entry)) << entry;
                MakeOld(folder / entry);
            }
        wxString error;
        ASSERT_TRUE(WriteFileSafely(path.string(), "next", 4, &error)) << error;
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"label.pdf"});
        EXPECT_EQ(Contents(path.string()), "next");
        EXPECT_FALSE(IsMarked(path));
    }
}

// Where the file system has no unnamed files, a save killed before its rename leaves its temporary file;
// the next save in the folder removes it, as it bears the writer's mark, and nothing else. Not a user's
// file without the mark, whatever its name and age, held open or locked (flock, fcntl) by another
// program; nor a marked file being written (locked) or written lately, a link, a folder, a file of
// another name or of another user.
TEST_F(SafeFileWriteTest, TheNextSaveRemovesOnlyTheMarkedTemporaryFileOfAKilledSave)
{
    const fs::path folder = fs::path(m_folder.ToStdString());
    KillSaveInChild(folder / "label.pdf", true);
    const std::vector<std::string> killed = Entries(folder);
    ASSERT_EQ(killed.size(), 1u);
    ASSERT_EQ(killed[0].rfind(".quillon-", 0), 0u) << killed[0];
    if (::getxattr((folder / killed[0]).c_str(), TemporaryMark, nullptr, 0) < 0)
        GTEST_SKIP() << "the file system here has no extended attributes";
    MakeOld(folder / killed[0]);

    auto put = [&folder](const char* name, bool marked, bool old) {
        const int file = ::open((folder / name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0) << name;
        if (marked) {
            ASSERT_EQ(::fsetxattr(file, TemporaryMark, "1", 1, 0), 0) << name;
        }
        ::close(file);
        if (old)
            MakeOld(folder / name);
    };
    const auto holder = [&folder](const char* name, int mode) {
        return ::open((folder / name).c_str(), mode | O_CLOEXEC);
    };
    put(".quillon-template", false, true);
    put(".quillon-Recent12", false, false);
    put(".quillon-Database", false, true);
    const int open = holder(".quillon-Database", O_RDONLY);
    put(".quillon-settings", false, true);
    const int flocked = holder(".quillon-settings", O_RDONLY);
    ASSERT_EQ(::flock(flocked, LOCK_EX), 0);
    put(".quillon-FcntlLck", false, true);
    const int fcntlLocked = holder(".quillon-FcntlLck", O_RDWR);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fcntlLocked, F_SETLK, &whole), 0);

    put(".quillon-Fresh123", true, false);
    put(".quillon-Locked12", true, true);
    const int locked = holder(".quillon-Locked12", O_RDONLY);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    put("target", true, true);
    fs::create_symlink("target", folder / ".quillon-ALink123");
    MakeOld(folder / ".quillon-ALink123");
    fs::create_directory(folder / ".quillon-Folder12");
    ASSERT_EQ(::setxattr((folder / ".quillon-Folder12").c_str(), TemporaryMark, "1", 1, 0), 0);
    MakeOld(folder / ".quillon-Folder12");
    put(".quillon-Short", true, true);
    put(".quillon-Bad_Name", true, true);
    put("quillon-NoDot123", true, true);
    std::vector<std::string> kept = {".quillon-ALink123", ".quillon-Bad_Name",
                                     ".quillon-Database", ".quillon-FcntlLck",
                                     ".quillon-Folder12", ".quillon-Fresh123",
                                     ".quillon-Locked12", ".quillon-Recent12",
                                     ".quillon-Short",    ".quillon-settings",
                                     ".quillon-template", "other.png",
                                     "quillon-NoDot123",  "target"};
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() == 0 && nobody) {
        put(".quillon-Nobody12", true, true);
        ASSERT_EQ(::lchown((folder / ".quillon-Nobody12").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        kept.push_back(".quillon-Nobody12");
    }
    std::sort(kept.begin(), kept.end());

    wxString error;
    ASSERT_TRUE(WriteFileSafely((folder / "other.png").string(), "png", 3, &error)) << error;
    EXPECT_EQ(Entries(folder), kept);
    for (const int file : {open, flocked, fcntlLocked, locked})
        ::close(file);
}

// A temporary file that another machine writes into a folder on a network file system is young by the
// file system's clock, however far this machine's clock runs ahead: the save here leaves it alone.
TEST_F(SafeFileWriteTest, AClockAheadOfTheFileSystemsRemovesNoSaveInProgress)
{
    const fs::path elsewhere = fs::path(m_folder.ToStdString()) / ".quillon-Remote12";
    const int file = ::open(elsewhere.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    if (::fsetxattr(file, TemporaryMark, "1", 1, 0) != 0)
        GTEST_SKIP() << "the file system here has no extended attributes";
    ::close(file);
    ClockAhead = 3600;
    wxString error;
    const bool saved = WriteFileSafely(m_folder + wxT("/label.png"), "png", 3, &error);
    ClockAhead = 0;
    EXPECT_TRUE(saved) << error;
    EXPECT_TRUE(fs::exists(elsewhere));
}

// A folder sync that fails after the rename leaves the file saved: the save says so, with a warning that
// the system could not confirm it on disk, and why.
TEST_F(SafeFileWriteTest, AFailedFolderSyncReportsTheFileSavedWithAWarning)
{
    const wxString path = m_folder + wxT("/label.pdf");
    wxString error, warning;
    ASSERT_TRUE(WriteFileSafely(path, "old", 3, &error, &warning)) << error;
    EXPECT_TRUE(warning.empty()) << warning;
    FailFolderSync = true;
    const bool saved = WriteFileSafely(path, "new", 3, &error, &warning);
    FailFolderSync = false;
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(warning, wxT("The file '") + path +
                           wxT("' was saved, but the system could not confirm that it is safely on disk: "
                               "Input/output error."));
    EXPECT_EQ(Contents(path), "new");
}

// Once the file has its name, the writer syncs the folder it lies in (the folder of a link's target).
TEST_F(SafeFileWriteTest, SyncsTheFolderAfterTheRename)
{
    const fs::path folder = fs::path(m_folder.ToStdString());
    fs::create_directory(folder / "kept");
    fs::create_symlink("kept/label.pdf", folder / "label.pdf");
    struct stat kept;
    ASSERT_EQ(::stat((folder / "kept").c_str(), &kept), 0);
    SyncedFolders.clear();
    wxString error;
    ASSERT_TRUE(WriteFileSafely((folder / "label.pdf").string(), "new", 3, &error)) << error;
    const std::vector<std::pair<dev_t, ino_t>> expected = {{kept.st_dev, kept.st_ino}};
    EXPECT_EQ(SyncedFolders, expected);
}

} // namespace
