#pragma once

#include <functional>
#include <mutex>

#include "app/logic/DesignModel.h"
#include "app/logic/SymbolFailures.h"

class CTable;
class PdfDocument;
class wxGraphicsContext;

// The design lock: guards the design's objects, the table and the column stores the objects own. The
// drawing rewrites per-record content of those objects (bound texts' text, barcodes' data, patterns,
// module matrices), so the canvas painter holds it while it draws a sheet or a label, and the PDF worker
// while it draws one label cell.
std::mutex& DesignLock();

// True when the table has at least two lines each way; a table with fewer is not drawn.
bool IsTableComplete(const CTable* table);

// One label cell of the design for one record, in each back end. Objects are drawn in design order, each
// by its dynamic type (a data-bound class before its base): picture, data-bound text, text, data-bound
// barcode, barcode; other types are skipped. The table comes first when it is complete. The caller holds
// the design lock. In print, image and PDF output the cell's drawing is kept inside the label: a text
// longer than its label ends at the label's edge instead of running onto the next label.

// Canvas: cell origin in canvas pixels relative to the canvas origin. Pictures are reloaded brightened
// while under the mouse or being edited (by 50) or selected (by 100); texts turn about their pivots.
void DrawTableOnCanvas(wxGraphicsContext* gc, CTable* table, double cellX, double cellY);
void DrawObjectsOnCanvas(wxGraphicsContext* gc, const DesignObjects& design, double cellX, double cellY,
                         int record);
// The output back ends add each barcode that drew nothing for the record to `failures` when given.
// Printing and image export: a context over the page or a memory bitmap, cell origin in output pixels
// (dPrintPixelsPerUnit set by the caller).
void DrawLabelCellForOutput(wxGraphicsContext* gc, const DesignObjects& design, CTable* table, double cellX,
                            double cellY, int record, std::vector<SymbolFailure>* failures = nullptr);
// PDF export: cell origin in document units; pointsPerUnit 72 for inches, 72 / 25.4 for millimetres.
// Placed texts have the top of their line at their position and are turned about their pivots, as in
// print.
// Touches no window-system object, so the export worker may call it.
void DrawLabelCellToPdf(PdfDocument* pdf, const DesignObjects& design, CTable* table, double cellX,
                        double cellY, int record, double pointsPerUnit,
                        std::vector<SymbolFailure>* failures = nullptr);

// Picture reload mode for an interaction state: 1 under the mouse, moved, scaled or rotated; 2 selected;
// 0 otherwise.
int PictureModeOfState(int state);

// The sheet view's sheet: a white page at the canvas origin, then each cell of sheet `sheet` with a grey
// shadow 3 pixels right and down and a black frame, and drawCell(px, py, record) for each cell whose
// record is below nTotalRecords (px, py: the cell's corner in canvas pixels relative to the canvas
// origin, truncated toward zero). Each cell's drawing is kept inside its frame.
void DrawSheetOnCanvas(wxGraphicsContext* gc, int sheet,
                       const std::function<void(double px, double py, int record)>& drawCell);
