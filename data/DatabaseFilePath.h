#pragma once

#include <cstdint>
#include <wx/string.h>

// What a path names, for opening it as a database file. Looks at the path only: nothing is opened, so a
// FIFO cannot block.
enum class DatabasePath {
    Missing,    // nothing there, or nothing the user may look at
    Folder,     // a folder
    NotRegular, // a FIFO, a device or a socket
    File,       // a regular file
};

// What the path names; fileSize, when given, receives a regular file's size.
DatabasePath ExamineDatabasePath(const wxString& path, std::uint64_t* fileSize = nullptr);
// The same for a name in the file system's encoding, for a thread that uses no wxString.
DatabasePath ExamineDatabasePath(const char* name, std::uint64_t* fileSize = nullptr);

// Why a folder or a file that is not regular holds no database, as it follows the path's name or "it":
// "is a folder, not a database file. Choose the database file in it." Empty for the other kinds.
wxString WhyNoDatabaseIn(DatabasePath kind);
