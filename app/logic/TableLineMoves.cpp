#include "app/logic/TableLineMoves.h"

#include <vector>

#include "objects/CTable.h"

const char* const InvalidLineIndexWarning = "Invalid line index for movement";

namespace
{

enum Axis { AlongX, AlongY };

double& Coordinate(LabelPoint& point, Axis axis)
{
    return axis == AlongX ? point.x : point.y;
}

bool ValidIndex(const LineList& lines, int k)
{
    return k >= 0 && static_cast<size_t>(k) < lines.size() && lines[k];
}

void ShiftLine(CLine& line, Axis axis, double delta)
{
    Coordinate(line.m_start, axis) += delta;
    Coordinate(line.m_end, axis) += delta;
}

// Moves line k by delta and the ends of the lines across that lay exactly on it by endDelta.
void MoveLineWithEnds(LineList& lines, LineList& across, int k, Axis axis, double delta, double endDelta)
{
    const double old = Coordinate(lines[k]->m_start, axis);
    ShiftLine(*lines[k], axis, delta);
    for (const auto& line : across) {
        if (!line)
            continue;
        for (LabelPoint* end : {&line->m_start, &line->m_end})
            if (Coordinate(*end, axis) == old)
                Coordinate(*end, axis) += endDelta;
    }
}

// The border at k (the last line) moves by -step toward the first line at `first`; each inner line moves
// in proportion to its distance from the first line over the span. A span that is not positive leaves
// the inner lines in place.
void ScaleInnerLines(LineList& lines, int k, Axis axis, double first, double span, double step)
{
    if (span <= 0.0)
        return;
    for (int i = 1; i < k; ++i) {
        if (!lines[i])
            continue;
        for (LabelPoint* end : {&lines[i]->m_start, &lines[i]->m_end}) {
            double& c = Coordinate(*end, axis);
            c -= (c - first) / span * step;
        }
    }
}

// The extent of the lines across: from the first end of the first line to the second end of the last; 0
// with fewer than two lines.
double SpanOf(const LineList& lines, Axis axis)
{
    if (lines.size() < 2 || !lines.front() || !lines.back())
        return 0.0;
    return Coordinate(lines.back()->m_end, axis) - Coordinate(lines.front()->m_start, axis);
}

} // namespace

LineMove MoveVerticalLineLeft(CTable& table, int k, double step)
{
    LineList& lines = table.m_lines1;
    if (!ValidIndex(lines, k))
        return LineMove::InvalidIndex;
    const double oldX = lines[k]->m_start.x;
    const double first = lines[0] ? lines[0]->m_start.x : oldX;
    const int last = static_cast<int>(lines.size()) - 1;
    if (k != last && (!lines[last] || lines[last]->m_start.x - oldX <= 0.0))
        return LineMove::Stopped;
    MoveLineWithEnds(lines, table.m_lines2, k, AlongX, -step, -step);
    if (k == last) // the right border
        ScaleInnerLines(lines, k, AlongX, first, oldX - first, step);
    return LineMove::Moved;
}

LineMove MoveVerticalLineRight(CTable& table, int k, double step)
{
    LineList& lines = table.m_lines1;
    if (!ValidIndex(lines, k))
        return LineMove::InvalidIndex;
    const double width = SpanOf(table.m_lines2, AlongX);
    if (width <= 0.0) // also keeps the left border's share below from dividing by zero
        return LineMove::Stopped;
    double endStep = step;
    if (k == 0 && lines.back()) // the left border: the ends go by the share of the width they cover
        endStep = (lines.back()->m_start.x - lines[0]->m_start.x) / width * step;
    MoveLineWithEnds(lines, table.m_lines2, k, AlongX, step, endStep);
    return LineMove::Moved;
}

LineMove MoveHorizontalLineUp(CTable& table, int k, double step)
{
    LineList& lines = table.m_lines2;
    if (!ValidIndex(lines, k))
        return LineMove::InvalidIndex;
    const double oldY = lines[k]->m_start.y;
    const double first = lines[0] ? lines[0]->m_start.y : oldY;
    const double height = SpanOf(table.m_lines1, AlongY); // before the vertical lines' ends move
    MoveLineWithEnds(lines, table.m_lines1, k, AlongY, -step, -step);
    if (k == static_cast<int>(lines.size()) - 1) // the bottom border
        ScaleInnerLines(lines, k, AlongY, first, height, step);
    return LineMove::Moved;
}

LineMove MoveHorizontalLineDown(CTable& table, int k, double step)
{
    if (!ValidIndex(table.m_lines2, k))
        return LineMove::InvalidIndex;
    MoveLineWithEnds(table.m_lines2, table.m_lines1, k, AlongY, step, step);
    return LineMove::Moved;
}
