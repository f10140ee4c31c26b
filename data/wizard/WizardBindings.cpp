/*
 * Manages the stores of the wizard's column bindings around a load. MakeChosenStores gives the
 * chosen columns empty stores, BindingsWithoutStores makes bare copies for a load to fill, and
 * TakeLoadedStores moves the filled stores back by position. FirstBindingWithDroppedValues and
 * LoadedRowsMatchCount then check the result, and DropChosenStores takes stores away again, also
 * after a failed MakeChosenStores.
 */
#include "data/wizard/WizardBindings.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <wx/log.h>

#include "data/stores/CBlobMemoryPool.h"
#include "data/stores/CStringMemoryPool.h"

namespace
{
// A first size for a store whose values the data source did not measure; the store grows as it fills.
constexpr std::uint64_t EstimatedBytesPerRow = 50;

// Matches on the column index held in the binding, not on the binding's position in the vector.
bool IsChosen(const ColumnBinding& binding, const wxVector<long long>& chosen)
{
    return std::find(chosen.begin(), chosen.end(), static_cast<long long>(binding.nColumnIndex)) !=
           chosen.end();
}
} // namespace

bool MakeChosenStores(std::vector<ColumnBinding>& bindings, const wxVector<long long>& chosen, int rowCount,
                      wxString& failedColumn, wxString& reason)
{
    // A negative row count is clamped to 0 here, so the estimate gives a capacity of 0 and the
    // store grows as it fills.
    const std::uint64_t rows = static_cast<std::uint64_t>(std::max(rowCount, 0));
    for (ColumnBinding& b : bindings) {
        if (!IsChosen(b, chosen))
            continue;
        if (b.nColumnType < COLUMN_BOOLEAN || b.nColumnType > COLUMN_BINARY) {
            wxLogError(wxT("Unknown data type for memory pool allocation."));
            continue;
        }
        // The measured size wins; unmeasured, 1000 rows give 1000 × 50 = 50000 bytes.
        const std::uint64_t capacity = b.nValueBytes.value_or(rows * EstimatedBytesPerRow);
        try {
            if (b.nColumnType == COLUMN_BINARY)
                b.pPool = std::make_unique<CBlobMemoryPool>(capacity, rowCount);
            else
                b.pPool = std::make_unique<CStringMemoryPool>(capacity, rowCount);
        } catch (const std::exception& e) {
            // Nothing is loaded into a half-made set of stores.
            DropChosenStores(bindings, chosen);
            failedColumn = b.strColumnName;
            reason = e.what();
            return false;
        }
        // Selected only once its store exists; a binding of unknown type above stays unselected.
        b.bSelected = true;
    }
    return true;
}

std::vector<ColumnBinding> BindingsWithoutStores(const std::vector<ColumnBinding>& bindings)
{
    std::vector<ColumnBinding> copies;
    for (const ColumnBinding& b : bindings) {
        copies.emplace_back(b.nColumnIndex, b.strColumnName, b.nColumnType);
        copies.back().nValueBytes = b.nValueBytes;
    }
    return copies;
}

void TakeLoadedStores(std::vector<ColumnBinding>& bindings, std::vector<ColumnBinding>& loaded)
{
    // Pairs by position and stops at the shorter vector; where the loaded binding is unselected,
    // the target keeps its own store and flag.
    for (size_t k = 0; k < bindings.size() && k < loaded.size(); ++k) {
        if (!loaded[k].bSelected)
            continue;
        bindings[k].bSelected = true;
        bindings[k].pPool = std::move(loaded[k].pPool);
    }
}

void DropChosenStores(std::vector<ColumnBinding>& bindings, const wxVector<long long>& chosen)
{
    for (ColumnBinding& b : bindings) {
        if (!IsChosen(b, chosen))
            continue;
        b.bSelected = false;
        b.pPool.reset();
    }
}

const ColumnBinding* FirstBindingWithDroppedValues(const std::vector<ColumnBinding>& bindings)
{
    // The pointer points into `bindings` and is valid only while that vector is not changed.
    for (const ColumnBinding& b : bindings)
        if (b.bSelected && b.pPool && b.pPool->HasDroppedValues())
            return &b;
    return nullptr;
}

bool LoadedRowsMatchCount(const std::vector<ColumnBinding>& bindings, int countedRows, wxString* message)
{
    for (const ColumnBinding& binding : bindings) {
        if (!binding.bSelected || !binding.pPool)
            continue;
        const std::uint64_t loaded = binding.pPool->GetValueCount();
        // A negative count never matches, so any selected store then fails; for 120 counted and
        // 118 loaded, the message gives both numbers.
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
