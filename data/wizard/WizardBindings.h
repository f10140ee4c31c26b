#pragma once

#include <vector>
#include <wx/string.h>
#include <wx/vector.h>

#include "data/ColumnBinding.h"

// The database wizard's result when the chosen columns were loaded into the bindings.
constexpr int DBWIZARD_FIELDS_LOADED = 124;

// Gives every binding whose column index is in `chosen` an empty store for `rowCount` rows (a binary
// store for binary columns, a text store for the others), as large as the listing measured or else
// estimated from the row count, and selects it. A binding of an unknown column type is logged and left
// out. False when a store cannot be made: then no chosen binding keeps a store or its selection, and
// `failedColumn` and `reason` say which column and why.
bool MakeChosenStores(std::vector<ColumnBinding>& bindings, const wxVector<long long>& chosen, int rowCount,
                      wxString& failedColumn, wxString& reason);
// The bindings as a query run described them (index, name, type, measured size), unselected and without
// stores: what a load fills apart from the bindings the design reads.
std::vector<ColumnBinding> BindingsWithoutStores(const std::vector<ColumnBinding>& bindings);
// Hands the stores and selected flags of a finished load over to the bindings it was made from (the same
// columns in the same order).
void TakeLoadedStores(std::vector<ColumnBinding>& bindings, std::vector<ColumnBinding>& loaded);
// Takes the stores and the selected flag back from the bindings whose column index is in `chosen`.
void DropChosenStores(std::vector<ColumnBinding>& bindings, const wxVector<long long>& chosen);
// The first selected binding whose store left out a value that did not fit; null when none did.
const ColumnBinding* FirstBindingWithDroppedValues(const std::vector<ColumnBinding>& bindings);
// The wizard counts a query's rows when it runs and reads them again when the fields are loaded; another
// program may write in between. True when every selected store holds exactly the counted rows;
// otherwise false, with a message that gives both counts and says what to do. The record count of
// the labels comes from the first count, so a load that differs would print records empty or leave
// some out.
bool LoadedRowsMatchCount(const std::vector<ColumnBinding>& bindings, int countedRows, wxString* message);
