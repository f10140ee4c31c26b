/*
 * Builds the text of export message boxes: a list capped at ten lines plus a count, and warnings
 * appended to an outcome.
 */
#include "app/logic/ExportMessage.h"

#include <wx/defs.h>

namespace
{
// Lines listed in a message before the rest are only counted.
constexpr size_t ListedLines = 10;
} // namespace

void AppendListedLines(wxString& message, const std::vector<wxString>& lines)
{
    for (size_t k = 0; k < lines.size() && k < ListedLines; ++k)
        message += lines[k] + wxT("\n");
    // Example: for 13 lines, ten are listed and then "and 3 more." is added.
    if (lines.size() > ListedLines)
        message += wxString::Format(wxT("and %zu more.\n"), lines.size() - ListedLines);
}

ExportMessage WithSaveWarnings(const ExportMessage& outcome, const std::vector<wxString>& warnings)
{
    if (warnings.empty())
        return outcome;
    wxString message = outcome.message + wxT("\n");
    AppendListedLines(message, warnings);
    // Only an information-styled outcome is turned into a warning; an error keeps its own style.
    const long style = (outcome.style & wxICON_INFORMATION) ? wxOK | wxICON_WARNING : outcome.style;
    return ExportMessage{message, outcome.caption, style};
}
