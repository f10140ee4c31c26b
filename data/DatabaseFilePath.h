#pragma once

#include <wx/string.h>

// Why a typed path cannot be opened as a database file, for the user to read beside the path: none
// typed, missing, a folder, or not a regular file (a FIFO, a device, a socket). Empty when the path names
// a regular file. Looks at the path only: nothing is opened, so a FIFO cannot block.
wxString WhyNotADatabaseFile(const wxString& path);
