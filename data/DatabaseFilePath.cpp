/*
 * Classifies a path by its file status, without opening it, and words the reason a folder or
 * special file cannot be a database.
 */
#include "data/DatabaseFilePath.h"

#include <sys/stat.h>

DatabasePath ExamineDatabasePath(const char* name, std::uint64_t* fileSize)
{
    struct stat status;
    // Any failure of stat, a denied permission included, counts as Missing; stat follows symbolic
    // links.
    if (stat(name, &status) != 0)
        return DatabasePath::Missing;
    if (S_ISDIR(status.st_mode))
        return DatabasePath::Folder;
    if (!S_ISREG(status.st_mode))
        return DatabasePath::NotRegular;
    if (fileSize)
        *fileSize = static_cast<std::uint64_t>(status.st_size);
    return DatabasePath::File;
}

DatabasePath ExamineDatabasePath(const wxString& path, std::uint64_t* fileSize)
{
    // fn_str gives the name in the file system's encoding.
    return ExamineDatabasePath(static_cast<const char*>(path.fn_str()), fileSize);
}

wxString WhyNoDatabaseIn(DatabasePath kind)
{
    switch (kind) {
    case DatabasePath::Folder:
        return wxT("is a folder, not a database file. Choose the database file in it.");
    case DatabasePath::NotRegular:
        return wxT("is not a regular file (a FIFO, a device or a socket), so it holds no database. Choose "
                   "the database file itself.");
    // Both give empty text: a missing path has no reason worded here.
    case DatabasePath::Missing:
    case DatabasePath::File:
        break;
    }
    return wxString();
}
