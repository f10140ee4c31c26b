#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path without ever leaving a half-written file there: they go to a
// temporary file in the same folder, which is flushed to the disk, closed and checked before it is
// renamed over path. Where the file system can, the temporary file has no name until it is complete
// (O_TMPFILE), so a save killed while it writes leaves nothing behind; elsewhere, and where the complete
// file cannot be linked (no /proc, links refused), it is made under its temporary name. Either way it
// carries an extended attribute of the program's own, the mark, from before it holds a byte until it has
// its final name; then the mark is taken off. On any failure (a full disk, a folder that cannot be written)
// the temporary file is removed, a file already at path stays byte for byte as it was, and error says what
// went wrong, naming the file.
// Only a regular file is replaced: "Cannot write the file '<path>': it is not a regular file." for a
// folder, a named pipe, a device or a socket at path, which stays as it was.
// The new file keeps what the file it replaces had: its permission bits, and its owner and group where
// the system allows it; a new file gets 0666 through the umask. A path that is a symbolic link keeps
// the link: the file it leads to is replaced, in that file's own folder. The temporary file has a short
// name of its own, so every name the file system accepts can be written.
// A file the user may not write is not replaced: "Cannot write the file '<path>': it is read-only." (root
// may write any file and still replaces it). Once the file is renamed into place the folder is synced,
// so that the new file outlives a power cut, and the temporary files that earlier saves of the same
// user left in that folder when they were killed (of the writer's own name pattern and mark, regular
// files unchanged for minutes and not being written) are removed: a file without the mark, whatever its
// name, is never removed, so on a file system without extended attributes nothing is; the program lists a
// folder for them at its first save there and then at most every few minutes. The folder is held open for the
// whole write, and the temporary file is created, renamed and removed relative to it: a folder moved or
// renamed meanwhile still gets its file, or loses its temporary file, wherever it now is. beforeRename, when
// given, runs once the temporary file is written and closed, just before the rename (for tests that change
// the folder at that moment). A folder sync that fails after the rename leaves the file saved: the call
// returns true, and warning, when given, says that the system could not confirm that the file is safely on
// disk, and why; so it does when the mark could not be taken off the saved file. It is emptied otherwise.
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning = nullptr, const std::function<void()>& beforeRename = {});

// The message of a file kept because its user may not write it: "Cannot write the file '<path>': it is
// read-only."
wxString ReadOnlyFileMessage(const wxString& path);
