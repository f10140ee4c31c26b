#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <wx/string.h>

#include "data/stores/CMemoryPool.h"

// Kind of a result column as its data source reports it; every kind but binary is held as text.
enum ColumnType {
    COLUMN_BOOLEAN = 0,
    COLUMN_SMALL_INTEGER = 1,
    COLUMN_INTEGER = 2,
    COLUMN_BIG_INTEGER = 3,
    COLUMN_FLOAT = 4,
    COLUMN_DOUBLE = 5,
    COLUMN_TEXT = 6,
    COLUMN_BINARY = 7,
};

// One result column of the wizard's query. It owns its store and is moved, never copied: moving hands
// the store over. Loaders and readers use only selected bindings.
struct ColumnBinding {
    ColumnBinding() = default;
    ColumnBinding(int columnIndex, const wxString& columnName, int columnType)
        : nColumnIndex(columnIndex), strColumnName(columnName), nColumnType(columnType)
    {
    }
    ColumnBinding(ColumnBinding&&) = default;
    ColumnBinding& operator=(ColumnBinding&&) = default;
    ColumnBinding(const ColumnBinding&) = delete;
    ColumnBinding& operator=(const ColumnBinding&) = delete;

    bool bSelected = false;
    int nColumnIndex = 0; // 0-based position in the query's result
    wxString strColumnName;
    int nColumnType = COLUMN_INTEGER;
    std::unique_ptr<CMemoryPool> pPool; // null until the wizard's last step makes the store
    // The bytes the column's values take in a store, when the listing measured them (the SQLite
    // source does); the wizard then makes the store just that large. Empty: the store grows as it fills.
    std::optional<std::uint64_t> nValueBytes;
};
