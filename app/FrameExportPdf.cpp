/*
 * Exports the design to PDF on a worker thread. The user picks a file, PdfBasePath and PdfParts
 * derive the part files from it by sheet count, and a question guards any part files that already
 * exist. The frame is disabled while m_pdfWorker runs F145, which draws each label cell into the
 * PDF under DesignLock. FinishPdfExport then reports the result and enables the frame again.
 * Symbol failures go into a shared vector that the worker fills and the finishing callback reads.
 */
#include <memory>
#include <mutex>
#include <wx/event.h>
#include <wx/filedlg.h>

#include "app/Frame.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/PdfExport.h"
#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "platform/Prompts.h"

void wxCorvinaFrame::OnExportPdf(wxCommandEvent&)
{
    // An empty design is ignored, and so is a second export while one is still running.
    if (m_objects.empty() || m_pdfWorker.Running())
        return;
    // The chosen file itself is never written, so the toolkit's overwrite question would ask about the
    // wrong file: the question below names the part files.
    const wxString chosen = ChooseFile(wxT("Export to PDF"), wxString(), wxString(),
                                       wxT("PDF files (*.pdf)|*.pdf"), wxFD_SAVE, this);
    if (chosen.empty())
        return;
    const wxString base = PdfBasePath(chosen);
    const std::vector<PdfPart> parts = PdfParts(base, SheetCount());
    const std::vector<wxString> existing = ExistingPartFiles(parts);
    if (!existing.empty() && ShowMessage(PdfOverwriteQuestion(parts, existing), wxT("Export to PDF"),
                                         wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;

    // Written by the worker only, read on the GUI thread once the worker has ended.
    auto failures = std::make_shared<std::vector<SymbolFailure>>();
    // Disabled before the start so that no input reaches the frame while the worker reads the
    // design. If the start fails, it is enabled again at once.
    Disable();
    wxString error;
    const bool started = m_pdfWorker.Start(
        base, [this, failures](const wxString& basePath) { return F145(basePath, failures.get()); },
        [this, failures](const PdfExportResult& result) { FinishPdfExport(result, *failures); }, &error);
    if (!started) {
        Enable();
        ShowMessage(error, wxT("Error"), wxOK | wxICON_ERROR);
    }
}

PdfExportResult wxCorvinaFrame::F145(const wxString& basePath, std::vector<SymbolFailure>* failures)
{
    // Converts design units to PDF points at 72 points per inch. A metric unit is 1/25.4 inch, so
    // it becomes 72/25.4, about 2.835 points.
    const double pointsPerUnit = bUseMetric ? 72.0 / 25.4 : 72.0;
    return WritePdfParts(
        basePath, [this, failures, pointsPerUnit](PdfDocument& pdf, double x, double y, long long record) {
            // Each cell takes the lock on its own, so the GUI thread can take it between cells.
            std::lock_guard<std::mutex> lock(DesignLock());
            DrawLabelCellToPdf(&pdf, m_objects, m_table.get(), x, y, static_cast<int>(record), pointsPerUnit,
                               failures);
        });
}

void wxCorvinaFrame::FinishPdfExport(const PdfExportResult& result,
                                     const std::vector<SymbolFailure>& failures)
{
    const ExportMessage message =
        WithSymbolFailures(PdfExportMessage(result), failures, wxT("Export Incomplete"));
    if (!message.message.empty())
        ShowMessage(message.message, message.caption, message.style);
    // Undoes the Disable made in OnExportPdf before the worker started.
    Enable();
}
