#pragma once

#include <wx/string.h>

// The test a typed query must pass before it is run: after optional white space it begins with SELECT,
// in any letter case, followed by at least one white-space character (a line break counts).
bool IsSelectQuery(const wxString& sql);
