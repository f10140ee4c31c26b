#include "platform/FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace
{
// Where the system keeps a file's access control list.
const char AccessListAttribute[] = "system.posix_acl_access";
} // namespace

bool ReadFileAccess(int fd, const struct stat& status, FileAccess& access)
{
    access.owner = status.st_uid;
    access.group = status.st_gid;
    access.mode = status.st_mode & 0777;
    access.acl.clear();
    for (;;) {
        const ssize_t size = ::fgetxattr(fd, AccessListAttribute, nullptr, 0);
        if (size < 0)
            return errno == ENODATA || errno == ENOTSUP;
        access.acl.resize(static_cast<size_t>(size));
        const ssize_t read = ::fgetxattr(fd, AccessListAttribute, &access.acl[0], access.acl.size());
        if (read >= 0) {
            access.acl.resize(static_cast<size_t>(read));
            return true;
        }
        if (errno != ERANGE) // else the list grew meanwhile
            return false;
    }
}

bool GiveFileAccess(int fd, const FileAccess& access)
{
    (void)::fchown(fd, access.owner, access.group);
    // A new file has a list of its own only where the folder's default list gave it one; setting a list
    // sets the permission bits to match it (the group's become its mask), so it comes after the mode.
    bool listed = true;
    if (access.acl.empty() && ::fgetxattr(fd, AccessListAttribute, nullptr, 0) >= 0)
        listed = ::fremovexattr(fd, AccessListAttribute) == 0;
    (void)::fchmod(fd, access.mode);
    if (!access.acl.empty())
        listed = ::fsetxattr(fd, AccessListAttribute, access.acl.data(), access.acl.size(), 0) == 0;
    struct stat now;
    return listed && ::fstat(fd, &now) == 0 && now.st_uid == access.owner && now.st_gid == access.group &&
           (now.st_mode & 0777) == access.mode;
}

bool IsAppendOnly(int fd)
{
    // Asked of the status first, which needs no right to read: a folder open only to reach the names in it
    // (a drop folder) tells it there. The flags' call needs a readable descriptor, and serves file systems
    // that do not tell the attribute in the status; for a folder that may not be read there, it is not known,
    // and taken as not set.
    struct statx status;
    if (::statx(fd, "", AT_EMPTY_PATH, 0, &status) == 0 && (status.stx_attributes_mask & STATX_ATTR_APPEND))
        return (status.stx_attributes & STATX_ATTR_APPEND) != 0;
    int flags = 0;
    return ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}
