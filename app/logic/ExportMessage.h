#pragma once

#include <vector>
#include <wx/string.h>

// A message box the frame shows when an export ends: text, caption and wxMessageBox style. An empty
// message means there is nothing to say.
struct ExportMessage {
    wxString message;
    wxString caption;
    long style = 0;
};

// Adds the first ten of the lines to the message, a line each, and how many more there are.
void AppendListedLines(wxString& message, const std::vector<wxString>& lines);

// The message with the warnings of files that were saved but not confirmed on disk after its text (the
// first ten, and how many more): a success message keeps its caption and becomes a warning. Unchanged
// without warnings.
ExportMessage WithSaveWarnings(const ExportMessage& outcome, const std::vector<wxString>& warnings);
