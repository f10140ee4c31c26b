#include "platform/SafeFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/InPlaceWrite.h"
#include "platform/SharedFolderPath.h"
#include "platform/TemporaryFiles.h"

// How a save is written. A save takes one of two paths:
// - Renamed into place, for a new file and for a file of one name whose access the new one can be given:
//   the bytes go to a temporary file in the same folder, which takes the old file's owner, group,
//   permission bits and access control list before any byte, is flushed to the disk, closed and checked,
//   and is renamed over the file's name. Where the file system can, the temporary file has no name until it
//   is complete (O_TMPFILE), so a save killed while it writes leaves nothing behind; elsewhere, and where the
//   complete file cannot be linked (no /proc, links refused), it is made under its temporary name. Either
//   way it carries an extended attribute of the program's own, the mark, from before it holds a byte until
//   it has its final name; then the mark is taken off. A save killed between the rename and that leaves the
//   saved file itself marked, under its own name: no save removes a file of such a name, and the next save
//   replaces it with an unmarked one. The new file carries no other extended attribute of the old one: those
//   the old file had (user.*, security labels) are lost with it.
// - Written in place (WriteInPlace), as the toolkit's own file replacing does, where a rename cannot keep
//   the access (the saver cannot give the new file the old one's owner or group, as a member of a file's
//   group saving it, or the file system keeps no permission bits the saver can set), where the file has other
//   names (hard links), which a rename would leave holding the old contents, where the folder takes no new
//   file while the file itself may be written (a folder the user may not write, an immutable or append-only
//   folder, a read-only folder a file is mounted into, as containers give a settings file), or where a file
//   is mounted at the name (a bind mount), which no rename replaces. Where the folder takes one, the contents
//   are first written whole and synced in a marked temporary file, which shows the disk holds them, and that
//   file is removed. Then the old contents are copied aside, whole and synced, beside the file or in the
//   user's temporary folder; no copy, no write. The file's own bytes are then overwritten, it is cut to the
//   new length and synced; on a failure there the old contents and mode are put back. The file keeps its
//   owner, group, mode, access control list, extended attributes (but the file capabilities, which the
//   system takes off any file written) and links. A kill while the new bytes go over the old ones is the one
//   thing that leaves the file torn, and then the copy stays as the way back: a file named ".quillon-" and
//   eight letters or digits, readable by its maker alone, carrying the extended attribute
//   user.quillon.original, which holds the file's path (getfattr -n user.quillon.original shows it), where
//   the file system keeps attributes and one that long (ext4 keeps no path over about 4,000 bytes); no save
//   removes it.
// In an append-only folder, where no name can be removed, a new file is written without a name and linked at
// its own once complete (where the file system cannot, nothing is made), and a file already there is written
// in place, its copy in the temporary folder.
// The path is followed one name at a time (OpenPathEnd), keeping the system's rules for shared folders
// whether the system has them switched on or not: a link there is followed only when it is the saver's or
// the folder's owner's, and a file there that is neither's is not written. Nor is a file of several names
// there: any user may have linked it there to a file of the saver's, and a write in place would go through
// to it. The temporary folder that takes copies of old contents is refused where it, or a folder on the way
// to it, is another user's in a shared folder. The folder is held open for the whole write, and the
// temporary file is created, renamed and removed relative to it: a folder moved or renamed meanwhile still
// gets its file, or loses its temporary file, wherever it now is. The temporary file has a short name of its
// own, so every name the file system accepts can be written.
// Once the file is renamed into place the folder is synced, so that the new file outlives a power cut, and
// the temporary files that earlier saves of the same user left there when they were killed are removed
// (RemoveLeftovers); a save written in place does that in the folder of its copy, the temporary folder too.
// A folder the user may search and write but not read (a drop folder, of mode 0733 or 1733) takes saves on
// both paths, with what needs no right to read it: names are made, renamed and removed in it, and its status
// read, through a descriptor that only reaches them (O_PATH), and whether it is append-only comes from its
// status (statx). Three things need the folder read, and are done otherwise or not at all there: the folder
// cannot be synced, so the whole file system it lies on is (syncfs), which takes the new name to the disk
// too; it cannot be listed, so the temporary files killed saves left in it stay; and where its file system
// does not tell the append-only attribute in the status, that is not known, and taken as not set.

