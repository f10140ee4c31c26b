#pragma once

#include <wx/string.h>

// A message box the frame shows when an export ends: text, caption and wxMessageBox style. An empty
// message means there is nothing to say.
struct ExportMessage {
    wxString message;
    wxString caption;
    long style = 0;
};
