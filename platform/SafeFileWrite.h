#pragma once

#include <cstddef>
#include <functional>
#include <wx/string.h>

// Writes the bytes as the file at path, keeping who may use the file it replaces, and never leaving a torn
// file there: the old contents stay whole, or recoverable (below), until the new ones are whole and synced.
// A save takes one of two paths:
// - Renamed into place, for a new file and for a file of one name whose access the new one can be given:
//   the bytes go to a temporary file in the same folder, which takes the old file's owner, group,
//   permission bits and access control list before any byte, is flushed to the disk, closed and checked,
//   and is renamed over path. Where the file system can, the temporary file has no name until it is complete
//   (O_TMPFILE), so a save killed while it writes leaves nothing behind; elsewhere, and where the complete
//   file cannot be linked (no /proc, links refused), it is made under its temporary name. Either way it
//   carries an extended attribute of the program's own, the mark, from before it holds a byte until it has
//   its final name; then the mark is taken off. A save killed between the rename and that leaves the saved
//   file itself marked, under its own name: no save removes a file of such a name, and the next save replaces
//   it with an unmarked one. The new file carries no other extended attribute of the old one: those the
//   old file had (user.*, security labels) are lost with it.
// - Written in place, as the toolkit's own file replacing does, where a rename cannot keep the access (the
//   saver cannot give the new file the old one's owner or group, as a member of a file's group saving it,
//   or the file system keeps no permission bits the saver can set), where the file has other names (hard
//   links), which a rename would leave holding the old contents, where the folder takes no new file while
//   the file itself may be written (a folder the user may not write, an immutable or append-only folder, a
//   read-only folder a file is mounted into), or where a file is mounted at the name (a bind mount), which no
//   rename replaces. A file of several names in a shared folder is not written: "Cannot write the file
//   '<path>': it is a file of several names (hard links) in a shared folder, where another user may have
//   linked it to a file of yours, and such a file is not written. Choose another name." Where the folder
//   takes one, the contents are first written whole and synced in a marked temporary file, which shows the
//   disk holds them, and that file is removed. Then the old contents are copied aside, whole and synced:
//   beside the file where its folder takes a new file and is not append-only, else in the user's temporary
//   folder (TMPDIR, else /tmp, followed under the rules for shared folders below, and refused where it or a
//   folder on the way to it is another user's in a shared folder); where no copy can be made, nothing is
//   written, and where the temporary folder failed too the message names it: "Cannot write the file '<path>':
//   it must be written in place, and the copy of its old contents, kept until the new ones are whole, could
//   be made neither beside it nor in the temporary folder '<folder>': <cause>. Set TMPDIR to a folder you can
//   write to, with room for the copy, or choose a folder you can write to." The file's own bytes are then
//   overwritten, it is cut to the new length and synced; on a failure there (a full disk, a quota, a file
//   system that cannot take the space ahead) the old contents and mode are put back, and the copy is removed
//   either way (a put-back that fails keeps it, and the message says where). The file keeps its owner, group,
//   mode, access control list, extended attributes (but the file capabilities, which the system takes off any
//   file written) and links. A kill while the new bytes go over the old ones is the one thing that leaves the
//   file torn, and then the copy stays as the way back: a file named ".quillon-" and eight letters or digits,
//   readable by its maker alone, carrying the extended attribute user.quillon.original, which holds the
//   file's path (getfattr -n user.quillon.original shows it), where the file system keeps attributes and one
//   that long (ext4 keeps no path over about 4,000 bytes); no save removes it.
// On a failure a file already at path stays byte for byte as it was (written in place: the message says that
// it keeps its old contents), the temporary file is removed, and error says what went wrong, naming the file:
// "Cannot write the file '<path>': <cause>." followed by what to do, where the cause leaves something to do.
// A file larger than the size limit the program runs under (ulimit -f) is refused as too large before a byte
// is written, as is one written in place whose old contents are over it: a write beyond the limit would end
// the program where the signal it raises (SIGXFSZ) is not ignored. Another disk would not take it either:
// "Cannot write the file '<path>': File too large for the size limit the program runs under (ulimit -f).
// Start the program under a higher limit." (for old contents: "... its old contents, copied aside while it
// is written in place, are too large for ... higher limit, or choose another name.").
// Only a regular file is replaced: "Cannot write the file '<path>': it is not a regular file. Choose another
// name." for a folder, a named pipe, a device or a socket at path, which stays as it was.
// A new file gets 0666 through the umask. The set-user-ID, set-group-ID and sticky bits are not carried over
// to new contents, on either path. A path that is a symbolic link keeps the link: the file it leads to is
// replaced, in that file's own folder. The path is followed one name at a time, and the system's rules for
// shared folders (sticky and writable by all, as /tmp) are kept whether the system has them switched on or
// not. A link there, in any part of the path, is followed only when it belongs to the saver or to the
// folder's owner; another's is refused: "Cannot write the file '<path>': it is a symbolic link that another
// user made in a shared folder, and such a link is not followed. Delete the link, or choose another name.",
// and for a link on the way to the file (a folder's, or one a link leads to) "... the symbolic link '<link>'
// on the way to it was made by another user in a shared folder, ...". A file there that belongs to neither
// is not written: "Cannot write the file '<path>': it is a file that another user made in a shared folder,
// and such a file is not written. Choose another name." The temporary file has a short name of its own, so
// every name the file system accepts can be written.
// A file the user may not write is not replaced: "Cannot write the file '<path>': it is read-only. Allow
// writing it, or choose another name." (root may write any file and still replaces it); an append-only file
// neither: "Cannot write the file '<path>': it is append-only: what it holds may be added to, not replaced.
// Choose another name."; a file on a disk mounted read-only is told to choose another disk. In an
// append-only folder, where no name can be removed, a new file is written without a name and linked at its
// own once complete (where the file system cannot, nothing is made), and a file already there is written in
// place. Once the file is renamed into place the folder is synced, so that the new file outlives a power cut,
// and the temporary files that earlier saves of the same user left in that folder when they were killed (of
// the writer's own name pattern and mark, regular files unchanged for minutes and not being written) are
// removed: a file without the mark, whatever its name, is never removed, so on a file system without
// extended attributes nothing is; the program lists a folder for them at its first save there and then at
// most every few minutes; so does a save written in place, in the folder of its copy. A folder the user may
// search and write but not read (a drop folder) takes saves too, but is not listed, so leftovers there stay,
// and is synced through its whole file system. The folder is held open for the whole write, and the temporary
// file is created, renamed and removed relative to it: a folder moved or renamed meanwhile still gets its
// file, or loses its temporary file, wherever it now is. beforeRename, when given, runs once the temporary
// file is written and closed, just before the rename (for tests that change the folder at that moment). A
// folder sync that fails after the rename leaves the file saved: the call returns true, and warning, when
// given, says that the system could not confirm that the file is safely on disk, and why ("The file '<path>'
// was saved, but ..."); so it does when the mark could not be taken off the saved file, or the copy of a file
// written in place could not be removed. It is emptied otherwise.
bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning = nullptr, const std::function<void()>& beforeRename = {});

// The message of a file kept because its user may not write it: "Cannot write the file '<path>': it is
// read-only. Allow writing it, or choose another name."
wxString ReadOnlyFileMessage(const wxString& path);

// The message of a file that could not be written, in the writer's form: "Cannot write the file '<path>':
// <reason>", the reason ending in a full stop. Callers give their own reasons (a label that could not be
// drawn, an image that could not be encoded) this form too.
wxString CannotWriteMessage(const wxString& path, const wxString& reason);