namespace
{

// What a user can do about a cause, where there is something: a sentence to follow the cause.
wxString Remedy(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return wxT(" Choose a folder you can write to.");
    case ENOSPC:
    case EDQUOT:
        return wxT(" Make room on the disk, or choose another disk.");
    case EFBIG:
        return wxT(" Choose a disk that takes files this large.");
    case EROFS:
        return wxT(" Choose a folder on a disk that can be written to.");
    case ENOENT:
    case ENOTDIR:
        return wxT(" Choose a folder that exists.");
    case ENAMETOOLONG:
        return wxT(" Choose a shorter name.");
    default:
        return wxString();
    }
}

wxString Cause(int errorNumber)
{
    return wxString::FromUTF8(std::strerror(errorNumber)) + wxT(".");
}

bool FailWith(const wxString& path, const wxString& reason, wxString* error)
{
    if (error)
        *error = CannotWriteMessage(path, reason);
    return false;
}

bool Fail(const wxString& path, int errorNumber, wxString* error)
{
    return FailWith(path, Cause(errorNumber) + Remedy(errorNumber), error);
}

// Why a link on the way to a file or folder is not followed.
wxString ForeignLinkOnTheWay(const std::string& link)
{
    return wxString::Format(
        wxT("the symbolic link '%s' on the way to it was made by another user in a shared "
            "folder"),
        wxString(link.c_str(), wxConvFile));
}

wxString ReadOnlyReason()
{
    return wxT("it is read-only. Allow writing it, or choose another name.");
}

// The largest file this process may write (ulimit -f): a write beyond it would end the process (SIGXFSZ)
// where the signal is not ignored, so larger contents are refused as too large before a byte is written.
unsigned long long SizeLimit()
{
    struct rlimit limit;
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
               ? static_cast<unsigned long long>(limit.rlim_cur)
               : ~0ULL;
}

// Why contents are refused under the size limit, and the remedy: a higher limit, as any disk would need it.
// what: "File too large", or what else the limit does not allow.
wxString OverSizeLimit(const wxString& what)
{
    return what + wxT(" for the size limit the program runs under (ulimit -f). Start the program under a "
                      "higher limit");
}

// Fills a new temporary file: the access of the file it replaces (old, when there is one) before any
// byte, then the contents, synced to the disk. kept tells whether the file has all of old's access. False
// with errno set.
bool Fill(int fd, const FileAccess* old, const char* data, std::size_t size, bool& kept)
{
    kept = !old || GiveFileAccess(fd, *old);
    return WriteAll(fd, data, size) && ::fsync(fd) == 0;
}

// Writes the contents into a new file of the folder, complete and on the disk, under a temporary name,
// marked and locked. Where the file system can, the file has no name until it is complete, so that a save
// killed meanwhile leaves nothing behind. Where it has no unnamed files, or the complete file cannot be
// linked (no /proc to link it through, links refused), the contents go to a file made under its temporary
// name. Returns its descriptor, or -1 with errno set and nothing left in the folder. When the file could
// not be given the access of old (kept false), it is complete and synced but has no name left, and goes
// with its descriptor: it showed that the disk holds the contents.
int WriteTemporaryFile(int folder, const FileAccess* old, const char* data, std::size_t size,
                       std::string& temporary, bool& kept)
{
    // A new file gets 0666 through the umask, as any new file does; one that replaces a file starts
    // readable by its owner alone and takes the old file's access before any byte is written.
    const mode_t mode = old ? 0600 : 0666;
    const int unnamed = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0) {
        MarkAndLock(unnamed);
        if (!Fill(unnamed, old, data, size, kept)) {
            const int failure = errno;
            ::close(unnamed);
            errno = failure;
            return -1;
        }
        if (!kept || LinkUnnamedFile(folder, unnamed, temporary))
            return unnamed;
        ::close(unnamed);
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return -1;
    }
    const int named = CreateNamedFile(folder, mode, temporary);
    if (named < 0)
        return -1;
    const bool filled = Fill(named, old, data, size, kept);
    if (!filled || !kept) {
        const int failure = errno;
        ::unlinkat(folder, temporary.c_str(), 0);
        temporary.clear();
        if (filled)
            return named;
        ::close(named);
        errno = failure;
        return -1;
    }
    return named;
}

