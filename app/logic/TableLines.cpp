/*
 * Holds the geometry of the table tool, in label units converted from screen pixels through
 * dScreenPixelsPerUnit, the canvas origin and the sheet margins. A table keeps vertical lines in
 * m_lines1 and horizontal ones in m_lines2, and every addition sorts both lists again. An outline
 * adds four lines. After that, a press on exactly one existing line starts a new line, and its
 * release snaps the far end onto the nearest line across. Hovering and selecting set each line's
 * m_state and record the last near line in m_selectedLine as a (list, index) pair.
 * TakeUpSelectedLine and DragSelectedLine later reach that line through the range check in
 * SelectedTableLine.
 */
#include "app/logic/TableLines.h"

#include <algorithm>
#include <cmath>

#include "app/logic/EdgeDrag.h"
#include "app/logic/HitTest.h"
#include "objects/CTable.h"
#include "objects/Geometry.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/NumberText.h"

namespace
{

// At 96 screen pixels per unit, TableLineTolerance gives 4 / 96 ≈ 0.042 units, so the hit zone
// narrows in label units as the zoom grows.
constexpr double TableLinePixels = 4.0;
// Fixed in label units whatever the zoom, and shared by starting a line on another one and by
// snapping its end.
constexpr double LineStartTolerance = 0.1;
constexpr double LabelLimit = 0.95;
constexpr double LabelLowLimit = 0.05;

// Position along one axis relative to a recorded cell, for PointInRecordedCell.
double AlongRecordedCell(double pixel, double origin, double margin, double pitch, double size, int cell,
                         int recorded)
{
    // A pixel in a later cell is clamped to 0.95 of the size and one in an earlier cell to 0.05,
    // so the point always stays inside the recorded cell.
    if (cell > recorded)
        return LabelLimit * size;
    if (cell < recorded)
        return LabelLowLimit * size;
    // With pixel 300, origin 12 and 96 pixels per unit, the position is 3.0 units; subtracting a
    // margin of 0.5 and pitch 2.1 × recorded 1 leaves 0.4.
    return (pixel - origin) / dScreenPixelsPerUnit - margin - pitch * recorded;
}

void SortLines(CTable& table)
{
    // The re-sort keeps each list's index order equal to position order, which SnapIndex and the
    // indexed line moves rely on.
    std::sort(table.m_lines1.begin(), table.m_lines1.end(),
              [](const auto& a, const auto& b) { return CompareLinesByX(a.get(), b.get()); });
    std::sort(table.m_lines2.begin(), table.m_lines2.end(),
              [](const auto& a, const auto& b) { return CompareLinesByY(a.get(), b.get()); });
}

// Marks the lines of one list near the point with the state; the others get 0. Returns whether any was
// near, and records the last near one as the table's selected line.
bool MarkNearLines(CTable& table, int list, const LabelPoint& point, int nearState)
{
    LineList& lines = list == VERTICAL_LINES ? table.m_lines1 : table.m_lines2;
    bool found = false;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (!lines[k])
            continue;
        if (IsNearTableLine(point, *lines[k])) {
            lines[k]->m_state = nearState;
            // Each near line overwrites the record, so the last near one in list order is kept.
            table.m_selectedLine = {list, static_cast<int>(k)};
            found = true;
        } else {
            lines[k]->m_state = STATE_IDLE;
        }
    }
    return found;
}

void ResetStates(LineList& lines)
{
    for (const auto& line : lines)
        if (line)
            line->m_state = STATE_IDLE;
}

// The first line of the list whose infinite line passes within LineStartTolerance of the point, or -1.
// Lines without length have no direction and are passed over.
int FirstLineThrough(const LineList& lines, const LabelPoint& point)
{
    for (size_t k = 0; k < lines.size(); ++k) {
        const CLine* line = lines[k].get();
        if (!line || (line->m_start.x == line->m_end.x && line->m_start.y == line->m_end.y))
            continue;
        if (DistanceFromLine(point, line->m_start, line->m_end) <= LineStartTolerance)
            return static_cast<int>(k);
    }
    return -1;
}

// The line across a new line ends on: starts[i] are the start coordinates of the lines across, in list
// order. -1 when v lies more than the tolerance before the first.
int SnapIndex(const std::vector<double>& starts, double v)
{
    // Worked cases with starts {0, 1, 2}: v = -0.05 gives 0 (within tolerance), v = -0.2 gives -1,
    // v = 1.6 gives 2 (past the midpoint 1.5), and v = 5 gives 2 (the last).
    if (starts.empty())
        return -1;
    if (std::fabs(v - starts.front()) <= LineStartTolerance)
        return 0;
    if (v < starts.front())
        return -1;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        if (starts[i] <= v && v < starts[i + 1])
            return static_cast<int>(v < (starts[i] + starts[i + 1]) / 2 ? i : i + 1);
    return static_cast<int>(starts.size() - 1);
}

} // namespace

double TableLineTolerance()
{
    return TableLinePixels / dScreenPixelsPerUnit;
}

bool IsNearTableLine(const LabelPoint& point, const CLine& line)
{
    return IsPointNearLine(point, line, TableLineTolerance());
}

