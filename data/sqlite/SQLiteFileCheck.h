#pragma once

#include <wx/string.h>

// What an SQLite file must be before SQLite opens it, and the words of a failure that names it.
namespace SQLiteSource
{
// Failures that concern the file rather than the query: every message names the file.
wxString CannotRead(const wxString& path, const wxString& reason);

// SQLite names the files beside the database after the file that symbolic links on the path lead to,
// not after the links: those are the files to look at. The path itself when it cannot be resolved.
wxString SideFileBase(const wxString& path);

// Why the file cannot be opened as it is now: missing, not a regular file, a file beside it that is not
// one, cut short; empty when it can.
wxString CheckFile(const wxString& path);
} // namespace SQLiteSource
