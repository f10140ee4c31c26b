#pragma once

#include <vector>
#include <wx/string.h>

#include "data/ColumnBinding.h"

// The wizard counts a query's rows when it runs and reads them again when the fields are loaded; another
// program may write in between. True when every selected store holds exactly the counted rows;
// otherwise false, with a message that gives both counts and says what to do. The record count of
// the labels comes from the first count, so a load that differs would print records empty or leave
// some out.
bool LoadedRowsMatchCount(const std::vector<ColumnBinding>& bindings, int countedRows, wxString* message);