// The access of the file at name in the folder, a regular file the user may write (or root), and whether
// it is append-only. False with errno set.
bool ReadAccessOf(int folder, const std::string& name, FileAccess& access, bool& appendOnly)
{
    // Opened without following a link put there meanwhile, and without waiting on a named pipe; a file
    // the user may write but not read is opened for writing, and left as it was.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor file(::openat(folder, name.c_str(), O_RDONLY | flags));
    if (file.Get() < 0 && errno == EACCES)
        file.Reset(::openat(folder, name.c_str(), O_WRONLY | flags));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        return false;
    appendOnly = IsAppendOnly(file.Get());
    return ReadFileAccess(file.Get(), status, access);
}

void AddWarning(wxString* warning, const wxString& text)
{
    if (warning)
        *warning += (warning->empty() ? wxString() : wxString(wxT("\n"))) + text;
}

// The new name, and the removals, reach the disk: without this a power cut soon after the save could bring
// the old file back. File systems that cannot sync a folder say so with EINVAL. A folder open only to reach
// the names in it (one the user may not read) cannot be synced itself: the file system it lies on is synced
// whole instead, through the file just written there, which takes the new name to the disk too, at the cost
// of whatever else waits to be written there. The file is in place whatever the sync says, so a failure
// here is a warning, not a failure.
void SyncFolder(int folder, int file, const wxString& path, wxString* warning)
{
    const int flags = ::fcntl(folder, F_GETFL);
    const bool synced =
        flags >= 0 && (flags & O_PATH) ? ::syncfs(file) == 0 : ::fsync(folder) == 0 || errno == EINVAL;
    if (!synced) {
        const wxString cause = wxString::FromUTF8(std::strerror(errno));
        AddWarning(warning, wxString::Format(wxT("The file '%s' was saved, but the system could not confirm "
                                                 "that it is safely on disk: %s."),
                                             path, cause));
    }
}

