/*
 * Fills a stamp from stat for a regular file, and compares two stamps field by field.
 */
#include "platform/FileStamp.h"

#include <sys/stat.h>

bool FileStamp::operator==(const FileStamp& other) const
{
    // Any single difference makes the stamps unequal, even one nanosecond of modification time.
    return device == other.device && inode == other.inode && size == other.size &&
           modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

bool ReadFileStamp(const wxString& path, FileStamp* stamp)
{
    struct stat status;
    // A folder or device fails just like a missing path, and the stamp is then left untouched.
    if (stat(path.fn_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp->device = status.st_dev;
    stamp->inode = status.st_ino;
    stamp->size = status.st_size;
    stamp->modifiedSeconds = status.st_mtim.tv_sec;
    stamp->modifiedNanoseconds = status.st_mtim.tv_nsec;
    return true;
}
