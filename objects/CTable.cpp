/*
 * Gives the pattern pictures of the table's line styles, converts the table's line end points
 * between inch and millimetre label units, and empties both line lists.
 */
#include "objects/CTable.h"

wxString TablePatternPath(int style)
{
    switch (style) {
    case TABLE_SCALLOP:
        return wxT("\\image\\scallop.png");
    case TABLE_WAVE:
        return wxT("\\image\\wave.png");
    case TABLE_ZIGZAG:
        return wxT("\\image\\zigzag.png");
    default:
        return wxString();
    }
}

void CTable::ConvertUnits(bool toMetric)
{
    // Only end points scale: an end at x = 2 inches becomes 50.8 mm, while m_lineWidth keeps its
    // inches.
    const double factor = toMetric ? 25.4 : 1.0 / 25.4;
    for (auto* list : {&m_lines1, &m_lines2})
        for (const auto& line : *list) {
            // Empty slots in a list are skipped.
            if (!line)
                continue;
            line->m_start.x *= factor;
            line->m_start.y *= factor;
            line->m_end.x *= factor;
            line->m_end.y *= factor;
        }
}

void CTable::ClearLines()
{
    m_lines1.clear();
    m_lines2.clear();
    m_selectedLine = {-1, -1};
}

std::unique_ptr<CTable> MakeDefaultTable()
{
    return std::make_unique<CTable>();
}