bool TableIsComplete(const CTable& table)
{
    return table.m_lines1.size() >= 2 && table.m_lines2.size() >= 2;
}

void RubberCellAtPixel(int x, int y, int& row, int& column)
{
    const double p = dScreenPixelsPerUnit;
    const double columnPitch = dLabelWidth + dSheetHorizontalSpace;
    const double rowPitch = dLabelHeight + dSheetVerticalSpace;
    // The cast truncates toward zero, so a pixel up to one pitch left of the margin (fraction
    // -0.5) still counts as column 0.
    column =
        columnPitch > 0 ? static_cast<int>(((x - dCanvasOriginX) / p - dSheetLeftMargin) / columnPitch) : 0;
    row = rowPitch > 0 ? static_cast<int>(((y - dCanvasOriginY) / p - dSheetTopMargin) / rowPitch) : 0;
}

LabelPoint LimitToLabel(const LabelPoint& point)
{
    // Only the right and bottom sides are clamped; negative coordinates pass through unchanged.
    return LabelPoint(point.x > dLabelWidth ? LabelLimit * dLabelWidth : point.x,
                      point.y > dLabelHeight ? LabelLimit * dLabelHeight : point.y);
}

void LimitPointerToCell(float& pointerX, float& pointerY, int row, int column)
{
    const double p = dScreenPixelsPerUnit;
    // The right border includes the spacing after the cell. With column 0, width 2, space 0.1 and
    // margin 0.5 it lies 2.6 units past the origin.
    const double right =
        ((column + 1) * (dLabelWidth + dSheetHorizontalSpace) + dSheetLeftMargin) * p + dCanvasOriginX;
    const double bottom =
        ((row + 1) * (dLabelHeight + dSheetVerticalSpace) + dSheetTopMargin) * p + dCanvasOriginY;
    pointerX = static_cast<float>(std::min<double>(pointerX, right));
    pointerY = static_cast<float>(std::min<double>(pointerY, bottom));
}

LabelPoint PointInRecordedCell(int x, int y, int row, int column)
{
    int cellRow = -1, cellColumn = -1;
    if (!LabelCellAtPixel(x, y, cellRow, cellColumn))
        return LabelPoint(0, 0);
    return LabelPoint(AlongRecordedCell(x, dCanvasOriginX, dSheetLeftMargin,
                                        dSheetHorizontalSpace + dLabelWidth, dLabelWidth, cellColumn, column),
                      AlongRecordedCell(y, dCanvasOriginY, dSheetTopMargin,
                                        dSheetVerticalSpace + dLabelHeight, dLabelHeight, cellRow, row));
}

LabelPoint TableReleasePoint(int x, int y, int row, int column, bool limitToLabel)
{
    // The sheet view measures relative to the cell recorded at the press. The label view measures
    // from the canvas origin.
    if (!bLabelView)
        return PointInRecordedCell(x, y, row, column);
    const LabelPoint point((x - dCanvasOriginX) / dScreenPixelsPerUnit,
                           (y - dCanvasOriginY) / dScreenPixelsPerUnit);
    return limitToLabel ? LimitToLabel(point) : point;
}

wxString TableSizeText(const LabelPoint& start, const LabelPoint& end)
{
    return wxT("Table Size: (") + LengthText(end.x - start.x) + wxT(", ") + LengthText(end.y - start.y) +
           wxT(")");
}

bool AddTableOutline(CTable& table, const LabelPoint& start, const LabelPoint& end)
{
    const double halfPixel = 0.5 / dScreenPixelsPerUnit;
    // Both width and height must reach half a pixel, so a purely horizontal or vertical drag is
    // rejected too.
    if (!(std::fabs(end.x - start.x) >= halfPixel && std::fabs(end.y - start.y) >= halfPixel))
        return false;
    const LabelPoint s(start.x, start.y), e(end.x, end.y);
    // The lines run around from s through topRight, e and bottomLeft back to s. Only the constant
    // coordinate of each line's m_start is used later.
    const LabelPoint topRight(e.x, s.y), bottomLeft(s.x, e.y);
    table.m_lines2.push_back(std::make_unique<CLine>(s, topRight));
    table.SetKind(KIND_TABLE_HORIZONTAL);
    table.m_lines1.push_back(std::make_unique<CLine>(topRight, e));
    table.SetKind(KIND_TABLE_VERTICAL);
    table.m_lines2.push_back(std::make_unique<CLine>(e, bottomLeft));
    table.SetKind(KIND_TABLE_HORIZONTAL);
    table.m_lines1.push_back(std::make_unique<CLine>(bottomLeft, s));
    table.SetKind(KIND_TABLE_VERTICAL);
    SortLines(table);
    return true;
}

