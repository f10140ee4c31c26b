/*
 * Prints every label cell through PrintLabelRun, whose callback draws one cell at a time from the
 * design, counting the cells and gathering symbol failures. PrintRunMessage turns the done flag,
 * that count, the record total and the failures into a message, which is shown only when it is not
 * empty.
 */
#include <mutex>
#include <wx/event.h>

#include "app/Frame.h"
#include "app/QuillonPrinter.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/PrintOutcome.h"
#include "objects/LayoutSettings.h"
#include "platform/Prompts.h"

void wxCorvinaFrame::OnPrint(wxCommandEvent&)
{
    std::vector<SymbolFailure> failures;
    // A print that returns as done without drawing a cell made no job (its printer went away).
    long long drawnCells = 0;
    const bool printed = PrintLabelRun(
        this,
        [this, &failures, &drawnCells](wxGraphicsContext* gc, double x, double y, long long record) {
            ++drawnCells;
            // This is the lock the canvas painting takes, held only while this one cell is drawn.
            std::lock_guard<std::mutex> lock(DesignLock());
            DrawLabelCellForOutput(gc, m_objects, m_table.get(), x, y, static_cast<int>(record), &failures);
        },
        m_showPrintDialog);
    const ExportMessage message = PrintRunMessage(printed, drawnCells, nTotalRecords, failures);
    if (!message.message.empty())
        ShowMessage(message.message, message.caption, message.style);
}
