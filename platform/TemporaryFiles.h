#pragma once

#include <string>
#include <sys/types.h>

// The writer's temporary files and copies: their short names of the pattern ".quillon-" and eight letters or
// digits, which fit wherever a file's own name does; the extended attribute of the program's own that marks a
// temporary file (user.quillon.temporary) from before it holds a byte until it has its final name; the one
// that marks a copy of a file's old contents kept while the file is written in place (user.quillon.original,
// holding the path of the file); and the removal of the temporary files that killed saves left. On a file
// system without extended attributes nothing is marked, and nothing is removed.

// Creates a new file under a temporary name of its own in the folder, marked as a temporary file and locked
// while its descriptor is open, which tells a later save that it is being written. Returns its descriptor,
// open for reading too (a copy of old contents is read back), or -1 with errno set.
int CreateNamedFile(int folder, mode_t mode, std::string& temporary);

// Marks a new temporary file and locks it, as CreateNamedFile does, for a file made without a name.
void MarkAndLock(int fd);

// Links the complete unnamed file (O_TMPFILE) under a temporary name in its folder; false with errno set.
bool LinkUnnamedFile(int folder, int fd, std::string& temporary);

// Links the complete unnamed file at the name in its folder, which must be free; false with errno set.
bool LinkUnnamedFileAs(int folder, int fd, const std::string& name);

// Takes the temporary file's mark off the file. True when the file carries no such mark afterwards.
bool Unmark(int fd);

// Turns a complete temporary file into the copy of the old contents of the file at path: marked as such a
// copy, then without the mark of a temporary file, so that no save takes it for a leftover; a path longer
// than the file system keeps in an attribute leaves it without the first mark. False with errno set where
// the file system keeps extended attributes and the marks could not be changed.
bool MarkAsCopyOf(int fd, const std::string& path);

// True for a name of the temporary files' pattern.
bool IsTemporaryName(const char* name);

// Removes the temporary files that earlier saves of this user left in the folder when they were killed
// before their rename: regular files of the pattern and the temporary mark, unchanged for minutes and not
// being written. Nothing else is touched, and a failure changes nothing of the save. saved is the file just
// written there: its time is the file system's clock, which ages the others. A folder is listed at the first
// save there and then at most every few minutes. A folder the user may not read (open only to reach the
// names in it) cannot be listed: what killed saves left there stays.
void RemoveLeftovers(int folder, int saved);
