#include "platform/SharedFolderPath.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// As many links as the system follows when it opens a path.
constexpr int MostLinks = 40;

// Puts the names of path, in order, before the names still to be walked; empty names and "." name nothing.
void PutFirst(std::deque<std::string>& names, const std::string& path)
{
    std::deque<std::string> added;
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".")
            added.push_back(std::move(name));
        start = end + 1;
    }
    names.insert(names.begin(), added.begin(), added.end());
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

// 0 for a link in the folder that may be followed, ForeignLink, or an error number. The link's owner is
// asked after its target was read: a link put there meanwhile is then seen, and in a sticky folder no other
// user can take the follower's own link away.
int MayFollow(int folder, const std::string& link)
{
    struct stat owned;
    if (::fstatat(folder, link.c_str(), &owned, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return IsAnotherUsersInSharedFolder(folder, owned.st_uid) ? ForeignLink : 0;
}

bool IsShared(const struct stat& folder)
{
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
}

} // namespace

bool IsSharedFolder(int folder)
{
    struct stat shared;
    return ::fstat(folder, &shared) == 0 && IsShared(shared);
}

bool IsAnotherUsersInSharedFolder(int folder, uid_t owner)
{
    struct stat shared;
    if (::fstat(folder, &shared) != 0 || !IsShared(shared))
        return false;
    // An id no user has leaves the user the system checks access as unchanged, and returns it.
    const uid_t user = static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
    return owner != user && owner != shared.st_uid;
}

namespace
{

// Opens the folder at name in the open folder at, for reading where the user may read it, else only to reach
// the names in it (O_PATH), which is all a drop folder (mode 0733 or 1733) allows its users: making, renaming
// and removing names in it and asking for its status need the right to search and write it, not to read it.
// The descriptor, or -1 with errno set.
int OpenFolderAt(int at, const char* name, int flags)
{
    const int readable = ::openat(at, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (readable >= 0 || errno != EACCES)
        return readable;
    return ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC | flags);
}

// Opens the folder reached, as OpenFolderAt does; 0 or an error number.
int OpenReached(int reached, Descriptor& folder)
{
    folder.Reset(OpenFolderAt(reached, ".", 0));
    return folder.Get() < 0 ? errno : 0;
}

// For a walk that refuses them (refuseForeign), ForeignFolder when the folder just entered, open as inner in
// the folder reached, is another user's in a shared folder; else 0, or an error number.
int MayEnter(int reached, int inner, bool refuseForeign)
{
    if (!refuseForeign)
        return 0;
    struct stat entered;
    if (::fstat(inner, &entered) != 0)
        return errno;
    return IsAnotherUsersInSharedFolder(reached, entered.st_uid) ? ForeignFolder : 0;
}

// Walks the path as OpenPathEnd says. With lastIsFolder, the name the walk ends at is a folder, which is
// opened as folder (the root, or the current folder, where the path has no name), and the walk refuses
// every folder it enters that is another user's in a shared folder, as OpenFolder says.
int Walk(const std::string& path, bool lastIsFolder, Descriptor& folder, std::string& name, std::string& link)
{
    std::deque<std::string> names;
    PutFirst(names, path);
    const bool absolute = !path.empty() && path[0] == '/';
    // Folders on the way are opened only to look names up in them, which needs no right to list them.
    Descriptor reached(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (reached.Get() < 0)
        return errno;
    if (names.empty())
        return lastIsFolder ? OpenReached(reached.Get(), folder) : EISDIR;
    std::string walked = absolute ? "/" : "";
    // The path's own names are the last ones in names; links put theirs before them.
    size_t namesOfThePath = names.size();
    for (int links = 0;;) {
        const bool ofThePath = names.size() == namesOfThePath;
        if (ofThePath)
            --namesOfThePath;
        std::string next = std::move(names.front());
        names.pop_front();
        char target[PATH_MAX];
        const ssize_t length = ::readlinkat(reached.Get(), next.c_str(), target, sizeof target);
        if (length < 0 && errno != EINVAL && errno != ENOENT)
            return errno;
        if (length < 0 && names.empty()) { // the file, or nothing there yet, or the folder
            folder.Reset(lastIsFolder ? OpenFolderAt(reached.Get(), next.c_str(), O_NOFOLLOW)
                                      : OpenFolderAt(reached.Get(), ".", 0));
            if (folder.Get() < 0)
                return errno;
            if (const int refusal = MayEnter(reached.Get(), folder.Get(), lastIsFolder)) {
                if (refusal == ForeignFolder)
                    link = Joined(walked, next);
                return refusal;
            }
            name = std::move(next);
            return 0;
        }
        if (length < 0) { // a folder on the way, never through a link put there meanwhile
            Descriptor inner(
                ::openat(reached.Get(), next.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (inner.Get() < 0)
                return errno;
            walked = Joined(walked, next);
            if (const int refusal = MayEnter(reached.Get(), inner.Get(), lastIsFolder)) {
                if (refusal == ForeignFolder)
                    link = walked;
                return refusal;
            }
            reached.Reset(inner.Release());
            continue;
        }
        if (const int refusal = MayFollow(reached.Get(), next)) {
            if (refusal == ForeignLink)
                link = ofThePath && names.empty() ? std::string() : Joined(walked, next);
            return refusal;
        }
        if (++links > MostLinks)
            return ELOOP;
        if (static_cast<size_t>(length) == sizeof target)
            return ENAMETOOLONG;
        const std::string to(target, static_cast<size_t>(length));
        if (to[0] == '/') {
            reached.Reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (reached.Get() < 0)
                return errno;
            walked = "/";
        }
        PutFirst(names, to);
        if (names.empty()) // a link to the root
            return lastIsFolder ? OpenReached(reached.Get(), folder) : EISDIR;
    }
}

} // namespace

int OpenPathEnd(const std::string& path, Descriptor& folder, std::string& name, std::string& link)
{
    return Walk(path, false, folder, name, link);
}

int OpenFolder(const std::string& path, Descriptor& folder, std::string& link)
{
    std::string name;
    const int failure = Walk(path, true, folder, name, link);
    if (failure == ForeignLink && link.empty())
        link = path;
    return failure;
}
