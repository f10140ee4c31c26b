/*
 * Checks that every selected column's store holds exactly as many values as the query was counted
 * to give.
 */
#include "data/LoadedRowCount.h"

bool LoadedRowsMatchCount(const std::vector<ColumnBinding>& bindings, int countedRows, wxString* message)
{
    for (const ColumnBinding& binding : bindings) {
        // Unselected bindings and bindings without a store are skipped.
        if (!binding.bSelected || !binding.pPool)
            continue;
        const std::uint64_t loaded = binding.pPool->GetValueCount();
        // A negative count never matches, so the first filled store then fails the check.
        if (countedRows >= 0 && loaded == static_cast<std::uint64_t>(countedRows))
            continue;
        *message = wxString::Format(wxT("The data changed after the query was run: it gave %d records then ")
                                        wxT("and %llu now. Nothing was loaded. Run the query again and ")
                                            wxT("load the fields once more."),
                                    countedRows, static_cast<unsigned long long>(loaded));
        return false;
    }
    return true;
}
