#include <mutex>
#include <wx/event.h>
#include <wx/panel.h>

#include "app/Frame.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "panels/ExportPanel.h"
#include "platform/Prompts.h"

namespace
{
void Tell(const ExportMessage& message)
{
    if (!message.message.empty())
        ShowMessage(message.message, message.caption, message.style);
}
} // namespace

bool wxCorvinaFrame::DrawLabelImage(wxGraphicsContext* gc, long long record,
                                    std::vector<SymbolFailure>* failures)
{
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
    const ImageBatchResult result = ExportImages([this, &failures](wxGraphicsContext* gc, long long record) {
        return DrawLabelImage(gc, record, &failures);
    });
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
}
