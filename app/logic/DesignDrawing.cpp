/*
 * Draws one label cell of the design in three back ends: the canvas, a graphics context for print
 * or image output, and a PDF document. A single template walks the design and calls the routine
 * for each object's type on a small back-end struct. That struct holds the target, the cell origin
 * and the record; the output and PDF ones also collect barcodes that drew nothing. The output and
 * PDF cell functions clip to the label, draw a complete table first, then the objects.
 * DrawSheetOnCanvas frames every cell of a sheet and passes each cell that has a record to the
 * caller.
 */
#include "app/logic/DesignDrawing.h"

#include <cmath>
#include <wx/graphics.h>

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/CPicture.h"
#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

namespace
{

// Dispatches each object to the back end's routine for its class, derived classes first.
template <typename Backend> void ForEachObjectByType(const DesignObjects& design, Backend&& backend)
{
    for (const auto& object : design) {
        CObject* o = object.get();
        if (!o)
            continue;
        // If a data-bound class were tested after its base, its object would match the base
        // routine and be drawn without its record's content.
        if (auto picture = dynamic_cast<CPicture*>(o))
            backend.Picture(*picture);
        else if (auto boundText = dynamic_cast<CTTFWithDatasource*>(o))
            backend.BoundText(*boundText);
        else if (auto text = dynamic_cast<CTruetypeFont*>(o))
            backend.Text(*text);
        else if (auto boundBarcode = dynamic_cast<CBarcodeWithDataSource*>(o))
            backend.BoundBarcode(*boundBarcode);
        else if (auto barcode = dynamic_cast<CBarcode*>(o))
            backend.Barcode(*barcode);
    }
}

// The canvas back end writes each bound text's record text into the object itself before drawing
// it, which is one reason callers hold the design lock.
struct CanvasBackend {
    wxGraphicsContext* gc;
    double x;
    double y;
    int record;

    void Picture(CPicture& picture)
    {
        // An undo copy holds no bitmap yet: DrawOnCanvas takes it from the kept pictures or the file.
        picture.DrawOnCanvas(gc, x, y, PictureModeOfState(picture.m_state));
    }
    void BoundText(CTTFWithDatasource& text)
    {
        text.SetRecordText(record);
        text.DrawOnGraphicsContext(gc, x, y, 0.0, true);
    }
    void Text(CTruetypeFont& text) { text.DrawOnGraphicsContext(gc, x, y, 0.0, true); }
    void BoundBarcode(CBarcodeWithDataSource& barcode)
    {
        barcode.DrawRecordOnGraphicsContext(gc, x, y, record);
    }
    void Barcode(CBarcode& barcode) { barcode.DrawOnGraphicsContext(gc, x, y); }
};

// Keeps, for the output back ends, each barcode that drew nothing for the record.
void NoteFailure(const CBarcode& barcode, int record, std::vector<SymbolFailure>* failures)
{
    // An empty m_buildFailure means the barcode drew; with no list given, failures are dropped.
    if (failures && !barcode.m_buildFailure.empty())
        failures->push_back(SymbolFailure{record, barcode.m_buildFailure});
}

struct OutputBackend {
    wxGraphicsContext* gc;
    double x;
    double y;
    int record;
    std::vector<SymbolFailure>* failures;

    void Picture(CPicture& picture) { picture.Draw(gc, x, y); }
    void BoundText(CTTFWithDatasource& text) { text.DrawRecord(gc, x, y, record, 0.0, true); }
    void Text(CTruetypeFont& text) { text.Draw(gc, x, y); }
    void BoundBarcode(CBarcodeWithDataSource& barcode)
    {
        barcode.DrawRecordForOutput(gc, x, y, record);
        NoteFailure(barcode, record, failures);
    }
    void Barcode(CBarcode& barcode)
    {
        barcode.DrawForOutput(gc, x, y);
        NoteFailure(barcode, record, failures);
    }
};

struct PdfBackend {
    PdfDocument* pdf;
    double x;
    double y;
    int record;
    std::vector<SymbolFailure>* failures;

    void Picture(CPicture& picture) { picture.DrawToPdf(pdf, x, y, picture.m_angle); }
    void BoundText(CTTFWithDatasource& text)
    {
        text.SetRecordText(record);
        text.DrawToPdf(pdf, x, y);
    }
    void Text(CTruetypeFont& text) { text.DrawToPdf(pdf, x, y); }
    void BoundBarcode(CBarcodeWithDataSource& barcode)
    {
        barcode.DrawRecordToPdf(pdf, x, y, record);
        NoteFailure(barcode, record, failures);
    }
    void Barcode(CBarcode& barcode)
    {
        barcode.DrawToPdf(pdf, x, y);
        NoteFailure(barcode, record, failures);
    }
};

} // namespace

