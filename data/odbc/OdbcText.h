#pragma once

#include <sql.h>
#include <vector>
#include <wx/string.h>

// ODBC wide text is UTF-16 under unixODBC, whatever the size of wchar_t.

// The text as zero-terminated ODBC wide text.
std::vector<SQLWCHAR> ToOdbcText(const wxString& text);
// `length` units of ODBC wide text (up to the first zero unit when it comes earlier).
wxString FromOdbcText(const SQLWCHAR* text, size_t length);
