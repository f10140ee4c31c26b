/*
 * Moves the current bindings aside and lets the wizard fill an empty vector. The bindings and the
 * global nTotalRecords are put back unless the wizard reports success.
 */
#include "app/logic/BindingUpdate.h"

#include "data/wizard/WizardBindings.h"
#include "objects/LayoutSettings.h"

int ReplaceBindingsThroughWizard(std::vector<ColumnBinding>& bindings,
                                 const std::function<int(std::vector<ColumnBinding>&)>& runWizard)
{
    std::vector<ColumnBinding> kept = std::move(bindings);
    // A moved-from vector is valid but unspecified, so it is cleared to give the wizard a known
    // empty start.
    bindings.clear();
    const int keptRecords = nTotalRecords;
    const int result = runWizard(bindings);
    if (result != DBWIZARD_FIELDS_LOADED) {
        bindings = std::move(kept);
        nTotalRecords = keptRecords;
    }
    return result;
}
