#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Who may use a file: its owner, group, permission bits and access control list. The set-user-ID,
// set-group-ID and sticky bits are not part of it: new contents do not inherit them.
struct FileAccess {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0; // the permission bits; with an access control list the group's are its mask
    std::string acl; // the list as the system stores it (system.posix_acl_access), empty without one
};

// The access of the open file whose status is given. False with errno set when its list cannot be read.
bool ReadFileAccess(int fd, const struct stat& status, FileAccess& access);

// Gives the open file, new and the caller's own, the access: owner and group where the system lets the
// caller give them, then the permission bits, then the access control list (or none, where one came from
// the folder's default list). Nothing fails outright: a file system without owners or modes refuses or
// ignores the calls. True when the file has exactly the access afterwards.
bool GiveFileAccess(int fd, const FileAccess& access);

// True when the open file or folder has the append-only attribute (chattr +a): a folder that keeps every name
// made in it, which nothing may remove or rename, or a file that may only grow.
bool IsAppendOnly(int fd);
