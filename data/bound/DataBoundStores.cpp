/*
 * Copies store lists entry by entry, with null entries staying null, and reads one record's value
 * from one store.
 */
#include "data/bound/DataBoundStores.h"

DataBoundStores CopyStores(const DataBoundStores& stores)
{
    DataBoundStores copies;
    copies.reserve(stores.size());
    for (const auto& store : stores)
        copies.push_back(store ? std::make_unique<CStringMemoryPool>(*store) : nullptr);
    return copies;
}

wxString RecordValue(const std::unique_ptr<CStringMemoryPool>& store, int record)
{
    // Checked before the cast, where a negative record would become a huge unsigned index.
    if (!store || record < 0)
        return wxString();
    const wxArrayString values = store->GetStrings(static_cast<std::uint64_t>(record), 1);
    return values.empty() ? wxString() : values[0];
}
