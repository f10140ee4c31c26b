// The message after a print run, from what the print call returned and what the printout drew.

#include <gtest/gtest.h>
#include <wx/defs.h>

#include "app/logic/PrintOutcome.h"

TEST(PrintOutcomeTest, EachRunEndsInTheRightMessage)
{
    const std::vector<SymbolFailure> none;
    const std::vector<SymbolFailure> oneFailed = {{2, wxT("Data too long")}};
    const struct {
        const char* name;
        bool printed;
        long long drawnCells, records;
        const std::vector<SymbolFailure>& failures;
        const wxChar* caption; // empty: no message
    } cases[] = {
        {"printed whole", true, 3, 3, none, wxT("")},
        {"cancelled or failed (told by the print call)", false, 0, 3, none, wxT("")},
        // The print dialog returned as done, but its printer had gone: no page was drawn, no job made.
        {"printer gone while the dialog was open", true, 0, 3, none, wxT("Printing Failed")},
        {"no records: one empty page", true, 0, 0, none, wxT("")},
        {"a barcode could not be made", true, 3, 3, oneFailed, wxT("Printing Incomplete")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ExportMessage message = PrintRunMessage(c.printed, c.drawnCells, c.records, c.failures);
        EXPECT_EQ(message.caption, wxString(c.caption));
        EXPECT_EQ(message.message.empty(), wxString(c.caption).empty());
    }
    const ExportMessage gone = PrintRunMessage(true, 0, 3, none);
    EXPECT_EQ(gone.message,
              wxT("Nothing was printed: the printer is no longer available. Choose an available "
                  "printer and print again."));
    EXPECT_EQ(gone.style, wxOK | wxICON_ERROR);
}