// Makes a new file in an append-only folder, where a temporary name could never be removed or renamed: it
// is written without a name, complete and synced, and then linked at its own. Where the file system has no
// unnamed files, or the complete file cannot be linked, nothing is made.
bool CreateInAppendOnlyFolder(int folder, const std::string& name, const wxString& path, const char* data,
                              std::size_t size, wxString* error, wxString* warning)
{
    const wxString cannot = wxT("the folder is append-only (nothing made in it can be removed), and the file "
                                "system cannot make a file there whole at once. Choose another folder.");
    const Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (file.Get() < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? FailWith(path, cannot, error)
                                                                         : Fail(path, errno, error);
    if (!WriteAll(file.Get(), data, size) || ::fsync(file.Get()) != 0)
        return Fail(path, errno, error);
    if (!LinkUnnamedFileAs(folder, file.Get(), name))
        return errno == ENOENT || errno == EPERM ? FailWith(path, cannot, error) : Fail(path, errno, error);
    SyncFolder(folder, file.Get(), path, warning);
    return true;
}

// Why the temporary folder took no copy of a file's old contents.
wxString TemporaryFolderCause(const InPlaceOutcome& outcome)
{
    if (outcome.failure == ForeignLink)
        return ForeignLinkOnTheWay(outcome.refused) + wxT(", and such a link is not followed");
    if (outcome.failure == ForeignFolder)
        return wxString::Format(
            wxT("the folder '%s' is another user's in a shared folder, and such a folder is "
                "not used"),
            wxString(outcome.refused.c_str(), wxConvFile));
    return wxString::FromUTF8(std::strerror(outcome.failure));
}

// Writes the file in place (WriteInPlace), and says what became of it.
bool WriteOver(int folder, const std::string& name, const struct stat& old, const wxString& path,
               const char* data, std::size_t size, wxString* error, wxString* warning)
{
    // The old contents are copied aside first, which the size limit must allow too.
    if (static_cast<unsigned long long>(old.st_size) > SizeLimit())
        return FailWith(path,
                        OverSizeLimit(wxT("its old contents, copied aside while it is written in place, are "
                                          "too large")) +
                            wxT(", or choose another name."),
                        error);
    const InPlaceOutcome outcome = WriteInPlace(folder, name, data, size);
    const wxString copy(outcome.copy.c_str(), wxConvFile);
    if (outcome.failure == 0) {
        if (outcome.copyLeftFailure != 0)
            AddWarning(warning, wxString::Format(
                                    wxT("The file '%s' was saved, but the copy of its old contents, "
                                        "'%s', could not be removed: %s."),
                                    path, copy, wxString::FromUTF8(std::strerror(outcome.copyLeftFailure))));
        return true;
    }
    if (outcome.failure == LinkedInSharedFolder)
        return FailWith(
            path,
            wxT("it is a file of several names (hard links) in a shared folder, where another user "
                "may have linked it to a file of yours, and such a file is not written. Choose "
                "another name."),
            error);
    if (outcome.failure == EACCES && ::faccessat(folder, name.c_str(), R_OK, AT_EACCESS) != 0)
        return FailWith(path,
                        wxT("it may be written but not read, so its old contents could not be kept until the "
                            "new ones are whole. Allow reading it, or choose another name."),
                        error);
    if (!outcome.temporaryFolder.empty())
        return FailWith(
            path,
            wxString::Format(wxT("it must be written in place, and the copy of its old contents, kept "
                                 "until the new ones are whole, could be made neither beside it nor "
                                 "in the temporary folder '%s': %s. Set TMPDIR to a folder you can "
                                 "write to, with room for the copy, or choose a folder you can "
                                 "write to."),
                             wxString(outcome.temporaryFolder.c_str(), wxConvFile),
                             TemporaryFolderCause(outcome)),
            error);
    if (outcome.putBackFailure != 0)
        return FailWith(
            path,
            wxString::Format(wxT("%s Its old contents could not be put back (%s): they are kept in "
                                 "'%s'."),
                             Cause(outcome.failure),
                             wxString::FromUTF8(std::strerror(outcome.putBackFailure)), copy),
            error);
    const wxString left = outcome.copyLeftFailure != 0
                              ? wxString::Format(wxT(" A copy of its old contents is left in '%s'."), copy)
                              : wxString();
    if (outcome.overwritten)
        return FailWith(path,
                        Cause(outcome.failure) + wxT(" The file keeps its old contents.") + left +
                            Remedy(outcome.failure),
                        error);
    return FailWith(path, Cause(outcome.failure) + left + Remedy(outcome.failure), error);
}

} // namespace

