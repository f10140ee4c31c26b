#pragma once

#include <functional>

#include <wx/string.h>

// The sheet rule, the repair of LayoutSettings and the fit of the sheet or label into the canvas.
// Lengths are in the current unit (inches, or millimetres while bUseMetric is set).

// Results of CheckSheetLayout.
enum SheetLayoutCode {
    LayoutFits = 0,
    ColumnsDoNotFit = 1,
    RowsDoNotFit = 2,
    LabelWiderThanSheet = 3,
    LabelTallerThanSheet = 4,
    LayoutOutOfBounds = 5,
};

// Bounds of a layout, whatever it comes from (typed, stepped, a preset, a file): no length is longer
// than a printer can take, a label or sheet that has a size is at least a millimetre, and a sheet holds
// at most MostLabelsPerSheet labels, so that painting and output stay quick.
constexpr double LongestLengthMm = 5000.0;
constexpr double ShortestSizeMm = 1.0;
constexpr long long MostLabelsPerSheet = 10000;

// Checks the label layout against the sheet and, where it fits, keeps the margins and lets the gaps take
// the leftover space (never below 0), or centres the labels with gap 0 when the margins and the current
// gaps leave too little room by more than half a hundredth of the unit a gap (the two decimals a gap is
// shown and saved with).
// Returns a SheetLayoutCode, 0 to 5. Writes nothing on 1, 3 or 5; on 2 or 4 the horizontal values are
// already written. 5: a label or sheet size or a margin is not finite, longer than LongestLengthMm or
// (a positive size) shorter than ShortestSizeMm, or the counts make more than MostLabelsPerSheet labels.
int CheckSheetLayout();

// Why CheckSheetLayout finds LayoutSettings out of bounds, naming the first value that is, with the
// bound, in the current unit; empty when they are within bounds.
wxString LayoutBoundsProblem();

// What the layout reads from the main window.
struct FrameView {
    int displayWidth = 0; // outer size of the frame as the last size event reported it
    int displayHeight = 0;
    int captionHeight = 0; // system caption height (wxSYS_CAPTION_Y)
    double zoom = 1.0;     // factor on the fitted sizes
    bool labelView = false;
};

// The canvas fit the main window keeps in its members and in ViewState.
struct CanvasFit {
    int fittedWidth = 0; // pixel size of the sheet (label in the label view) in the canvas, after zoom
    int fittedHeight = 0;
    int canvasAreaWidth = 0; // pixel size of the drawing area, after zoom
    int canvasAreaHeight = 0;
    double pixelsPerUnit = 1.0; // finite and positive
    double originX = 0.0;       // canvas position of the sheet's or label's top-left corner
    double originY = 0.0;
};

// Repairs LayoutSettings until CheckSheetLayout accepts them (values brought into bounds, label shrunk to
// the sheet, columns or rows dropped) and clamps degenerate sizes (label <= 0 to 1.0, sheet < 0 to 0).
// The gaps are left as CheckSheetLayout derives them.
void RepairLayoutSettings();

// Repairs LayoutSettings until CheckSheetLayout accepts them (values brought into bounds, label shrunk to
// the sheet, columns or rows dropped), clamps degenerate sizes (label <= 0 to 1.0, sheet < 0 to 0), derives
// the gaps in the sheet view, and fits the sheet (or the label in the label view) into the canvas.
CanvasFit RepairAndFitLayout(const FrameView& view);

// The label-view scale over the sheet-view scale for the frame's display size, computed once when the
// main window is built; also returns the label's fitted size. Applies one repair step to LayoutSettings
// and derives the gaps.
struct CanvasScale {
    double labelViewZoom = 1.0; // finite and positive
    int fittedWidth = 0;
    int fittedHeight = 0;
};
CanvasScale ComputeCanvasScale(const FrameView& view);

// One label cell of a sheet: 0-based column and row, top-left corner, the record it shows.
struct LabelCell {
    int column;
    int row;
    double x;
    double y;
    long long record; // the cell stays empty when this is not below nTotalRecords
};

// Record shown by cell (column, row) of a sheet; column + row * columns + sheet * rows * columns.
long long RecordOfCell(int column, int row, int sheet);

// Walks the cells of a sheet row by row. Corners come from repeated addition of label size plus gap,
// starting at the margins, so every consumer places the cells at exactly the same positions.
void ForEachLabelCell(int sheet, const std::function<void(const LabelCell&)>& visit);

// Sheets a run of nTotalRecords labels takes: 0 for no records or no cells on a sheet.
int SheetCount();
