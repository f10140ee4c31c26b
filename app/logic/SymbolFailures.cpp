/*
 * Appends the labels whose barcode failed to an output message, listing at most ten and counting
 * the rest.
 */
#include "app/logic/SymbolFailures.h"

#include <wx/defs.h>

namespace
{
constexpr size_t ListedFailures = 10;
} // namespace

ExportMessage WithSymbolFailures(const ExportMessage& outcome, const std::vector<SymbolFailure>& failures,
                                 const wxString& incompleteCaption)
{
    if (failures.empty())
        return outcome;
    wxString list = wxT("These labels are missing a barcode that could not be made from their data:\n");
    for (size_t k = 0; k < failures.size() && k < ListedFailures; ++k)
        list += wxString::Format(wxT("Label %lld (record index %lld): %s\n"), failures[k].record + 1,
                                 failures[k].record, failures[k].message);
    if (failures.size() > ListedFailures)
        list += wxString::Format(wxT("and %zu more.\n"), failures.size() - ListedFailures);
    // An empty or information message counts as success and becomes a warning; any other keeps its
    // caption and style with the list appended.
    if (outcome.message.empty() || (outcome.style & wxICON_INFORMATION))
        return ExportMessage{list, incompleteCaption, wxOK | wxICON_WARNING};
    return ExportMessage{outcome.message + wxT("\n") + list, outcome.caption, outcome.style};
}
