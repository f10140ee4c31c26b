#pragma once

#include <array>

#include "app/logic/ObjectGeometry.h"
#include "objects/LabelPoint.h"

class CObject;
class CTruetypeFont;
struct TextExtent;

// Where a canvas point lies on an object. Edges are named in the object's unturned frame.
enum HitResult {
    HIT_OUTSIDE = -1,
    HIT_INSIDE = 0,
    HIT_TOP = 1,
    HIT_RIGHT = 2,
    HIT_BOTTOM = 3,
    HIT_LEFT = 4,
};

// A label cell of the sheet; (-1, -1) is no cell.
struct CellIndex {
    int column = -1;
    int row = -1;
    bool Found() const { return column >= 0 && row >= 0; }
};

// Top-left corner of a cell in label units, summed up the way the drawing places its cells.
LabelPoint LabelCellOrigin(int column, int row);

// The cell under a canvas pixel, compared in label units with both borders inclusive; the first cell in
// row-major order wins where two touch.
CellIndex HitTestLabelCell(int x, int y);

// The cell under a canvas pixel, compared in whole pixels (cell borders truncated). True and the cell, or
// false with row and column left as the caller set them.
bool LabelCellAtPixel(int x, int y, int& row, int& column);

// Corners top-left, top-right, bottom-right, bottom-left in whole canvas pixels.
using CanvasQuad = std::array<LabelPoint, 4>;

// The rectangle moved by the cell offset, mapped to canvas pixels and turned about the pivot (label units,
// moved by the same offset) by the angle in degrees; each coordinate truncated to a whole pixel.
CanvasQuad RectangleOnCanvas(const ObjectRect& rect, const LabelPoint& pivot, double angleDegrees,
                             const LabelPoint& cellOffset);

// An edge of L pixels takes points within 48 / L pixels of it (at most 48) whose foot falls on it, so a long
// edge is hit on its own pixel row and a short one over a wider band.
double EdgeTolerance(const LabelPoint& from, const LabelPoint& to);

// Edges first (HIT_TOP to HIT_LEFT; where several take the point, the nearest wins), then the inside by the
// even-odd rule. Without edges only HIT_INSIDE or HIT_OUTSIDE.
int HitTestQuad(const CanvasQuad& quad, const LabelPoint& point, bool withEdges);

// Offset of the objects for a test at the recorded pointer position: (0, 0) in the label view; in the sheet
// view the top-left corner of the cell under the pointer, or false when it is in no cell.
bool CellOffsetAtPointer(const LabelPoint& pointer, LabelPoint& offset);

// A picture or barcode (either kind) against a canvas point: the box of what it draws (GetDrawnRect) turned
// about its centre. The sheet-view cell comes from the recorded pointer position. Refreshes the object's
// centre and pivot.
int HitTestPictureOrBarcode(CObject& object, const LabelPoint& point, const LabelPoint& pointer);

// A text box at the position with the measured extent, turned about the pivot; HIT_INSIDE or HIT_OUTSIDE.
int HitTestTextBox(const LabelPoint& position, const TextExtent& extent, const LabelPoint& pivot,
                   double angleDegrees, const LabelPoint& cellOffset, const LabelPoint& point);

// A text object (either kind) at the recorded pointer position: measures the text, then HitTestTextBox.
// With setState its state becomes 1 inside and 0 outside; in the sheet view outside every cell it stays.
int HitTestText(CTruetypeFont& text, const LabelPoint& pointer, bool setState);

// Any design object at the press point: pictures and barcodes by HitTestPictureOrBarcode, texts by
// HitTestText (with setTextState, which marks every text tested); other objects are never hit.
int HitTestObject(CObject& object, const LabelPoint& point, const LabelPoint& pointer, bool setTextState);

// The object a press or the pointer is on: the topmost one, drawn last.
struct ObjectHit {
    int index = -1; // -1: no object under the point
    int result = HIT_OUTSIDE;
};

// Tests every object of the design (pointers in drawing order) and keeps the last one hit, so that one
// press takes one object, the one the user sees on top. Every text is tested with setTextState.
template <typename Objects>
ObjectHit TopmostObjectAt(Objects& objects, const LabelPoint& point, const LabelPoint& pointer)
{
    ObjectHit top;
    int index = 0;
    for (auto& object : objects) {
        const int result = HitTestObject(*object, point, pointer, true);
        if (result != HIT_OUTSIDE)
            top = ObjectHit{index, result};
        ++index;
    }
    return top;
}
