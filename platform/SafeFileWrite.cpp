#include "platform/SafeFileWrite.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace
{

bool Fail(const wxString& path, int errorNumber, wxString* error)
{
    if (error)
        *error = wxString::Format(wxT("Cannot write the file %s: %s."), path,
                                  wxString::FromUTF8(std::strerror(errorNumber)));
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

// Follows name in folder through symbolic links to the file they lead to, the way opening the path would:
// a link's relative target is read from the link's folder. Afterwards folder holds the target's folder
// and name the target's name, which is no link (it may not exist yet). Returns 0, or an error number.
int FollowLinks(Descriptor& folder, std::string& name)
{
    for (int links = 0;; ++links) {
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(folder.Get(), name.c_str(), target, sizeof target);
        if (length < 0)
            return errno == EINVAL || errno == ENOENT ? 0 : errno; // no link, or nothing there yet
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

// Creates a new file with a short name of its own in the folder, so that it fits wherever the target's
// name does; returns its descriptor and its name, or -1 with errno set. The name starts with a dot, as
// the temporary files of other programs do, to keep it out of the user's way should it outlive a crash.
int CreateTemporaryFile(int folder, mode_t mode, std::string& temporary)
{
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> pick(0, sizeof Letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = ".quillon-";
        for (int k = 0; k < 8; ++k)
            temporary += Letters[pick(random)];
        const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the new file the owner, group and permission bits of the file it replaces. Owner and group are
// kept where the system allows it (the group alone when the owner can't be given away); the permission
// bits always. The set-user-ID, set-group-ID and sticky bits are not carried over to new contents.
bool TakeOverAccess(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    return ::fchmod(fd, old.st_mode & 0777) == 0;
}

} // namespace

bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     const std::function<void()>& beforeRename)
{
    FolderAndName target = Split(std::string(path.fn_str()));
    if (target.name.empty())
        return Fail(path, EISDIR, error);

    Descriptor folder(::open(target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return Fail(path, errno, error);
    std::string& name = target.name;
    if (const int failure = FollowLinks(folder, name))
        return Fail(path, failure, error);

    // A new file gets 0666 through the umask, as any new file does; one that replaces a file starts
    // readable by its owner alone and takes the old file's access before any byte is written.
    struct stat old;
    const bool replacing =
        ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    std::string temporary;
    const int fd = CreateTemporaryFile(folder.Get(), replacing ? 0600 : 0666, temporary);
    if (fd < 0)
        return Fail(path, errno, error);

    bool written = (!replacing || TakeOverAccess(fd, old)) &&
                   WriteAll(fd, static_cast<const char*>(data), size) && ::fsync(fd) == 0;
    int failure = written ? 0 : errno;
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
    return true;
}
