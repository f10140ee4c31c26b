#include "data/DatabaseFilePath.h"

#include <sys/stat.h>

wxString WhyNotADatabaseFile(const wxString& path)
{
    if (path.empty())
        return wxT("Type the path of the database file, or choose it with Browse.");
    struct stat status;
    if (stat(path.fn_str(), &status) != 0)
        return wxString::Format(wxT("\"%s\" does not exist."), path);
    if (S_ISDIR(status.st_mode))
        return wxString::Format(wxT("\"%s\" is a folder, not a database file. Choose the file in it."), path);
    if (!S_ISREG(status.st_mode))
        return wxString::Format(wxT("\"%s\" is not a regular file (a FIFO, a device or a socket), so it ")
                                    wxT("holds no database. Choose the database file itself."),
                                path);
    return wxString();
}
