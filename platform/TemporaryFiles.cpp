#include "platform/TemporaryFiles.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "platform/FileDescriptor.h"

namespace
{

// The temporary files' names: the prefix and as many of the letters.
const char TemporaryPrefix[] = ".quillon-";
const char TemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t TemporaryLetterCount = 8;

// The extended attribute every temporary file carries from before it has a name of its own. A user's
// file may well be named like a temporary file (".quillon-template"); only the mark tells a save's
// leftover from it.
const char TemporaryMark[] = "user.quillon.temporary";

// The extended attribute of a copy of a file's old contents, which holds the file's path: a save killed
// while it writes a file in place leaves the copy as the way back, and no save removes it.
const char CopyMark[] = "user.quillon.original";

// A temporary file older than this was left by a save that ended before its rename: a save keeps
// writing to its file until it renames it.
constexpr time_t LeftoverAge = 5 * 60;

// Gives a file a short name of its own in the folder, so that it fits wherever the target's name does:
// tries names until place(name) succeeds or fails for another reason than the name being taken. The
// name starts with a dot, as the temporary files of other programs do, to keep it out of the user's way
// should it outlive a crash. False with errno set and temporary empty when no name could be had.
bool PlaceUnderTemporaryName(const std::function<bool(const std::string& name)>& place,
                             std::string& temporary)
{
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, sizeof TemporaryLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPrefix;
        for (size_t k = 0; k < TemporaryLetterCount; ++k)
            temporary += TemporaryLetters[pick(random)];
        if (place(temporary))
            return true;
        if (errno != EEXIST)
            break;
    }
    temporary.clear();
    return false;
}

bool IsMarked(int fd)
{
    return ::fgetxattr(fd, TemporaryMark, nullptr, 0) >= 0;
}

} // namespace

void MarkAndLock(int fd)
{
    // Without extended attributes the file stays unmarked, and no later save removes it.
    (void)::fsetxattr(fd, TemporaryMark, "1", 1, 0);
    (void)::flock(fd, LOCK_EX | LOCK_NB); // a file no one else has opened yet
}

int CreateNamedFile(int folder, mode_t mode, std::string& temporary)
{
    int fd = -1;
    PlaceUnderTemporaryName(
        [&](const std::string& name) {
            fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd >= 0;
        },
        temporary);
    if (fd >= 0)
        MarkAndLock(fd);
    return fd;
}

bool LinkUnnamedFileAs(int folder, int fd, const std::string& name)
{
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, unnamed.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

bool LinkUnnamedFile(int folder, int fd, std::string& temporary)
{
    return PlaceUnderTemporaryName(
        [&](const std::string& name) { return LinkUnnamedFileAs(folder, fd, name); }, temporary);
}

bool Unmark(int fd)
{
    return ::fremovexattr(fd, TemporaryMark) == 0 || errno == ENODATA || errno == ENOTSUP;
}

bool MarkAsCopyOf(int fd, const std::string& path)
{
    // A path longer than the file system keeps in an attribute (ext4 keeps about 4,000 bytes, and says
    // ENOSPC) leaves the copy unmarked, as a file system without attributes does, rather than stop the save.
    if (::fsetxattr(fd, CopyMark, path.data(), path.size(), 0) != 0 && errno != ENOTSUP && errno != ENOSPC &&
        errno != E2BIG)
        return false;
    return Unmark(fd);
}

bool IsTemporaryName(const char* name)
{
    const size_t prefix = sizeof TemporaryPrefix - 1;
    if (std::strlen(name) != prefix + TemporaryLetterCount ||
        std::strncmp(name, TemporaryPrefix, prefix) != 0)
        return false;
    return std::strspn(name + prefix, TemporaryLetters) == TemporaryLetterCount;
}

namespace
{

// True when the entry is a temporary file an earlier save of this user left: a regular file (not a
// link) of our name pattern, mark and owner, unchanged for LeftoverAge, that no save holds locked.
bool IsLeftover(int folder, const char* name, time_t now)
{
    struct stat entry;
    if (!IsTemporaryName(name) || ::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(entry.st_mode) || entry.st_uid != ::geteuid() || now - entry.st_mtime < LeftoverAge)
        return false;
    // Opened to ask for its lock, without following a link put there meanwhile; a file that cannot be
    // opened either way is left alone.
    Descriptor file(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        file.Reset(::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened;
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != entry.st_dev ||
        opened.st_ino != entry.st_ino)
        return false;
    return IsMarked(file.Get()) && ::flock(file.Get(), LOCK_EX | LOCK_NB) == 0;
}

// True when the folder is to be listed for leftovers now. Listing takes time with the number of files
// in the folder, so each folder is listed at most once in LeftoverAge, not at each of the thousands of
// files an image export may write into it; a temporary file too young at one listing is old enough at a
// later one. Folders are told apart by device, inode and birth time (a folder made later may get the
// inode of one removed meanwhile).
bool DueForCleaning(int folder, time_t now)
{
    struct statx status;
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &status) != 0)
        return true;
    const long long born = (status.stx_mask & STATX_BTIME)
                               ? status.stx_btime.tv_sec * 1000000000LL + status.stx_btime.tv_nsec
                               : 0;
    using Folder = std::tuple<unsigned, unsigned, unsigned long long, long long>;
    const Folder key{status.stx_dev_major, status.stx_dev_minor, status.stx_ino, born};
    // The times of the listings in this run; saves may run on several threads at once.
    static std::mutex guard;
    static std::map<Folder, time_t> listed;
    const std::lock_guard<std::mutex> lock(guard);
    const auto [last, first] = listed.emplace(key, now);
    if (first)
        return true;
    if (now - last->second < LeftoverAge)
        return false;
    last->second = now;
    return true;
}

} // namespace

// Aged by the file system's clock: on a network file system this machine's clock may run minutes ahead of
// it, and a save in progress on another machine would look old by this machine's clock.
void RemoveLeftovers(int folder, int saved)
{
    struct stat written;
    const time_t now = ::fstat(saved, &written) == 0 ? written.st_mtime : std::time(nullptr);
    if (!DueForCleaning(folder, now))
        return;
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    DIR* entries = ::fdopendir(listed);
    if (!entries) {
        ::close(listed);
        return;
    }
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(entries))
        if (IsTemporaryName(entry->d_name))
            leftovers.emplace_back(entry->d_name);
    ::closedir(entries);
    for (const std::string& name : leftovers)
        if (IsLeftover(folder, name.c_str(), now))
            ::unlinkat(folder, name.c_str(), 0);
}
