#include "data/sqlite/SQLiteFileCheck.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "data/DatabaseFilePath.h"

namespace SQLiteSource
{
namespace
{
std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

// SQLite reads the pages missing at the end of a file cut short as zeros, without a word: every value
// of them would load empty. The header says how long the file is where its page count is valid (the
// count's version number equals the change counter); a file with a write-ahead log beside it may keep
// pages there, and is left to SQLite. `sideBase` is the path the files beside it are named after (see
// SideFileBase). Empty when the length is right or cannot be told.
wxString CutShort(const wxString& path, const wxString& sideBase, std::uint64_t fileSize)
{
    struct stat wal;
    const wxString walPath = sideBase + wxT("-wal");
    if (stat(walPath.fn_str(), &wal) == 0 && wal.st_size > 0)
        return wxString();
    unsigned char header[100] = {0};
    std::ifstream file(path.fn_str(), std::ios::binary);
    if (!file.read(reinterpret_cast<char*>(header), sizeof header) ||
        std::string(reinterpret_cast<char*>(header), 16) != std::string("SQLite format 3", 16))
        return wxString(); // not a database: SQLite says so
    const std::uint32_t pageSizeField = BigEndian(header + 16, 2);
    const std::uint64_t pageSize = pageSizeField == 1 ? 65536 : pageSizeField;
    const std::uint32_t changeCounter = BigEndian(header + 24, 4);
    const std::uint64_t pages = BigEndian(header + 28, 4);
    const std::uint32_t validFor = BigEndian(header + 92, 4);
    const bool pageSizeValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if (!pageSizeValid || pages == 0 || validFor != changeCounter || fileSize >= pages * pageSize)
        return wxString(); // a header SQLite itself will find damaged, or one without a valid count
    return CannotRead(path, wxString::Format(wxT("the file is cut short: it holds %llu bytes where its ")
                                                 wxT("header says %llu (%llu pages of %llu bytes). ")
                                                     wxT("Nothing was loaded; use a complete copy of it."),
                                             static_cast<unsigned long long>(fileSize),
                                             static_cast<unsigned long long>(pages * pageSize),
                                             static_cast<unsigned long long>(pages),
                                             static_cast<unsigned long long>(pageSize)));
}

// Only a regular file is a database here: a folder would read as missing, and a FIFO or a device would
// block the read or give no database at all. Empty when the path names a regular file.
wxString NotADatabaseFile(const wxString& path, std::uint64_t& fileSize)
{
    const DatabasePath kind = ExamineDatabasePath(path, &fileSize);
    if (kind == DatabasePath::Missing)
        return wxString::Format(wxT("Cannot open SQLite database: \"%s\" does not exist."), path);
    return kind == DatabasePath::File ? wxString() : CannotRead(path, wxT("it ") + WhyNoDatabaseIn(kind));
}

// SQLite opens the files beside the database by their names: a FIFO there would block the open, a folder
// or device would give no journal at all. It refuses a write-ahead log or shared memory reached through a
// symbolic link, but only once it has made an empty log beside the file. Empty when each that exists is
// a regular file.
wxString NotARegularFileBeside(const wxString& path, const wxString& sideBase)
{
    for (const wxChar* suffix : {wxT("-journal"), wxT("-wal"), wxT("-shm")}) {
        const wxString beside = sideBase + suffix;
        const wxString kept = suffix[1] == 'j'   ? wxT("journal")
                              : suffix[1] == 'w' ? wxT("write-ahead log")
                                                 : wxT("shared memory");
        struct stat status;
        if (suffix[1] != 'j' && lstat(beside.fn_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return CannotRead(path, wxString::Format(wxT("\"%s\" beside it is a symbolic link, which SQLite ")
                                                         wxT("does not follow to the database's %s. Remove ")
                                                             wxT("or rename it, then try again."),
                                                     beside, kept));
        if (stat(beside.fn_str(), &status) == 0 && !S_ISREG(status.st_mode))
            return CannotRead(path, wxString::Format(wxT("\"%s\" beside it is not a regular file (a folder, ")
                                                         wxT("a FIFO, a device or a socket), where SQLite ")
                                                             wxT("keeps the database's %s. Remove or ")
                                                                 wxT("rename it, then try again."),
                                                     beside, kept));
    }
    return wxString();
}
} // namespace

wxString CannotRead(const wxString& path, const wxString& reason)
{
    return wxString::Format(wxT("Cannot read SQLite database \"%s\": %s"), path, reason);
}

wxString SideFileBase(const wxString& path)
{
    char* resolved = realpath(path.fn_str(), nullptr);
    if (!resolved)
        return path;
    const wxString base(resolved, wxConvFile);
    std::free(resolved);
    return base;
}

wxString CheckFile(const wxString& path)
{
    std::uint64_t fileSize = 0;
    wxString error = NotADatabaseFile(path, fileSize);
    const wxString sideBase = SideFileBase(path);
    if (error.empty())
        error = NotARegularFileBeside(path, sideBase);
    if (error.empty())
        error = CutShort(path, sideBase, fileSize);
    return error;
}
} // namespace SQLiteSource