bool WriteFileSafely(const wxString& path, const void* data, std::size_t size, wxString* error,
                     wxString* warning, const std::function<void()>& beforeRename)
{
    if (warning)
        warning->clear();
    const std::string given(path.fn_str());
    if (given.empty() || given.back() == '/')
        return Fail(path, EISDIR, error);
    if (size > SizeLimit())
        return FailWith(path, OverSizeLimit(wxT("File too large")) + wxT("."), error);

    Descriptor folder;
    std::string name, link;
    if (const int failure = OpenPathEnd(given, folder, name, link)) {
        if (failure != ForeignLink)
            return Fail(path, failure, error);
        const wxString refused =
            link.empty() ? wxString(wxT("it is a symbolic link that another user made in a shared folder"))
                         : ForeignLinkOnTheWay(link);
        return FailWith(path,
                        refused + wxT(", and such a link is not followed. Delete the link, or choose "
                                      "another name."),
                        error);
    }

    struct stat old;
    const bool replacing = ::fstatat(folder.Get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    // Only a regular file is replaced: a rename over a named pipe, a device or a socket would put a
    // plain file in its place, and whoever reads or writes through it would never learn.
    if (replacing && !S_ISREG(old.st_mode))
        return FailWith(path, wxT("it is not a regular file. Choose another name."), error);
    // Another user's file in a shared folder may have been put there for the saver to write into, and read
    // afterwards; the system refuses to create such a file (fs.protected_regular), and so does the writer.
    if (replacing && IsAnotherUsersInSharedFolder(folder.Get(), old.st_uid))
        return FailWith(path,
                        wxT("it is a file that another user made in a shared folder, and such a file is not "
                            "written. Choose another name."),
                        error);
    // A file the user may not write (made read-only to keep it) is not replaced, as a program that opens
    // it for writing would be refused. Root may write any file, and still can.
    if (replacing && ::faccessat(folder.Get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
        if (errno == EROFS)
            return Fail(path, errno, error);
        if (errno == EACCES || errno == EPERM)
            return FailWith(path, ReadOnlyReason(), error);
    }
    FileAccess access;
    bool appendOnlyFile = false;
    if (replacing && !ReadAccessOf(folder.Get(), name, access, appendOnlyFile))
        return Fail(path, errno, error);
    if (appendOnlyFile)
        return FailWith(path,
                        wxT("it is append-only: what it holds may be added to, not replaced. Choose another "
                            "name."),
                        error);
    const char* const bytes = static_cast<const char*>(data);
    if (IsAppendOnly(folder.Get()))
        return replacing ? WriteOver(folder.Get(), name, old, path, bytes, size, error, warning)
                         : CreateInAppendOnlyFolder(folder.Get(), name, path, bytes, size, error, warning);
    std::string temporary;
    bool kept = true;
    const int fd =
        WriteTemporaryFile(folder.Get(), replacing ? &access : nullptr, bytes, size, temporary, kept);
    // The folder takes no new file, but the file itself may be written (a folder the user may not write,
    // or a read-only one holding a file mounted into it, as containers give a settings file); or a new
    // file cannot be given the old one's access, which a rename would change; or the file has other names
    // (hard links), which a rename would leave with the old contents: the file is written in place. The
    // contents were complete and synced in a temporary file first, where the folder took one.
    const bool otherNames = replacing && old.st_nlink > 1;
    const bool noNewFile = errno == EACCES || errno == EPERM || errno == EROFS;
    if ((fd < 0 && replacing && noNewFile) || (fd >= 0 && (!kept || otherNames))) {
        if (fd >= 0)
            ::close(fd);
        if (!temporary.empty())
            ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return WriteOver(folder.Get(), name, old, path, bytes, size, error, warning);
    }
    if (fd < 0)
        return Fail(path, errno, error);
    // Shares the lock of fd and holds it beyond fd's close, until the file is saved; the mark is taken
    // off through it once the file has its final name.
    const Descriptor saved(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    bool written = saved.Get() >= 0;
    int failure = written ? 0 : errno;
    // A file of the user's whose name is of the temporary files' pattern must never carry the mark under
    // that name, or a later save would take it for a leftover: the mark goes before the rename.
    if (written && IsTemporaryName(name.c_str()) && !Unmark(fd)) {
        written = false;
        failure = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (written && beforeRename)
        beforeRename();
    if (written && ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        // A file mounted at its name (a bind mount) cannot be replaced, but may be written.
        if (failure == EBUSY && replacing)
            return WriteOver(folder.Get(), name, old, path, bytes, size, error, warning);
        return Fail(path, failure, error);
    }
    // The mark comes off only now that the file has its name: a save killed before the rename leaves its
    // temporary file with the mark, which a later save removes. One killed between the rename and this
    // leaves the saved file itself with the mark, under its own name: no save removes it (only names of the
    // temporary files' pattern are removed, and the file of such a name lost the mark before the rename),
    // and the next save over it leaves it unmarked. Only where the file system keeps no extended
    // attributes, or killed between creating a named file and marking it, is a temporary file left
    // unmarked, and stays.
    if (!Unmark(saved.Get()))
        AddWarning(warning,
                   wxString::Format(wxT("The file '%s' was saved, but the mark of an unfinished save "
                                        "could not be taken off it: %s."),
                                    path, wxString::FromUTF8(std::strerror(errno))));
    RemoveLeftovers(folder.Get(), saved.Get());
    SyncFolder(folder.Get(), saved.Get(), path, warning);
    return true;
}

wxString ReadOnlyFileMessage(const wxString& path)
{
    return CannotWriteMessage(path, ReadOnlyReason());
}

wxString CannotWriteMessage(const wxString& path, const wxString& reason)
{
    return wxString::Format(wxT("Cannot write the file '%s': %s"), path, reason);
}
