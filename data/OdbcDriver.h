#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

// Of the driver descriptions, in the driver manager's order, the one to use for a name prefix (letter
// case ignored): the highest version (first run of digits, 0 without), a Unicode one winning a tie;
// empty when none qualifies.
wxString ChooseOdbcDriver(const wxString& prefix, const wxArrayString& drivers);

// The installed ODBC driver chosen by ChooseOdbcDriver; empty when none or when the driver list
// cannot be read.
wxString FindOdbcDriver(const wxString& prefix);
