#pragma once

#include <cstdint>
#include <wx/string.h>

// What tells a file's present contents from earlier ones without reading them: the device and inode (a
// file saved by renaming a new one over it), the size and the modification time to the nanosecond.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at the path (links followed); false when there is no such file or it is no
// regular file.
bool ReadFileStamp(const wxString& path, FileStamp* stamp);
