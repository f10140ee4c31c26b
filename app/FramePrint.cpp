#include <mutex>
#include <wx/event.h>

#include "app/Frame.h"
#include "app/QuillonPrinter.h"
#include "app/logic/DesignDrawing.h"
#include "platform/Prompts.h"

void wxCorvinaFrame::OnPrint(wxCommandEvent&)
{
    std::vector<SymbolFailure> failures;
    const bool printed = PrintLabelRun(
        this,
        [this, &failures](wxGraphicsContext* gc, double x, double y, long long record) {
            std::lock_guard<std::mutex> lock(DesignLock());
            DrawLabelCellForOutput(gc, m_objects, m_table.get(), x, y, static_cast<int>(record), &failures);
        },
        m_showPrintDialog);
    if (!printed)
        return;
    const ExportMessage message = WithSymbolFailures(ExportMessage{}, failures, wxT("Printing Incomplete"));
    if (!message.message.empty())
        ShowMessage(message.message, message.caption, message.style);
}
