#pragma once

#include <vector>

#include "app/logic/ExportMessage.h"
#include "app/logic/SymbolFailures.h"

// The message after a print run. `printed` is what the print call returned, `drawnCells` how many label
// cells the printout drew, `records` the run's record count.
// - Not printed: nothing here (a cancelled dialog says nothing; a printing error was told already).
// - Printed with records but no cell drawn: the print system made no job, as happens when the printer
//   chosen in the print dialog went away while the dialog was open; an error that says so.
// - Otherwise the labels whose barcode could not be made, if any (WithSymbolFailures).
ExportMessage PrintRunMessage(bool printed, long long drawnCells, long long records,
                              const std::vector<SymbolFailure>& failures);
