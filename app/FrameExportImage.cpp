/*
 * Exports labels as images: either the current record from the export panel, or a batch through
 * ExportImages from a menu command. Both paths draw each record through DrawLabelImage, which
 * holds DesignLock while it draws and collects symbol failures into a vector the caller owns. Both
 * then report through WithSymbolFailures and Tell. The batch runs on the GUI thread, so its
 * progress is written straight into the status strip.
 */
#include <chrono>
#include <mutex>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/Frame.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "panels/ExportPanel.h"
#include "platform/Prompts.h"

namespace
{
// An empty message means there is nothing to report, and then no box is shown.
void Tell(const ExportMessage& message)
{
    if (!message.message.empty())
        ShowMessage(message.message, message.caption, message.style);
}
} // namespace

bool wxCorvinaFrame::DrawLabelImage(wxGraphicsContext* gc, long long record,
                                    std::vector<SymbolFailure>* failures)
{
    // A design without objects draws nothing and reports false. This check comes before the lock
    // is taken, and the cell is drawn at the bitmap origin.
    if (m_objects.empty())
        return false;
    std::lock_guard<std::mutex> lock(DesignLock());
    DrawLabelCellForOutput(gc, m_objects, m_table.get(), 0.0, 0.0, static_cast<int>(record), failures);
    return true;
}

void wxCorvinaFrame::OnExportImages(wxCommandEvent&)
{
    if (m_objects.empty())
        return;
    std::vector<SymbolFailure> failures;
    ImageBatchResult result;
    {
        // The batch holds the GUI thread: the busy cursor and a count in the status strip show it works.
        wxBusyCursor busy;
        auto lastShown = std::chrono::steady_clock::now();
        result = ExportImages(
            [this, &failures](wxGraphicsContext* gc, long long record) {
                return DrawLabelImage(gc, record, &failures);
            },
            [this, &lastShown](long long drawn, long long total) {
                const auto now = std::chrono::steady_clock::now();
                // Progress is written at most once every 100 ms. For example, calls 30 ms and 90
                // ms after the last shown count are skipped, and the call at 120 ms is shown. With
                // no status text nothing is written at all.
                if (now - lastShown < std::chrono::milliseconds(100) || !m_positionText)
                    return;
                lastShown = now;
                m_positionText->ChangeValue(
                    wxString::Format(wxT("Exporting images: %lld of %lld"), drawn, total));
                // Update repaints the control at once, because the event loop does not run while
                // the batch holds the thread.
                m_positionText->Update();
            });
        // The count is cleared when the batch ends, inside the block, before the busy cursor goes.
        if (m_positionText)
            m_positionText->ChangeValue(wxString());
    }
    Tell(WithSymbolFailures(ImageBatchMessage(result), failures, wxT("Export Incomplete")));
}

void wxCorvinaFrame::ExportCurrentLabelImage()
{
    const long long record = CurrentLabelRecord();
    std::vector<SymbolFailure> failures;
    wxString error;
    const ImageResult result = RenderLabelToBitmap(
        MakeExportImagePath(record), record,
        [this, &failures](wxGraphicsContext* gc, long long r) { return DrawLabelImage(gc, r, &failures); },
        &error);
    Tell(WithSymbolFailures(CurrentLabelImageMessage(result, error), failures, wxT("Export Incomplete")));
}

void wxCorvinaFrame::BuildExportPanel()
{
    ::BuildExportPanel(m_propertyPanel, this, [this] { ExportCurrentLabelImage(); });
    // Only the address of this byte is passed. Being static, it keeps the same address on every
    // call.
    static const char exportPanel = 0; // what the area shows: the label's export
    PropertyPanelShown(&exportPanel);
}