NewLineStart StartTableLine(const CTable& table, const LabelPoint& press)
{
    NewLineStart result;
    // An incomplete table returns the default: NEW_LINE_NONE at (-1, -1).
    if (!TableIsComplete(table))
        return result;
    const int vertical = FirstLineThrough(table.m_lines1, press);
    const int horizontal = FirstLineThrough(table.m_lines2, press);
    // The start is moved onto the hit line's exact x (or y), so the new line begins on it even
    // though the press was up to 0.1 away.
    if (vertical >= 0 && horizontal < 0) {
        result.kind = NEW_LINE_HORIZONTAL;
        result.start = LabelPoint(table.m_lines1[vertical]->m_start.x, press.y);
    } else if (horizontal >= 0 && vertical < 0) {
        result.kind = NEW_LINE_VERTICAL;
        result.start = LabelPoint(press.x, table.m_lines2[horizontal]->m_start.y);
    }
    return result;
}

bool FinishTableLine(CTable& table, int kind, const LabelPoint& start, const LabelPoint& release,
                     LabelPoint& end)
{
    if (!TableIsComplete(table) || (kind != NEW_LINE_VERTICAL && kind != NEW_LINE_HORIZONTAL))
        return false;
    const bool vertical = kind == NEW_LINE_VERTICAL;
    const LineList& across = vertical ? table.m_lines2 : table.m_lines1;
    std::vector<double> starts;
    // Each start is the constant coordinate of a line across: y for horizontal lines, x for
    // vertical ones.
    for (const auto& line : across)
        if (line)
            starts.push_back(vertical ? line->m_start.y : line->m_start.x);
    const int taken = SnapIndex(starts, vertical ? release.y : release.x);
    if (taken < 0)
        return false;
    const LabelPoint lineEnd =
        vertical ? LabelPoint(start.x, starts[taken]) : LabelPoint(starts[taken], start.y);
    // A length of zero happens when the start already lies on the snapped line.
    if (lineEnd.x == start.x && lineEnd.y == start.y)
        return false;
    end = lineEnd;
    (vertical ? table.m_lines1 : table.m_lines2).push_back(std::make_unique<CLine>(start, lineEnd));
    table.SetKind(vertical ? KIND_TABLE_VERTICAL : KIND_TABLE_HORIZONTAL);
    SortLines(table);
    return true;
}

bool SelectTableLineAt(CTable& table, const LabelPoint& point, int& selectedIndex)
{
    // The record is cleared first, so a miss leaves no stale selected line.
    table.m_selectedLine = {-1, -1};
    bool found = MarkNearLines(table, VERTICAL_LINES, point, STATE_LINE_DRAGGED);
    // MarkNearLines has already set every vertical line idle on a miss, so only the horizontal
    // list needs an explicit reset when a vertical line is found.
    if (found)
        ResetStates(table.m_lines2);
    else
        found = MarkNearLines(table, HORIZONTAL_LINES, point, STATE_LINE_DRAGGED);
    if (found)
        selectedIndex = -1;
    return found;
}

int HoverTableLines(CTable& table, const LabelPoint& point)
{
    table.m_selectedLine = {-1, -1};
    if (MarkNearLines(table, VERTICAL_LINES, point, STATE_HOVER)) {
        ResetStates(table.m_lines2);
        return VERTICAL_LINES;
    }
    return MarkNearLines(table, HORIZONTAL_LINES, point, STATE_HOVER) ? HORIZONTAL_LINES : NO_LINE_LIST;
}

wxString HoverInfoText(int list)
{
    if (list == VERTICAL_LINES)
        return wxT("selected vertical");
    if (list == HORIZONTAL_LINES)
        return wxT("selected horizontal");
    return wxString();
}

CLine* SelectedTableLine(CTable& table)
{
    const auto [list, index] = table.m_selectedLine;
    // Anything other than the two lists, or a negative index, counts as no selection. An index
    // past the list's end also yields null.
    if ((list != VERTICAL_LINES && list != HORIZONTAL_LINES) || index < 0)
        return nullptr;
    const LineList& lines = list == VERTICAL_LINES ? table.m_lines1 : table.m_lines2;
    return static_cast<size_t>(index) < lines.size() ? lines[index].get() : nullptr;
}

CLine* TakeUpSelectedLine(CTable& table)
{
    CLine* line = SelectedTableLine(table);
    if (line)
        line->m_state = STATE_LINE_DRAGGED;
    return line;
}

bool DragSelectedLine(CTable& table, LabelPoint& anchor, const LabelPoint& cur, bool mouseDown)
{
    CLine* line = SelectedTableLine(table);
    // Releasing the button always ends the hold, whatever state the line was in.
    if (!mouseDown) {
        if (line && line->m_state == STATE_LINE_DRAGGED)
            line->m_state = STATE_IDLE;
        return true;
    }
    // Without a line the hold ends (true). A line not in state 17 keeps the hold but does not move
    // (false).
    if (!line || line->m_state != STATE_LINE_DRAGGED)
        return !line;
    // With anchor (1, 1) and cur (1.2, 0.9), both ends shift by (0.2, -0.1). Resetting the anchor
    // makes the next movement relative to this one.
    const double dx = cur.x - anchor.x, dy = cur.y - anchor.y;
    line->m_start = LabelPoint(line->m_start.x + dx, line->m_start.y + dy);
    line->m_end = LabelPoint(line->m_end.x + dx, line->m_end.y + dy);
    anchor = cur;
    return false;
}
