/*
 * Chooses the message after a print run: none when the print call returned false, an error when
 * records existed but no cell was drawn, and otherwise only the barcode failures.
 */
#include "app/logic/PrintOutcome.h"

#include <wx/defs.h>

ExportMessage PrintRunMessage(bool printed, long long drawnCells, long long records,
                              const std::vector<SymbolFailure>& failures)
{
    if (!printed)
        return ExportMessage{};
    // A run of zero records draws nothing and falls through to the failure list.
    if (records > 0 && drawnCells == 0)
        return ExportMessage{wxT("Nothing was printed: the printer is no longer available. Choose an ")
                                 wxT("available printer and print again."),
                             wxT("Printing Failed"), wxOK | wxICON_ERROR};
    return WithSymbolFailures(ExportMessage{}, failures, wxT("Printing Incomplete"));
}
