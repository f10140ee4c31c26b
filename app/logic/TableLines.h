#pragma once

#include <wx/string.h>

#include "objects/LabelPoint.h"

class CLine;
class CTable;

// The plain geometry of the table tool: outlining the table, adding lines, selecting, hovering and
// dragging them. Points in label units relative to the label (or to the cell where the outline started,
// in the sheet view).

// Tolerance of a table line: 4 screen pixels, in label units.
double TableLineTolerance();
// True when the point lies within TableLineTolerance of the line and its foot falls on the line.
bool IsNearTableLine(const LabelPoint& point, const CLine& line);

// True when each list holds at least two lines: the table is drawn and takes new lines.
bool TableIsComplete(const CTable& table);

// The sheet cell in which an outline starts, from the pixel, truncated toward zero (0 when the cell
// pitch is not positive).
void RubberCellAtPixel(int x, int y, int& row, int& column);

// Label view: a point right of or below the label is pulled back to 0.95 of the label's width or height.
LabelPoint LimitToLabel(const LabelPoint& point);

// Sheet view: the recorded pointer position pulled back to the right and bottom borders of the cell
// the outline started in.
void LimitPointerToCell(float& pointerX, float& pointerY, int row, int column);

// A pixel relative to a recorded cell of the sheet view: a cell right of (left of) the recorded column
// gives 0.95 (0.05) of the label width, the same column the position within it, and likewise for rows;
// (0, 0) outside every cell. Used by the table tool's release and the context menu.
LabelPoint PointInRecordedCell(int x, int y, int row, int column);

// The release point of the table tool: label view relative to the label, limited to it with limitToLabel;
// sheet view PointInRecordedCell.
LabelPoint TableReleasePoint(int x, int y, int row, int column, bool limitToLabel);

// "Table Size: (1.00, 0.75)": the width and height from start to end, negative when dragged up or left.
wxString TableSizeText(const LabelPoint& start, const LabelPoint& end);

// Adds the outline from start to end: top and bottom to the horizontal lines, right and left to the
// vertical ones, both lists sorted. An outline less than half a screen pixel wide or high (a click without
// a drag) adds nothing and returns false.
bool AddTableOutline(CTable& table, const LabelPoint& start, const LabelPoint& end);

// m_newLineKind: the kind of line a press on the table starts.
enum NewLineKind {
    NEW_LINE_NONE = 0,
    NEW_LINE_VERTICAL = 1,   // started on a horizontal line
    NEW_LINE_HORIZONTAL = 2, // started on a vertical line
};

struct NewLineStart {
    int kind = NEW_LINE_NONE;
    LabelPoint start{-1, -1};
};

// A press of the table tool on a complete table: a new line starts where the press lies within 0.1 units
// of exactly one line, vertical or horizontal; at a crossing or away from every line, none.
NewLineStart StartTableLine(const CTable& table, const LabelPoint& press);

// The release r of a new line: the line runs from start to the nearest line across (within 0.1 of the
// first, or at or beyond the last), is added to its list, which is sorted again, and end receives its
// other end. False and nothing added when r lies more than 0.1 before the first line across, or when the
// line would have no length.
bool FinishTableLine(CTable& table, int kind, const LabelPoint& start, const LabelPoint& release,
                     LabelPoint& end);

// A press with the select tool that grabbed no object: every line near the point is marked selected for
// dragging (state 17), vertical lines first and the horizontal ones only when no vertical line is near;
// the last one becomes the table's selected line. When one is found the object selection is given up
// (selectedIndex -1) so that the following movements drag the line. Returns whether a line was found.
bool SelectTableLineAt(CTable& table, const LabelPoint& point, int& selectedIndex);

// The lists of m_selectedLine.
enum TableLineList {
    NO_LINE_LIST = -1,
    VERTICAL_LINES = 0,
    HORIZONTAL_LINES = 1,
};

// Hovering with the select tool: lines near the point get state 1 (vertical ones first, as above) and
// become the selected line, all others state 0. Returns the list of the hovered lines, or NO_LINE_LIST.
int HoverTableLines(CTable& table, const LabelPoint& point);
// The info text of a hovered line list: "selected vertical" or "selected horizontal"; empty for -1.
wxString HoverInfoText(int list);

// The table's selected line, range-checked; null when none is selected or it no longer exists.
CLine* SelectedTableLine(CTable& table);

// A press while a line is held (select tool, no object selected): the selected line is taken up again
// (state 17). Null when it no longer exists.
CLine* TakeUpSelectedLine(CTable& table);

// A movement while a line is held: with the button down a line in state 17 follows the pointer from the
// anchor to cur and the anchor becomes cur; with the button up the line returns to state 0 and the
// function returns true: the hold is over, also when the line was not taken up again.
bool DragSelectedLine(CTable& table, LabelPoint& anchor, const LabelPoint& cur, bool mouseDown);
