#pragma once

#include <string>
#include <vector>

#include "data/ColumnBinding.h"
#include "data/bound/DataBoundStores.h"

// The table the output benchmarks bind their labels to: "labels" (id INTEGER, code TEXT, name TEXT) with
// records rows, the codes "QS-100000" upwards and names "Item k of the spring batch".
void MakeLabelTable(const std::string& path, int records);

// Loads every column of the table at path into bindings, each store sized for the table's texts.
void LoadLabelColumns(const std::string& path, std::vector<ColumnBinding>& bindings);

// A copy of the loaded store of the named column, as a bound text takes it.
DataBoundStores ColumnStores(const std::vector<ColumnBinding>& bindings, const wxString& column);
