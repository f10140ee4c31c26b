#include "platform/SafeFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/FileAccess.h"

namespace
{

// What a user can do about a cause, where there is something: a sentence to follow the cause.
wxString Remedy(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return wxT(" Choose a folder you can write to.");
    case ENOSPC:
    case EDQUOT:
        return wxT(" Make room on the disk, or choose another disk.");
    case EFBIG:
        return wxT(" Choose a disk that takes files this large.");
    case EROFS:
        return wxT(" Choose a folder on a disk that can be written to.");
    case ENOENT:
    case ENOTDIR:
        return wxT(" Choose a folder that exists.");
    case ENAMETOOLONG:
        return wxT(" Choose a shorter name.");
    default:
        return wxString();
    }
}

bool Fail(const wxString& path, int errorNumber, wxString* error)
{
    if (error)
        *error = CannotWriteMessage(path, wxString::FromUTF8(std::strerror(errorNumber)) + wxT(".") +
                                              Remedy(errorNumber));
    return false;
}

bool FailReadOnly(const wxString& path, wxString* error)
{
    if (error)
        *error = ReadOnlyFileMessage(path);
    return false;
}

// Writes everything, going on after short writes and interrupted calls; false with errno set otherwise.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A file descriptor closed when it goes out of scope or is replaced.
class Descriptor
{
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() { Reset(-1); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd;
};

// A path cut at its last slash: the folder ("." without a slash, "/" for a name at the root) and the name.
struct FolderAndName {
    std::string folder;
    std::string name;
};

FolderAndName Split(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// What FollowLinks returns for a link it may not follow.
constexpr int ForeignLink = -1;

// The system's rule for links in a shared folder (sticky and writable by all, as /tmp): a link there is
// followed only when it belongs to the one who follows it or to the folder's owner, so that a link another
// user planted cannot turn a save onto a file of the saver's. The system keeps the rule when it opens a
// path (where fs.protected_symlinks is set); the writer follows the last links itself, so it keeps the
// rule itself. The link's owner is asked after its target was read: a link put there meanwhile is then
// seen, and in a sticky folder no other user can take the saver's own link away. Returns 0 for a link
// that may be followed, ForeignLink, or an error number.
int MayFollow(int folder, const std::string& link)
{
    struct stat shared, owned;
    if (::fstat(folder, &shared) != 0 || ::fstatat(folder, link.c_str(), &owned, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!(shared.st_mode & S_ISVTX) || !(shared.st_mode & S_IWOTH))
        return 0;
    // The user the system checks access as; an id no user has leaves it as it was, and it is returned.
    const uid_t follower = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return owned.st_uid == follower || owned.st_uid == shared.st_uid ? 0 : ForeignLink;
}

// Follows name in folder through symbolic links to the file they lead to, the way opening the path would:
// a link's relative target is read from the link's folder. Afterwards folder holds the target's folder
// and name the target's name, which is no link (it may not exist yet). Returns 0, ForeignLink for a link
// the rule of shared folders does not follow, or an error number.
int FollowLinks(Descriptor& folder, std::string& name)
{
    for (int links = 0;; ++links) {
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(folder.Get(), name.c_str(), target, sizeof target);
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? 0 : errno; // no link, or nothing there yet
        if (const int refusal = MayFollow(folder.Get(), name))
            return refusal;
        if (links == 40) // as many as the system follows when it opens a path
            return ELOOP;
        if (static_cast<size_t>(length) == sizeof target)
            return ENAMETOOLONG;
        FolderAndName next = Split(std::string(target, static_cast<size_t>(length)));
        if (next.name.empty())
            return EISDIR;
        const int nextFolder =
            ::openat(folder.Get(), next.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (nextFolder < 0)
            return errno;
        folder.Reset(nextFolder);
        name = std::move(next.name);
    }
}

// The temporary files' names: the prefix and as many of the letters.
const char TemporaryPrefix[] = ".quillon-";
const char TemporaryLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr size_t TemporaryLetterCount = 8;

// The extended attribute every temporary file carries from before it has a name of its own. A user's
// file may well be named like a temporary file (".quillon-template"); only the mark tells a save's
// leftover from it.
const char TemporaryMark[] = "user.quillon.temporary";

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

// Marks a new temporary file before it holds a byte, where the file system keeps extended attributes
// (without them it stays unmarked, and no later save removes it), and locks it while its descriptor is
// open, which tells a later save that it is being written.
void MarkAndLock(int fd)
{
    (void)::fsetxattr(fd, TemporaryMark, "1", 1, 0);
    (void)::flock(fd, LOCK_EX | LOCK_NB); // a file no one else has opened yet
}

// Creates a new file under a temporary name of its own in the folder, marked and locked. Returns its
// descriptor, or -1 with errno set.
int CreateNamedFile(int folder, mode_t mode, std::string& temporary)
{
    int fd = -1;
    PlaceUnderTemporaryName(
        [&](const std::string& name) {
            fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            return fd >= 0;
        },
        temporary);
    if (fd >= 0)
        MarkAndLock(fd);
    return fd;
}

// Links the complete unnamed file under a temporary name in its folder; false with errno set.
bool LinkUnnamedFile(int folder, int fd, std::string& temporary)
{
    const std::string unnamed = "/proc/self/fd/" + std::to_string(fd);
    return PlaceUnderTemporaryName(
        [&](const std::string& name) {
            return ::linkat(AT_FDCWD, unnamed.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
        },
        temporary);
}

bool IsMarked(int fd)
{
    return ::fgetxattr(fd, TemporaryMark, nullptr, 0) >= 0;
}

bool IsTemporaryName(const char* name)
{
    const size_t prefix = sizeof TemporaryPrefix - 1;
    if (std::strlen(name) != prefix + TemporaryLetterCount ||
        std::strncmp(name, TemporaryPrefix, prefix) != 0)
        return false;
    return std::strspn(name + prefix, TemporaryLetters) == TemporaryLetterCount;
}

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

// Removes the temporary files that earlier saves of this user left in the folder when they were
// killed before their rename. Nothing else is touched, and a failure changes nothing of the save.
// saved is the file just written there: its time is the file system's clock, which ages the others.
// On a network file system this machine's clock may run minutes ahead of it, and a save in progress
// on another machine would look old by this machine's clock.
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

// Fills a new temporary file: the access of the file it replaces (old, when there is one) before any
// byte, then the contents, synced to the disk. kept tells whether the file has all of old's access. False
// with errno set.
bool Fill(int fd, const FileAccess* old, const char* data, std::size_t size, bool& kept)
{
    kept = !old || GiveFileAccess(fd, *old);
    return WriteAll(fd, data, size) && ::fsync(fd) == 0;
}

// Writes the contents into a new file of the folder, complete and on the disk, under a temporary name,
// marked and locked. Where the file system can, the file has no name until it is complete, so that a save
// killed meanwhile leaves nothing behind. Where it has no unnamed files, or the complete file cannot be
// linked (no /proc to link it through, links refused), the contents go to a file made under its temporary
// name. Returns its descriptor, or -1 with errno set and nothing left in the folder. When the file could
// not be given the access of old (kept false), it is complete and synced but has no name left, and goes
// with its descriptor: it showed that the disk holds the contents.
int WriteTemporaryFile(int folder, const FileAccess* old, const char* data, std::size_t size,
                       std::string& temporary, bool& kept)
{
    // A new file gets 0666 through the umask, as any new file does; one that replaces a file starts
    // readable by its owner alone and takes the old file's access before any byte is written.
    const mode_t mode = old ? 0600 : 0666;
    const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0) {
        MarkAndLock(unnamed);
        if (!Fill(unnamed, old, data, size, kept)) {
            const int failure = errno;
            ::close(unnamed);
            errno = failure;
            return -1;
        }
        if (!kept || LinkUnnamedFile(folder, unnamed, temporary))
            return unnamed;
        ::close(unnamed);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    const int named = CreateNamedFile(folder, mode, temporary);
    if (named < 0)
        return -1;
    const bool filled = Fill(named, old, data, size, kept);
    if (!filled || !kept) {
        const int failure = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        temporary.clear();
        if (filled)
            return named;
        ::close(named);
        errno = failure;
        return -1;
    }
    return named;
}

// Writes the contents over the file itself, as an editor does that cannot replace it: the file keeps
// everything it has, its name, owner, group, mode, access control list and links. The space is taken
// first where the file system can take it ahead, so that a full disk refuses the save before a byte
// changes; the file is cut to the new length and synced. Only a kill or a failure of the disk while the
// bytes go over the old ones leaves it torn. False with errno set.
bool WriteInPlace(int folder, const std::string& name, const char* data, std::size_t size)
{
    // Never through a link put there meanwhile, and without waiting on a named pipe.
    const Descriptor file(::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return false;
    }
    if (size > 0 && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    return WriteAll(file.Get(), data, size) && ::ftruncate(file.Get(), static_cast<off_t>(size)) == 0 &&
           ::fsync(file.Get()) == 0;
}

// Takes the mark off the file. True when the file carries no mark afterwards.
bool Unmark(int fd)
{
    return ::fremovexattr(fd, TemporaryMark) == 0 || errno == ENODATA || errno == ENOTSUP;
}

// The access of the file at name in the folder, a regular file the user may write (or root). False with
// errno set.
bool ReadAccessOf(int folder, const std::string& name, FileAccess& access)
{
    // Opened without following a link put there meanwhile, and without waiting on a named pipe; a file
    // the user may write but not read is opened for writing, and left as it was.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | flags));
    if (file.Get() < 0 && errno == EACCES)
        file.Reset(::openat(folder, name.c_str(), O_WRONLY | flags));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        return false;
    return ReadFileAccess(file.Get(), status, access);
}

void AddWarning(wxString* warning, const wxString& text)
{
    if (warning)
        *warning += (warning->empty() ? wxString() : wxString(wxT("\n"))) + text;
}

} // namespace

bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning, const std::function<void()>& beforeRename)
{
    if (warning)
        warning->clear();
    FolderAndName target = Split(std::string(path.fn_str()));
    if (target.name.empty())
        return Fail(path, EISDIR, error);

    Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return Fail(path, errno, error);
    std::string& name = target.name;
    if (const int failure = FollowLinks(folder, name)) {
        if (failure != ForeignLink)
            return Fail(path, failure, error);
        if (error)
            *error = CannotWriteMessage(path, wxT("it is a symbolic link that another user made in a shared "
                                                  "folder, and such a link is not followed. Delete the link, "
                                                  "or choose another name."));
        return false;
    }

    struct stat old;
    const bool replacing = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a regular file is replaced: a rename over a named pipe, a device or a socket would put a
    // plain file in its place, and whoever reads or writes through it would never learn.
    if (replacing && !S_ISREG(old.st_mode)) {
        if (error)
            *error = CannotWriteMessage(path, wxT("it is not a regular file. Choose another name."));
        return false;
    }
    // A file the user may not write (made read-only to keep it) is not replaced, as a program that opens
    // it for writing would be refused. Root may write any file, and still can.
    if (replacing && ::faccessat(folder.Get(), name.c_str(), W_OK, AT_EACCESS) != 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM))
        return FailReadOnly(path, error);
    FileAccess access;
    if (replacing && !ReadAccessOf(folder.Get(), name, access))
        return Fail(path, errno, error);
    std::string temporary;
    bool kept = true;
    const char* const bytes = static_cast<const char*>(data);
    const int fd =
        WriteTemporaryFile(folder.Get(), replacing ? &access : nullptr, bytes, size, temporary, kept);
    // The folder takes no new file, but the file itself may be written; or a new file cannot be given
    // the old one's access, which a rename would change: the file is written in place. The contents were
    // complete and synced in a temporary file first, where the folder took one.
    if ((fd < 0 && replacing && (errno == EACCES || errno == EPERM)) || (fd >= 0 && !kept)) {
        if (fd >= 0)
            ::close(fd);
        if (!WriteInPlace(folder.Get(), name, bytes, size))
            return Fail(path, errno, error);
        return true;
    }
    if (fd < 0)
        return Fail(path, errno, error);
    // Shares the lock of fd and holds it beyond fd's close, until the file is saved; the mark is taken
    // off through it once the file has its final name.
    const Descriptor saved(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    bool written = saved.Get() >= 0;
    int failure = written ? 0 : errno;
    // A file of the user's whose name is of the temporary files' pattern must never carry the mark under
    // that name, or a later save would take it for a leftover: the mark goes before the rename.
    if (written && IsTemporaryName(name.c_str()) && !Unmark(fd)) {
        written = false;
        failure = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && beforeRename)
        beforeRename();
    if (written && ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return Fail(path, failure, error);
    }
    // The mark comes off only now that the file has its name: a save killed before the rename leaves its
    // temporary file with the mark, which a later save removes. One killed between the rename and this
    // leaves the saved file itself with the mark, under its own name: no save removes it (only names of the
    // temporary files' pattern are removed, and the file of such a name lost the mark before the rename),
    // and the next save over it leaves it unmarked. Only where the file system keeps no extended
    // attributes, or killed between creating a named file and marking it, is a temporary file left
    // unmarked, and stays.
    if (!Unmark(saved.Get()))
        AddWarning(warning,
                   wxString::Format(wxT("The file '%s' was saved, but the mark of an unfinished save "
                                        "could not be taken off it: %s."),
                                    path, wxString::FromUTF8(std::strerror(errno))));
    RemoveLeftovers(folder.Get(), saved.Get());
    // The rename, and the removals, reach the disk: without this a power cut soon after the save could
    // bring the old file back. File systems that cannot sync a folder say so with EINVAL. The file is in
    // place and the old one gone whatever the sync says, so a failure here is a warning, not a failure.
    if (::fsync(folder.Get()) != 0 && errno != EINVAL) {
        const wxString cause = wxString::FromUTF8(std::strerror(errno));
        AddWarning(warning, wxString::Format(wxT("The file '%s' was saved, but the system could not confirm "
                                                 "that it is safely on disk: %s."),
                                             path, cause));
    }
    return true;
}

wxString ReadOnlyFileMessage(const wxString& path)
{
    return CannotWriteMessage(path, wxT("it is read-only. Allow writing it, or choose another name."));
}

wxString CannotWriteMessage(const wxString& path, const wxString& reason)
{
    return wxString::Format(wxT("Cannot write the file '%s': %s"), path, reason);
}
