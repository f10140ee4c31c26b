#pragma once

#include <functional>
#include <vector>

#include "data/ColumnBinding.h"

// Lets the database wizard load new column bindings in place of the current ones. The wizard starts on
// an empty set of bindings; unless it ends with DBWIZARD_FIELDS_LOADED (124) the bindings and the
// record count held before are put back, so cancelling it loses nothing. Returns the wizard's result.
int ReplaceBindingsThroughWizard(std::vector<ColumnBinding>& bindings,
                                 const std::function<int(std::vector<ColumnBinding>&)>& runWizard);