std::mutex& DesignLock()
{
    // A function-local static is built once on first use, even with several threads, so the canvas
    // painter and the PDF worker share one mutex.
    static std::mutex lock;
    return lock;
}

bool IsTableComplete(const CTable* table)
{
    // A null table counts as incomplete, so callers need no null check. A table with 3 entries in
    // m_lines1 but 1 in m_lines2 is not drawn.
    return table && table->m_lines1.size() >= 2 && table->m_lines2.size() >= 2;
}

int PictureModeOfState(int state)
{
    switch (state) {
    case STATE_HOVER:
    case STATE_MOVING:
    case STATE_SCALING:
    case STATE_ROTATING:
        return 1;
    case STATE_SELECTED:
        return 2;
    default:
        // Any state not listed above, including values outside the known states, reloads the
        // picture in mode 0.
        return 0;
    }
}

void DrawTableOnCanvas(wxGraphicsContext* gc, CTable* table, double cellX, double cellY)
{
    if (IsTableComplete(table))
        table->Draw(gc, cellX, cellY);
}

void DrawObjectsOnCanvas(wxGraphicsContext* gc, const DesignObjects& design, double cellX, double cellY,
                         int record)
{
    ForEachObjectByType(design, CanvasBackend{gc, cellX, cellY, record});
}

void DrawLabelCellForOutput(wxGraphicsContext* gc, const DesignObjects& design, CTable* table, double cellX,
                            double cellY, int record, std::vector<SymbolFailure>* failures)
{
    gc->PushState();
    // The label size is in layout units and scaled to output pixels: a label 50 units wide at 10
    // pixels per unit clips to 500 pixels.
    gc->Clip(cellX, cellY, dLabelWidth * dPrintPixelsPerUnit, dLabelHeight * dPrintPixelsPerUnit);
    if (IsTableComplete(table))
        table->DrawForOutput(gc, cellX, cellY);
    ForEachObjectByType(design, OutputBackend{gc, cellX, cellY, record, failures});
    // Removes the clip, so the next cell drawn on this context is not confined to this one.
    gc->PopState();
}

void DrawLabelCellToPdf(PdfDocument* pdf, const DesignObjects& design, CTable* table, double cellX,
                        double cellY, int record, double pointsPerUnit, std::vector<SymbolFailure>* failures)
{
    pdf->StartTransform();
    // The PDF clip takes the label size in document units as it stands, with no pixel scaling.
    pdf->ClipRect(cellX, cellY, dLabelWidth, dLabelHeight);
    if (IsTableComplete(table))
        table->DrawToPdf(pdf, cellX, cellY, pointsPerUnit);
    ForEachObjectByType(design, PdfBackend{pdf, cellX, cellY, record, failures});
    // Ends the clip with the transform, so the next cell starts unclipped.
    pdf->StopTransform();
}

void DrawSheetOnCanvas(wxGraphicsContext* gc, int sheet,
                       const std::function<void(double px, double py, int record)>& drawCell)
{
    const double ppu = dScreenPixelsPerUnit;
    gc->PushState();
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->SetPen(*wxBLACK_PEN);
    gc->DrawRectangle(dCanvasOriginX, dCanvasOriginY, dSheetWidth * ppu, dSheetHeight * ppu);
    // The label size is truncated once for every cell: 25.4 units at 3.7 pixels per unit gives
    // 93.98, drawn as 93 pixels.
    const double pw = std::trunc(dLabelWidth * ppu);
    const double ph = std::trunc(dLabelHeight * ppu);
    ForEachLabelCell(sheet, [&](const LabelCell& cell) {
        const double px = std::trunc(cell.x * ppu);
        const double py = std::trunc(cell.y * ppu);
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        gc->SetPen(*wxGREY_PEN);
        // The shadow is drawn first so that the black frame drawn next covers its overlap.
        gc->DrawRectangle(px + dCanvasOriginX + 3, py + dCanvasOriginY + 3, pw, ph);
        gc->SetPen(*wxBLACK_PEN);
        gc->DrawRectangle(px + dCanvasOriginX, py + dCanvasOriginY, pw, ph);
        // Cells whose record is nTotalRecords or higher keep their frame and shadow but get no
        // content. The record is narrowed to int only after this check.
        if (cell.record < nTotalRecords) {
            gc->PushState();
            // The clip keeps the cell's content inside its frame; PopState removes it before the
            // next cell.
            gc->Clip(px + dCanvasOriginX, py + dCanvasOriginY, pw, ph);
            drawCell(px, py, static_cast<int>(cell.record));
            gc->PopState();
        }
    });
    gc->PopState();
}
