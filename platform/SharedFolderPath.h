#pragma once

#include <string>
#include <sys/types.h>

#include "platform/FileDescriptor.h"

// What OpenPathEnd and OpenFolder return for a symbolic link that the rule of shared folders does not follow.
constexpr int ForeignLink = -1;
// What OpenFolder returns for a folder that another user made in a shared folder, which it does not enter.
constexpr int ForeignFolder = -2;

// Follows the path one name at a time to the file it leads to, as the system does when it opens it, and
// keeps the system's rule for symbolic links in shared folders (folders sticky and writable by all, as /tmp)
// whether the system has it switched on (fs.protected_symlinks) or not: a link there, in any part of the
// path, is followed only when it belongs to the one who follows it or to the folder's owner, so that a link
// another user planted cannot turn a save onto a folder or a file of the saver's. A link's relative target
// is read from the link's folder; ".." is the folder above the one reached, as for the system. Afterwards
// folder is the file's folder and name the file's name there, no link (nothing may be there yet). The folder
// is open for reading where the user may read it, else only to reach the names in it (O_PATH), as in a drop
// folder the user may search and write but not read: a descriptor that makes, renames and removes names in
// it and tells its status, but cannot list it or sync it. Returns 0, an error number, or ForeignLink with
// link set to the path of the link refused as walked, or emptied when the link refused is the path itself
// (its last name).
int OpenPathEnd(const std::string& path, Descriptor& folder, std::string& name, std::string& link);

// Opens the folder at path, followed as OpenPathEnd follows a path and opened as it opens the file's folder,
// the rule of shared folders kept on its last name too. A folder a user chooses for files of their own (the
// temporary folder) must not be another's either: no folder on the way, nor the folder itself, may be
// another user's (neither the follower's nor the shared folder's owner's) in a shared folder, where its
// owner could take away, read or replace what is put in it. Returns 0, an error number, or ForeignLink or
// ForeignFolder with link set to the path of the link or folder refused as walked.
int OpenFolder(const std::string& path, Descriptor& folder, std::string& link);

// True when the open folder is shared: sticky and writable by all (as /tmp, or a drop folder of mode 1733).
bool IsSharedFolder(int folder);

// True when a file or link of this owner in the open folder is another user's in a shared folder: the folder
// is shared, and the owner is neither the user the system checks access as nor the folder's owner. The
// system refuses to write such a file through a path that may create it (fs.protected_regular) or to follow
// such a link (fs.protected_symlinks), where those rules are on.
bool IsAnotherUsersInSharedFolder(int folder, uid_t owner);
