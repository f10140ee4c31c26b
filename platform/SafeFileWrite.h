#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path without ever leaving a half-written file there: they go to a
// temporary file in the same folder, which is flushed to the disk, closed and checked before it is
// renamed over path. On any failure (a full disk, a folder that cannot be written) the temporary file
// is removed, a file already at path stays byte for byte as it was, and error says what went wrong,
// naming the file.
// The new file keeps what the file it replaces had: its permission bits, and its owner and group where
// the system allows it; a new file gets 0666 through the umask. A path that is a symbolic link keeps
// the link: the file it leads to is replaced, in that file's own folder. The temporary file has a short
// name of its own, so every name the file system accepts can be written.
// A file the user may not write is not replaced: "Cannot write the file '<path>': it is read-only." (root
// may write any file and still replaces it). Once the file is renamed into place the folder is synced,
// so that the new file outlives a power cut, and the temporary files that earlier saves of the same
// user left in that folder when they were killed (of the writer's own name pattern, regular files
// unchanged for minutes and not being written) are removed; the program lists a folder for them at its
// first save there and then at most every few minutes.
// The folder is held open for the whole write, and the temporary file is created, renamed and removed
// relative to it: a folder moved or renamed meanwhile still gets its file, or loses its temporary file,
// wherever it now is. beforeRename, when given, runs once the temporary file is written and closed, just
// before the rename (for tests that change the folder at that moment).
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     const std::function<void()>& beforeRename = {});

// The message of a file kept because its user may not write it: "Cannot write the file '<path>': it is
// read-only."
wxString ReadOnlyFileMessage(const wxString& path);
