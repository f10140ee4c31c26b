#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path, keeping who may use the file it replaces, and leaving no
// half-written file there but for a kill while a file is written in place (below). A save takes one of two
// paths:
// - Renamed into place, for a new file and for a file whose access the new one can be given: the bytes go
//   to a temporary file in the same folder, which takes the old file's owner, group, permission bits and
//   access control list before any byte, is flushed to the disk, closed and checked, and is renamed over
//   path. Where the file system can, the temporary file has no name until it is complete (O_TMPFILE), so a
//   save killed while it writes leaves nothing behind; elsewhere, and where the complete file cannot be
//   linked (no /proc, links refused), it is made under its temporary name. Either way it carries an
//   extended attribute of the program's own, the mark, from before it holds a byte until it has its final
//   name; then the mark is taken off. A save killed between the rename and that leaves the saved file
//   itself marked, under its own name: no save removes a file of such a name, and the next save replaces
//   it with an unmarked one.
// - Written in place, as the toolkit's own file replacing does, where a rename cannot keep the access (the
//   saver cannot give the new file the old one's owner or group, as a member of a file's group saving it,
//   or the file system keeps no permission bits the saver can set) or where the folder takes no new file
//   while the file itself may be written (a folder the user may not write): the contents are first written
//   whole and synced in a marked temporary file in the folder, where it takes one, which shows the disk holds
//   them, and that file is removed; then the file's own bytes are overwritten, it is cut to the new length
//   and synced. The file keeps its owner, group, mode, access control list and links; a kill, or a failing
//   disk, while the bytes go over the old ones is the one thing that leaves it torn.
// On a failure before the rename, or before the first byte goes over a file written in place (a full disk,
// a folder that cannot be written), the temporary file is removed, a file already at path stays byte for
// byte as it was, and error says what went wrong, naming the file:
// "Cannot write the file '<path>': <cause>." followed by what to do, where the cause leaves something to do.
// Only a regular file is replaced: "Cannot write the file '<path>': it is not a regular file. Choose another
// name." for a folder, a named pipe, a device or a socket at path, which stays as it was.
// A new file gets 0666 through the umask. The set-user-ID, set-group-ID and sticky bits are not carried over
// to new contents. A path that is a symbolic link keeps the link: the file it leads to is replaced, in that
// file's own folder. A link in a shared folder (sticky and writable by all, as /tmp) is followed only when it
// belongs to the saver or to the folder's owner, the system's own rule for such folders; another's is
// refused: "Cannot write the file '<path>': it is a symbolic link that another user made in a shared folder,
// and such a link is not followed. Delete the link, or choose another name." The temporary file has a short
// name of its own, so every name the file system accepts can be written.
// A file the user may not write is not replaced: "Cannot write the file '<path>': it is read-only. Allow
// writing it, or choose another name." (root may write any file and still replaces it). Once the file is
// renamed into place the folder is synced, so that the new file outlives a power cut, and the temporary files
// that earlier saves of the same user left in that folder when they were killed (of the writer's own name
// pattern and mark, regular files unchanged for minutes and not being written) are removed: a file without
// the mark, whatever its name, is never removed, so on a file system without extended attributes nothing is;
// the program lists a folder for them at its first save there and then at most every few minutes. The folder
// is held open for the whole write, and the temporary file is created, renamed and removed relative to it: a
// folder moved or renamed meanwhile still gets its file, or loses its temporary file, wherever it now is.
// beforeRename, when given, runs once the temporary file is written and closed, just before the rename (for
// tests that change the folder at that moment). A folder sync that fails after the rename leaves the file
// saved: the call returns true, and warning, when given, says that the system could not confirm that the file
// is safely on disk, and why ("The file '<path>' was saved, but ..."); so it does when the mark could not be
// taken off the saved file. It is emptied otherwise.
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning = nullptr, const std::function<void()>& beforeRename = {});

// The message of a file kept because its user may not write it: "Cannot write the file '<path>': it is
// read-only. Allow writing it, or choose another name."
wxString ReadOnlyFileMessage(const wxString& path);

// The message of a file that could not be written, in the writer's form: "Cannot write the file '<path>':
// <reason>", the reason ending in a full stop. Callers give their own reasons (a label that could not be
// drawn, an image that could not be encoded) this form too.
wxString CannotWriteMessage(const wxString& path, const wxString& reason);
