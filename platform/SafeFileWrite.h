#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path, never leaving a torn file there: the old contents stay whole until
// the new ones are whole and on the disk (only a save killed while it writes a file in place leaves the old
// contents in a copy, the way back, rather than in the file). A file already there keeps who may use it
// (owner, group, mode, access control list) and its other names, and a symbolic link at path keeps leading
// to it; a new file gets 0666 through the umask. Only a regular file the user may write is replaced, and
// nothing another user planted in a shared folder (sticky and writable by all, as /tmp) is followed or
// written. A file larger than the size limit the program runs under (ulimit -f) is refused before a byte is
// written. SafeFileWrite.cpp tells how.
// Returns true once the file is saved; warning, when given, is then empty, or says what the save could not
// confirm after it ("The file '<path>' was saved, but ..."): that the system has the file safely on disk, or
// that what the save put beside it is gone. On false the file at path is as it was, and error says why in the
// form of CannotWriteMessage, with what the user can do where there is something (choose another name, folder
// or disk, set TMPDIR, allow writing the file, start the program under a higher limit); a copy of old
// contents that could not be put back is named there. Saves may run on several threads at once. beforeRename,
// when given, runs once the new contents are complete, just before they take the file's name (for tests that
// change the folder at that moment).
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning = nullptr, const std::function<void()>& beforeRename = {});

// The message of a file kept because its user may not write it: "Cannot write the file '<path>': it is
// read-only. Allow writing it, or choose another name."
wxString ReadOnlyFileMessage(const wxString& path);

// The message of a file that could not be written, in the writer's form: "Cannot write the file '<path>':
// <reason>", the reason ending in a full stop. Callers give their own reasons (a label that could not be
// drawn, an image that could not be encoded) this form too.
wxString CannotWriteMessage(const wxString& path, const wxString& reason);
