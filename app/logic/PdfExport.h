#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

#include "app/logic/ExportMessage.h"

class PdfDocument;

// The run of labels as PDF files: one page per sheet, the page the sheet's size in the layout's unit,
// at most SheetsPerPdfFile pages a file. Reads LayoutSettings; uses no window-system object, so the
// export worker may call everything here.

constexpr int SheetsPerPdfFile = 50;

// The path the part files are named after: the chosen path without the extension of its file name.
// A dot in a folder name, or a file name without an extension, leaves the path as it is.
wxString PdfBasePath(const wxString& chosenPath);

// "%s_%d.pdf" of the base path and the part number (from 1).
wxString PdfPartPath(const wxString& basePath, int part);

// One part file: its number (from 1), the sheets it holds [firstSheet, endSheet) and its path.
struct PdfPart {
    int number;
    int firstSheet;
    int endSheet;
    wxString path;
};

// The part files a run of sheetCount sheets makes; none for no sheets.
std::vector<PdfPart> PdfParts(const wxString& basePath, int sheetCount);

// The paths among the parts' that name existing files.
std::vector<wxString> ExistingPartFiles(const std::vector<PdfPart>& parts);

// The question asked before existing files are replaced: it names the files the export writes and
// those of them that exist (the first ten of each list, and how many more).
wxString PdfOverwriteQuestion(const std::vector<PdfPart>& parts, const std::vector<wxString>& existingFiles);

// Draws the design of one label cell for a record; the cell's top-left corner in document units.
// May throw a standard exception, which fails the part being written.
using PdfCellDrawer = std::function<void(PdfDocument& pdf, double x, double y, long long record)>;

struct PdfExportResult {
    int sheets = 0;                 // sheets of the run
    std::vector<wxString> written;  // part files written and saved
    std::vector<wxString> failures; // one line per failed part: its file and the reason
    std::vector<wxString> warnings; // one line per part saved but not confirmed on disk, and why
    bool Completed() const { return sheets > 0 && failures.empty(); }
};

// Writes every part file of the run under basePath, each part's document released before the next is
// made. A part that fails is reported with its file name and not written; later parts are still written
// under their own numbers.
PdfExportResult WritePdfParts(const wxString& basePath, const PdfCellDrawer& drawCell);

// What the frame tells the user when the export ends, the warnings after it; an empty message when
// there is nothing to say (no records, no file).
ExportMessage PdfExportMessage(const PdfExportResult& result);
