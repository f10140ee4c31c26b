/*
 * Prints a run of labels. PrintLabelRun installs the sheet-paper print factory, sizes the dialog's
 * print data to the label sheet and hands a QuillonPrinter to wxPrinter. The printout offers pages
 * 1 to PrintPageCount. For each page it sets dPrintPixelsPerUnit from the printer's resolution,
 * then draws every cell that PrintCellsOfPage returns through the caller's drawer, each call
 * inside its own graphics state.
 */
#include "app/QuillonPrinter.h"

#include <memory>
#include <wx/brush.h>
#include <wx/dcprint.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "app/SheetPrintData.h"
#include "app/logic/PrintPages.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

QuillonPrinter::QuillonPrinter(LabelCellDrawer drawLabel)
    : wxPrintout(wxT("Labels")), m_drawLabel(std::move(drawLabel))
{
}

bool QuillonPrinter::HasPage(int page)
{
    return page >= 1 && page <= PrintPageCount();
}

void QuillonPrinter::GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo)
{
    *minPage = *selPageFrom = 1;
    *maxPage = *selPageTo = PrintPageCount();
}

bool QuillonPrinter::OnPrintPage(int page)
{
    auto* printerDc = dynamic_cast<wxPrinterDC*>(GetDC());
    if (!printerDc)
        return false;
    // No user scale: the context works in the printer's own pixels, so labels keep their true size.
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX <= 0)
        return false;
    // Set before any cell is placed or drawn, since the cell positions are computed from it and
    // the drawer reads it.
    dPrintPixelsPerUnit = OutputPixelsPerUnit(ppiX);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(*printerDc));
    if (!gc)
        return false;
    // The context's origin may be the printable area's corner; the label stock's margins start at the
    // paper's edge, which lies at the paper rectangle's corner.
    const wxRect paper = GetPaperRectPixels();
    gc->PushState();
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    gc->SetPen(*wxBLACK_PEN);
    // Each cell arrives in printer pixels, already offset by the paper rectangle's corner.
    for (const PrintCell& cell : PrintCellsOfPage(page, dPrintPixelsPerUnit, paper.x, paper.y))
        DrawLabel(gc.get(), cell.x, cell.y, cell.record);
    gc->PopState();
    return true;
}

void QuillonPrinter::DrawLabel(wxGraphicsContext* gc, double x, double y, long long record)
{
    // The drawer's transforms, clips, pens and brushes are dropped afterwards, so they cannot
    // carry into the next cell.
    gc->PushState();
    m_drawLabel(gc, x, y, record);
    gc->PopState();
}

bool PrintLabelRun(wxWindow* parent, const LabelCellDrawer& drawLabel, bool prompt)
{
    // Must come before the wxPrintDialogData below, since only print data made afterwards can hold
    // the exact sheet size.
    UseSheetPaperForPrinting();
    wxPrintDialogData dialogData;
    const SheetMillimetres sheet = SheetSizeInMillimetres();
    SetSheetPaper(dialogData.GetPrintData(), sheet.width, sheet.height);
    wxPrinter printer(&dialogData);
    QuillonPrinter printout(drawLabel);
    if (printer.Print(parent, &printout, prompt))
        return true;
    // A cancelled dialog also makes Print return false, but without wxPRINTER_ERROR, so it shows
    // no message.
    if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        ShowMessage(wxT("Printing error."), wxT("Error"), wxOK | wxICON_ERROR);
    return false;
}
