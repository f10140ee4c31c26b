#include "platform/InPlaceWrite.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileAccess.h"
#include "platform/FileDescriptor.h"
#include "platform/SharedFolderPath.h"
#include "platform/TemporaryFiles.h"

namespace
{

// The bits a file written in place loses with its old contents.
constexpr mode_t SetIdBits = S_ISUID | S_ISGID | S_ISVTX;

// Copies the open file from, from its start to its end, to the open file to at its offset, through a small
// buffer whatever the file's size; copied is the number of bytes. False with errno set.
bool CopyWhole(int from, int to, off_t& copied)
{
    char buffer[65536];
    for (copied = 0;;) {
        const ssize_t read = ::pread(from, buffer, sizeof buffer, copied);
        if (read < 0 && errno == EINTR)
            continue;
        if (read <= 0)
            return read == 0;
        if (!WriteAll(to, buffer, static_cast<size_t>(read)))
            return false;
        copied += read;
    }
}

// Puts the bytes over the open file from its start, cuts it to their length and syncs it; false with errno
// set.
bool Overwrite(int fd, const char* data, std::size_t size)
{
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, data, size) &&
           ::ftruncate(fd, static_cast<off_t>(size)) == 0 && ::fsync(fd) == 0;
}

// The copy of a file's old contents, kept until the new ones are whole and synced.
class OldContentsCopy
{
  public:
    // Writes the copy of the open file, at name in fileFolder, complete, marked and synced, beside the file
    // or else in the temporary folder. Returns 0, or the error number of the failure, with nothing left
    // behind.
    int Make(int fileFolder, const std::string& name, int file)
    {
        m_shownFolder = FolderPath(fileFolder);
        const std::string path = m_shownFolder + "/" + name;
        int failure = EPERM;
        if (!IsAppendOnly(fileFolder)) { // where the copy could never be removed
            if (Write(fileFolder, file, path))
                return 0;
            failure = errno;
        }
        const char* const set = std::getenv("TMPDIR");
        m_shownFolder = set && *set ? set : "/tmp";
        // Followed as the file's own path is: a link another user planted in a shared folder (TMPDIR
        // set to /tmp/<user>, say), or a folder another user made there, does not take the copy into a
        // folder of theirs.
        const int opened = OpenFolder(m_shownFolder, m_temporaryFolder, m_refused);
        if (opened == 0 && Write(m_temporaryFolder.Get(), file, path))
            return 0;
        // The cause in the file's own folder tells more, unless that folder simply takes no new file.
        if (failure != EACCES && failure != EPERM && failure != EROFS)
            return failure;
        m_temporaryFolderFailed = true;
        return opened != 0 ? opened : errno;
    }

    // True when the copy could be made neither beside the file, whose folder takes no new file, nor in the
    // temporary folder, whose failure the error number tells.
    bool TemporaryFolderFailed() const { return m_temporaryFolderFailed; }
    // The link or folder refused on the way to the temporary folder, where the failure is ForeignLink or
    // ForeignFolder.
    const std::string& Refused() const { return m_refused; }
    const std::string& TemporaryFolder() const { return m_shownFolder; }

    // Puts the old contents back over the open file from its start, cuts it to their length and syncs it;
    // false with errno set.
    bool PutBack(int file) const
    {
        off_t copied = 0;
        return ::lseek(file, 0, SEEK_SET) == 0 && CopyWhole(m_copy.Get(), file, copied) && copied == m_size &&
               ::ftruncate(file, m_size) == 0 && ::fsync(file) == 0;
    }

    // Removes the copy; false with errno set.
    bool Remove() const { return ::unlinkat(m_folder, m_name.c_str(), 0) == 0; }

    // Removes what killed saves left in the copy's folder, as a save renamed into place does in its own:
    // the temporary folder, or a folder where saves go in place, sees no rename that would. The copy, made
    // there just now, gives that file system's clock.
    void RemoveLeftoversBeside() const { RemoveLeftovers(m_folder, m_copy.Get()); }

    std::string Shown() const { return m_shownFolder + "/" + m_name; }

  private:
    bool Write(int folder, int file, const std::string& path)
    {
        m_copy.Reset(CreateNamedFile(folder, 0600, m_name));
        if (m_copy.Get() < 0)
            return false;
        if (!CopyWhole(file, m_copy.Get(), m_size) || !MarkAsCopyOf(m_copy.Get(), path) ||
            ::fsync(m_copy.Get()) != 0) {
            const int failure = errno;
            ::unlinkat(folder, m_name.c_str(), 0);
            m_copy.Reset(-1);
            errno = failure;
            return false;
        }
        m_folder = folder;
        return true;
    }

    // The folder's path as the system has it, for the mark and for messages.
    static std::string FolderPath(int folder)
    {
        char path[PATH_MAX];
        const std::string link = "/proc/self/fd/" + std::to_string(folder);
        const ssize_t length = ::readlink(link.c_str(), path, sizeof path);
        return length > 0 && static_cast<size_t>(length) < sizeof path ? std::string(path, length) : ".";
    }

    Descriptor m_temporaryFolder; // held open where the copy goes there
    bool m_temporaryFolderFailed = false;
    std::string m_refused;
    Descriptor m_copy;         // open for reading it back
    off_t m_size = 0;          // the old contents' length
    int m_folder = -1;         // the copy's folder
    std::string m_shownFolder; // its path
    std::string m_name;
};

} // namespace

InPlaceOutcome WriteInPlace(int folder, const std::string& name, const char* data, std::size_t size)
{
    InPlaceOutcome outcome;
    // Never through a link put there meanwhile, and without waiting on a named pipe.
    const Descriptor file(
        ::openat(folder, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status;
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0) {
        outcome.failure = errno;
        return outcome;
    }
    if (!S_ISREG(status.st_mode)) {
        outcome.failure = EINVAL;
        return outcome;
    }
    // Asked of the file as opened, which is what would be written.
    if (status.st_nlink > 1 && IsSharedFolder(folder)) {
        outcome.failure = LinkedInSharedFolder;
        return outcome;
    }
    OldContentsCopy copy;
    if ((outcome.failure = copy.Make(folder, name, file.Get())) != 0) {
        if (copy.TemporaryFolderFailed()) {
            outcome.temporaryFolder = copy.TemporaryFolder();
            outcome.refused = copy.Refused();
        }
        return outcome;
    }
    // The space is taken first where the file system can take it ahead, so that a full disk mostly refuses
    // the save before a byte changes.
    const mode_t mode = status.st_mode & 07777;
    if (size > 0 && ::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS) {
        outcome.failure = errno;
    } else {
        // A saver who may not change the mode (not the owner) has the system clear the bits at the first
        // write.
        const bool cleared = (mode & SetIdBits) && ::fchmod(file.Get(), mode & ~SetIdBits) == 0;
        outcome.overwritten = true;
        if (!Overwrite(file.Get(), data, size)) {
            outcome.failure = errno;
            if (!copy.PutBack(file.Get()) || (cleared && ::fchmod(file.Get(), mode) != 0)) {
                outcome.putBackFailure = errno;
                outcome.copy = copy.Shown();
                return outcome;
            }
        }
    }
    if (!copy.Remove()) {
        outcome.copyLeftFailure = errno;
        outcome.copy = copy.Shown();
    }
    if (outcome.failure == 0)
        copy.RemoveLeftoversBeside();
    return outcome;
}
