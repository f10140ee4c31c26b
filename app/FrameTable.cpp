// The table tool on the canvas: outlining the table, adding lines, selecting lines with the select tool,
// and the table's property panel.
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/Frame.h"
#include "app/logic/HitTest.h"
#include "app/logic/MouseEditing.h"
#include "app/logic/TableLines.h"
#include "objects/ViewState.h"
#include "panels/TablePanel.h"

namespace
{
// (-1, -1) marks a rubber or line point that has not been taken yet.
const LabelPoint Unset(-1.0, -1.0);

bool IsSetPoint(const LabelPoint& point)
{
    return point.x != -1.0 && point.y != -1.0;
}
} // namespace

void wxCorvinaFrame::HitTestTableLines(const LabelPoint& u, int x, int y)
{
    // Nothing changes unless SelectTableLineAt finds a line at u; then the tool switches to
    // dragging, anchored at the pointer in units.
    if (!SelectTableLineAt(*m_table, u, m_selectedIndex))
        return;
    m_toolMode = TOOL_DRAG;
    m_dragAnchor = PointerInUnits(x, y);
    ShowTableProperties();
}

void wxCorvinaFrame::PressWithTableTool(int x, int y, const LabelPoint& u)
{
    // An outline can start only on a table with no lines at all. In sheet view the cell under the
    // press is recorded, and later moves and the release are kept inside it.
    if (m_toolMode == TOOL_TABLE_OUTLINE) {
        if (!m_table->m_lines1.empty() || !m_table->m_lines2.empty())
            return;
        m_rubberStart = u;
        m_rubberEnd = Unset;
        m_toolMode = TOOL_TABLE_OUTLINE_DRAGGED;
        if (!bLabelView)
            RubberCellAtPixel(x, y, m_rubberRow, m_rubberColumn);
        return;
    }
    // Lines are added only to a complete table, and only where StartTableLine finds a start point;
    // otherwise the press is ignored.
    if (!TableIsComplete(*m_table))
        return;
    const NewLineStart start = StartTableLine(*m_table, u);
    if (start.kind == NEW_LINE_NONE)
        return;
    m_lineStart = start.start;
    m_lineEnd = Unset;
    m_newLineKind = start.kind;
}

void wxCorvinaFrame::MoveWithTableTool(LabelPoint c)
{
    const bool outline = m_toolMode == TOOL_TABLE_OUTLINE_DRAGGED;
    // Until the press has set the start point, moves are ignored.
    if (!IsSetPoint(outline ? m_rubberStart : m_lineStart))
        return;
    if (bLabelView) {
        (outline ? m_rubberEnd : m_lineEnd) = LimitToLabel(c);
        return;
    }
    // In sheet view the pointer is clamped to the pressed cell and only an outline end follows it.
    // E.g. pointer 350, origin 50 and ppu 100 give 3 units, and a cell origin of 2 leaves an end
    // of 1 unit inside the cell.
    LimitPointerToCell(m_pointerX, m_pointerY, m_rubberRow, m_rubberColumn);
    if (!outline)
        return;
    const LabelPoint cell = LabelCellOrigin(m_rubberColumn, m_rubberRow);
    m_rubberEnd = LabelPoint((m_pointerX - dCanvasOriginX) / dScreenPixelsPerUnit - cell.x,
                             (m_pointerY - dCanvasOriginY) / dScreenPixelsPerUnit - cell.y);
}

void wxCorvinaFrame::ReleaseWithTableTool(int x, int y)
{
    // Once the outline exists, the tool moves on to adding lines with no line pending; a failed
    // outline resets both corners and waits for a new press.
    if (m_toolMode == TOOL_TABLE_OUTLINE_DRAGGED) {
        if (!m_table->m_lines1.empty() || !m_table->m_lines2.empty())
            return;
        m_rubberEnd = TableReleasePoint(x, y, m_rubberRow, m_rubberColumn, IsSetPoint(m_rubberStart));
        if (m_infoText)
            m_infoText->ChangeValue(TableSizeText(m_rubberStart, m_rubberEnd));
        if (!AddTableOutline(*m_table, m_rubberStart, m_rubberEnd)) {
            // A click without a drag: the next press starts the outline again.
            m_rubberStart = m_rubberEnd = Unset;
            m_toolMode = TOOL_TABLE_OUTLINE;
            return;
        }
        m_toolMode = TOOL_TABLE_LINE;
        m_newLineKind = NEW_LINE_NONE;
        m_lineStart = m_lineEnd = Unset;
        return;
    }
    // A line release needs a complete table and a started line; both line points are cleared
    // afterwards whatever FinishTableLine did.
    if (!TableIsComplete(*m_table) || !IsSetPoint(m_lineStart))
        return;
    const LabelPoint release = TableReleasePoint(x, y, m_rubberRow, m_rubberColumn, false);
    FinishTableLine(*m_table, m_newLineKind, m_lineStart, release, m_lineEnd);
    m_newLineKind = NEW_LINE_NONE;
    m_lineStart = m_lineEnd = Unset;
}

void wxCorvinaFrame::ShowTableProperties()
{
    if (!m_table || !m_propertyPanel)
        return;
    // Edits in the panel repaint the frame; the table's address marks the subject, so the area
    // scrolls back to the top only when it showed something else.
    BuildTablePanel(m_propertyPanel, m_table.get(), [this] { Refresh(true); });
    PropertyPanelShown(m_table.get());
}
