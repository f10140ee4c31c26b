/*
 * Splits an export of the sheets into PDF files of at most SheetsPerPdfFile sheets each, named
 * from the path the user chose, and builds the questions and messages around writing them. The
 * order of calls is PdfBasePath, then PdfParts, then ExistingPartFiles and PdfOverwriteQuestion
 * before writing, then WritePdfParts, which builds the parts again from SheetCount, and then
 * PdfExportMessage. A part that fails is recorded, and the later parts are still written.
 */
#include "app/logic/PdfExport.h"

#include <exception>
#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "platform/PdfDocument.h"
#include "platform/SafeFileWrite.h"

wxString PdfBasePath(const wxString& chosenPath)
{
    const wxFileName chosen(chosenPath);
    // "labels.pdf" becomes "labels", whose parts are "labels_1.pdf", "labels_2.pdf" and so on; a
    // path without an extension is used as it is.
    if (!chosen.HasExt())
        return chosenPath;
    // Everything before the file name stays as typed; only ".ext" at the end goes.
    return chosenPath.Left(chosenPath.length() - chosen.GetExt().length() - 1);
}

wxString PdfPartPath(const wxString& basePath, int part)
{
    return wxString::Format(wxT("%s_%d.pdf"), basePath, part);
}

std::vector<PdfPart> PdfParts(const wxString& basePath, int sheetCount)
{
    std::vector<PdfPart> parts;
    for (int first = 0, number = 1; first < sheetCount; first += SheetsPerPdfFile, ++number) {
        // With N sheets per file, 2N + 1 sheets give the ranges [0, N), [N, 2N) and [2N, 2N + 1);
        // zero sheets give no parts.
        const int end = sheetCount - first > SheetsPerPdfFile ? first + SheetsPerPdfFile : sheetCount;
        parts.push_back(PdfPart{number, first, end, PdfPartPath(basePath, number)});
    }
    return parts;
}

std::vector<wxString> ExistingPartFiles(const std::vector<PdfPart>& parts)
{
    std::vector<wxString> existing;
    for (const PdfPart& part : parts)
        if (wxFileExists(part.path))
            existing.push_back(part.path);
    return existing;
}

namespace
{

constexpr size_t ListedFiles = 10;

wxString FileList(const std::vector<wxString>& paths)
{
    wxString list;
    for (size_t k = 0; k < paths.size() && k < ListedFiles; ++k)
        list += paths[k] + wxT("\n");
    // Thirteen paths list the first ten and then "and 3 more".
    if (paths.size() > ListedFiles)
        list += wxString::Format(wxT("and %zu more\n"), paths.size() - ListedFiles);
    return list;
}

} // namespace

wxString PdfOverwriteQuestion(const std::vector<PdfPart>& parts, const std::vector<wxString>& existingFiles)
{
    std::vector<wxString> written;
    for (const PdfPart& part : parts)
        written.push_back(part.path);
    const wxString files = written.size() == 1
                               ? wxT("The export writes this file:\n")
                               : wxString::Format(wxT("The export writes %zu files:\n"), written.size());
    return files + FileList(written) + wxT("\nThese files already exist and will be replaced:\n") +
           FileList(existingFiles) + wxT("\nReplace them?");
}

namespace
{

// Writes one part: its sheets, one page each, then the file. False with the reason on failure, naming
// the file; a warning when the file was saved but not confirmed on disk.
bool WritePart(const PdfPart& part, const PdfCellDrawer& drawCell, wxString* reason, wxString* warning)
{
    const wxString unit = bUseMetric ? wxT("mm") : wxT("in");
    const int orientation = dSheetWidth > dSheetHeight ? wxLANDSCAPE : wxPORTRAIT;
    // This is declared outside the try so the handler can name the last record drawn; it stays -1
    // when the failure comes before any cell.
    long long record = -1;
    try {
        PdfDocument pdf(orientation, dSheetWidth, dSheetHeight, unit);
        pdf.SetCreator(wxT("Quillon"));
        for (int sheet = part.firstSheet; sheet < part.endSheet; ++sheet) {
            if (!pdf.AddPage()) {
                *reason = CannotWriteMessage(part.path, wxT("a page could not be made."));
                return false;
            }
            ForEachLabelCell(sheet, [&](const LabelCell& cell) {
                // Cells past the last record, on the final sheet, are left empty.
                if (cell.record >= nTotalRecords)
                    return;
                record = cell.record;
                drawCell(pdf, cell.x, cell.y, cell.record);
            });
        }
        // The save decides the result; it may set a warning even when it returns true.
        return pdf.SaveAsFile(part.path, reason, warning);
    } catch (const std::exception& failure) {
        const wxString what = wxString::FromUTF8(failure.what());
        wxLogError(wxT("Error rendering item at index %lld: %s"), record, what);
        *reason = CannotWriteMessage(
            part.path, wxString::Format(wxT("error rendering item at index %lld: %s."), record, what));
        return false;
    }
}

} // namespace

PdfExportResult WritePdfParts(const wxString& basePath, const PdfCellDrawer& drawCell)
{
    PdfExportResult result;
    result.sheets = SheetCount();
    for (const PdfPart& part : PdfParts(basePath, result.sheets)) {
        wxString reason, warning;
        if (WritePart(part, drawCell, &reason, &warning))
            result.written.push_back(part.path);
        else
            result.failures.push_back(reason);
        // Warnings are kept whether or not the part succeeded, so a part can appear in both lists.
        if (!warning.empty())
            result.warnings.push_back(warning);
    }
    return result;
}

ExportMessage PdfExportMessage(const PdfExportResult& result)
{
    if (result.Completed())
        return WithSaveWarnings(ExportMessage{wxT("PDF export completed successfully."), wxT("Export Done"),
                                              wxOK | wxICON_INFORMATION},
                                result.warnings);
    if (result.failures.empty())
        return ExportMessage{};
    wxString message = wxT("PDF export failed; these files were not written:\n");
    for (const wxString& failure : result.failures)
        message += failure + wxT("\n");
    return WithSaveWarnings(ExportMessage{message, wxT("Export Failed"), wxOK | wxICON_ERROR},
                            result.warnings);
}
