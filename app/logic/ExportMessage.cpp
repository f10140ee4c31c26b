#include "app/logic/ExportMessage.h"

#include <wx/defs.h>

namespace
{
constexpr size_t ListedWarnings = 10;
} // namespace

ExportMessage WithSaveWarnings(const ExportMessage& outcome, const std::vector<wxString>& warnings)
{
    if (warnings.empty())
        return outcome;
    wxString message = outcome.message + wxT("\n");
    for (size_t k = 0; k < warnings.size() && k < ListedWarnings; ++k)
        message += warnings[k] + wxT("\n");
    if (warnings.size() > ListedWarnings)
        message += wxString::Format(wxT("and %zu more.\n"), warnings.size() - ListedWarnings);
    const long style = (outcome.style & wxICON_INFORMATION) ? wxOK | wxICON_WARNING : outcome.style;
    return ExportMessage{message, outcome.caption, style};
}
