// The canvas's context menu: its target, its items and the commands it offers.
#include <mutex>
#include <wx/accel.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/Frame.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/HitTest.h"
#include "app/logic/ImageExport.h"
#include "app/logic/ObjectGeometry.h"
#include "app/logic/Placement.h"
#include "app/logic/TableLineMoves.h"
#include "app/logic/TableLines.h"
#include "objects/CLine.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

namespace
{
// A line move's result: a warning for a line that is gone, a repaint when something moved.
void AfterLineMove(wxCorvinaFrame& frame, LineMove move)
{
    // Any other result, neither an invalid index nor a move, leaves the canvas without a repaint.
    if (move == LineMove::InvalidIndex)
        wxLogWarning(wxT("%s"), InvalidLineIndexWarning);
    else if (move == LineMove::Moved)
        frame.Refresh(true);
}

// After a command changed the selected object: its panel shows the new values, the canvas the object.
void ShowChangedSelection(wxCorvinaFrame& frame)
{
    // Precondition: m_selectedIndex indexes m_objects. Every caller in this file checks this
    // through CommandTargetsSelection before calling.
    frame.ShowObjectPanel(frame.m_objects[frame.m_selectedIndex].get());
    frame.Refresh(true);
}

// GTK shows the text after a menu text's tab only when it names a key. A real key ("Del") stays the
// item's accelerator; any other hint ("Clockwise", "Image") joins the item's own text, so that the two
// Rotate items can be told apart.
wxString ShownMenuText(const wxString& text)
{
    // AfterFirst gives an empty string when the text has no tab, so a plain item text is returned
    // unchanged.
    const wxString hint = text.AfterFirst(wxT('\t'));
    wxAcceleratorEntry key;
    wxLogNull quiet; // the toolkit's note on a hint that is no key
    // FromString reads the part after the tab of the full item text. For "Rotate\tClockwise" it
    // fails, so the item shows as "Rotate (Clockwise)"; a text whose hint is a real key is
    // returned as it is.
    if (hint.empty() || key.FromString(text))
        return text;
    return text.BeforeFirst(wxT('\t')) + wxT(" (") + hint + wxT(")");
}
} // namespace

// OnCanvasRightDown shows its menu through m_showContextMenu, which this method points at the
// canvas's PopupMenu at its end.
void wxCorvinaFrame::BindContextCommands()
{
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnDeleteSelected, this, ID_DELETE_SELECTED);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnExportImage, this, ID_EXPORT_IMAGE);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnRotateClockwise, this, ID_ROTATE_CLOCKWISE);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnRotateCounterClockwise, this, ID_ROTATE_COUNTER_CLOCKWISE);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnScaleLarger, this, ID_SCALE_LARGER);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnScaleSmaller, this, ID_SCALE_SMALLER);
    Bind(wxEVT_MENU, &wxCorvinaFrame::F50, this, ID_CHANGE_TO_BARCODE);
    Bind(wxEVT_MENU, &wxCorvinaFrame::F51, this, ID_CHANGE_TO_TTF);
    // The four line-move routines share one signature (line index, step). This table pairs each
    // menu id with one of them, and the loop wraps each in a handler that checks the menu target
    // first.
    const std::pair<int, void (wxCorvinaFrame::*)(int, double)> lineMoves[] = {
        {ID_MOVE_LINE_LEFT, &wxCorvinaFrame::F52},
        {ID_MOVE_LINE_RIGHT, &wxCorvinaFrame::F53},
        {ID_MOVE_LINE_UP, &wxCorvinaFrame::F54},
        {ID_MOVE_LINE_DOWN, &wxCorvinaFrame::F55},
    };
    for (const auto& [id, move] : lineMoves) {
        // Left and right move vertical lines, and up and down move horizontal ones.
        const bool vertical = id == ID_MOVE_LINE_LEFT || id == ID_MOVE_LINE_RIGHT;
        // A lambda cannot capture a structured binding before C++20, so the routine is first
        // copied into a plain local.
        auto routine = move;
        Bind(
            wxEVT_MENU,
            [this, vertical, routine](wxCommandEvent&) {
                const MenuTarget::Kind kind =
                    vertical ? MenuTarget::VerticalLine : MenuTarget::HorizontalLine;
                // A target of the other direction, or of no line, makes the command do nothing.
                // The step is always TableLineStep.
                if (m_menuTarget.kind == kind)
                    (this->*routine)(m_menuTarget.index, TableLineStep);
            },
            id);
    }
    // OnCanvasRightDown relies on a command chosen in the menu having run by the time PopupMenu
    // returns.
    m_showContextMenu = [this](wxMenu& menu, int x, int y) { m_canvas->PopupMenu(&menu, x, y); };
}

void wxCorvinaFrame::OnCanvasRightDown(wxMouseEvent& event)
{
    TakeFocusToCanvas();
    const int x = event.GetX();
    const int y = event.GetY();
    // u stays at the origin when a press in the sheet view misses every label cell.
    LabelPoint u(0.0, 0.0);
    if (bLabelView) {
        u = LabelPointAtPixel(x, y);
    } else {
        int row = -1, column = -1;
        if (LabelCellAtPixel(x, y, row, column)) {
            // Records are numbered row by row: with nLayoutColumn 3, row 1 column 2 is record 5.
            m_currentRecord = row * nLayoutColumn + column;
            u = PointInRecordedCell(x, y, m_rubberRow, m_rubberColumn);
        }
    }
    // Other tools get no menu, even though focus and the current record have already been updated
    // above.
    if (m_toolMode != TOOL_SELECT)
        return;

    wxMenu menu;
    auto show = [&](ObjectClass objectClass) {
        for (const ContextMenuItem& item : ContextMenuItems(m_menuTarget, objectClass))
            menu.Append(item.id, ShownMenuText(item.text), item.help);
        m_showContextMenu(menu, x, y);
    };

    // The hit test uses the raw pixel position and the last motion position, not u.
    const ObjectHit hit = TopmostObjectAt(m_objects, LabelPoint(x, y), LabelPoint(m_pointerX, m_pointerY));
    if (hit.index >= 0) {
        CObject& object = *m_objects[hit.index];
        // The hit object becomes both the selection and the menu target. The object commands check
        // both through CommandTargetsSelection.
        m_selectedIndex = hit.index;
        object.m_state = STATE_SELECTED;
        ShowObjectPanel(&object);
        m_menuTarget = MenuTarget{MenuTarget::Object, hit.index};
        Refresh(true); // the object shows selected, and as the command chosen leaves it
        // The items offered depend on the class ClassifyObject gives the object.
        show(ClassifyObject(object));
        return;
    }

    // The previous line highlight is dropped before a new line target is looked up.
    m_table->m_selectedLine = {-1, -1};
    m_menuTarget = TableLineUnderPoint(*m_table, u);
    // With no object and no line, the menu still opens with the ObjectClass::Other items and a
    // Nothing target.
    if (m_menuTarget.kind == MenuTarget::Nothing) {
        show(ObjectClass::Other);
        return;
    }
    const bool vertical = m_menuTarget.kind == MenuTarget::VerticalLine;
    if (m_infoText)
        m_infoText->ChangeValue(HoverInfoText(vertical ? VERTICAL_LINES : HORIZONTAL_LINES));
    // Kept so that the target left after the menu can be compared with the one the menu was opened
    // for.
    const MenuTarget target = m_menuTarget;
    show(ObjectClass::Other);
    // A deletion chosen in the menu took the line (or the whole table) and gave up the target.
    if (m_menuTarget.kind != target.kind)
        return;
    // Only a line that survived the menu becomes the selected line and is shown in the hover
    // state. If the list and index no longer give a line, the selection goes back to {-1, -1}.
    m_table->m_selectedLine = {vertical ? VERTICAL_LINES : HORIZONTAL_LINES, target.index};
    if (CLine* line = SelectedTableLine(*m_table))
        line->m_state = STATE_HOVER;
    else
        m_table->m_selectedLine = {-1, -1};
    Refresh(true);
}

// Deletes the menu's target after a yes/no question. The target is either a table line, with what
// LineDeletionFor says its removal takes, or the selected object. Answering no changes nothing.
void wxCorvinaFrame::OnDeleteSelected(wxCommandEvent&)
{
    // Copied because the target is reset to an empty MenuTarget after a deletion.
    // OnCanvasRightDown sees that reset as a changed kind.
    const MenuTarget target = m_menuTarget;
    if (target.kind == MenuTarget::VerticalLine || target.kind == MenuTarget::HorizontalLine) {
        // LineDeletion::Nothing asks no question and deletes nothing.
        const LineDeletion deletion = LineDeletionFor(*m_table, target);
        if (deletion != LineDeletion::Nothing &&
            ShowMessage(LineDeletionQuestion(deletion, target), wxT("Confirm Removal"),
                        wxYES_NO | wxICON_QUESTION, this) == wxYES) {
            DeleteTableLine(*m_table, target);
            m_menuTarget = MenuTarget();
        }
    } else if (target.kind == MenuTarget::Object &&
               CommandTargetsSelection(target, m_selectedIndex, m_objects.size())) {
        if (ShowMessage(wxT("Are you sure you want to delete this element?"), wxT("Confirm Removal"),
                        wxYES_NO | wxICON_QUESTION, this) == wxYES) {
            // PushUndo comes before ReplaceObject, so it sees the list with the object still in
            // it.
            PushUndo();
            // Replacing with nullptr is how the object is deleted here. The selection index is
            // cleared afterwards, since it no longer names that object.
            ReplaceObject(m_objects[target.index].get(), nullptr);
            m_selectedIndex = -1;
            ReturnToSelectTool();
            m_menuTarget = MenuTarget();
        }
    }
    Refresh(true);
}

void wxCorvinaFrame::OnExportImage(wxCommandEvent&)
{
    const long long record = CurrentLabelRecord();
    // The drawer holds DesignLock while it reads m_objects and m_table. It draws nothing and
    // reports false when there are no objects and the table is not complete.
    const ImageLabelDrawer draw = [this](wxGraphicsContext* gc, long long labelRecord) {
        std::lock_guard<std::mutex> lock(DesignLock());
        if (m_objects.empty() && !IsTableComplete(m_table.get()))
            return false;
        // The cell is drawn at the bitmap origin, and the record is narrowed to int.
        DrawLabelCellForOutput(gc, m_objects, m_table.get(), 0.0, 0.0, static_cast<int>(labelRecord));
        return true;
    };
    wxString error;
    // error receives the reason if rendering fails. CurrentLabelImageMessage turns the result and
    // the error into a text, a caption and a style.
    const ImageResult result = RenderLabelToBitmap(MakeExportImagePath(record), record, draw, &error);
    const ExportMessage message = CurrentLabelImageMessage(result, error);
    ShowMessage(message.message, message.caption, message.style);
}

void wxCorvinaFrame::OnRotateClockwise(wxCommandEvent&)
{
    // CommandTargetsSelection checks the menu target against m_selectedIndex and the object count.
    // When it fails, the command does nothing.
    if (!CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        return;
    // Each step turns the object by 1.0 in m_angle: clockwise adds it and counter-clockwise
    // subtracts it. The angle is not wrapped, so ten counter-clockwise steps from 0 give -10.
    m_objects[m_selectedIndex]->m_angle += 1.0;
    ShowChangedSelection(*this);
}

void wxCorvinaFrame::OnRotateCounterClockwise(wxCommandEvent&)
{
    if (!CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        return;
    m_objects[m_selectedIndex]->m_angle -= 1.0;
    ShowChangedSelection(*this);
}

void wxCorvinaFrame::OnScaleLarger(wxCommandEvent&)
{
    if (!CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        return;
    // ScaleObject applies ScaleLargerFactor or ScaleSmallerFactor, and then the panel and the
    // canvas show the new size.
    ScaleObject(*m_objects[m_selectedIndex], ScaleLargerFactor);
    ShowChangedSelection(*this);
}

void wxCorvinaFrame::OnScaleSmaller(wxCommandEvent&)
{
    if (!CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        return;
    ScaleObject(*m_objects[m_selectedIndex], ScaleSmallerFactor);
    ShowChangedSelection(*this);
}

void wxCorvinaFrame::F50(wxCommandEvent&)
{
    // Bound to ID_CHANGE_TO_BARCODE. It hands the work to ConvertSelectedTextToBarcode only when
    // the menu target is the selection, and it does no repaint of its own.
    if (CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        ConvertSelectedTextToBarcode();
}

void wxCorvinaFrame::F51(wxCommandEvent&)
{
    // Bound to ID_CHANGE_TO_TTF. Like F50, it calls ConvertSelectedBarcodeToText only when the
    // menu target is the selection.
    if (CommandTargetsSelection(m_menuTarget, m_selectedIndex, m_objects.size()))
        ConvertSelectedBarcodeToText();
}

void wxCorvinaFrame::F52(int line, double step)
{
    // Reached through the line-move table in BindContextCommands, with the target's line index and
    // TableLineStep. F53 to F55 work the same way for the other three directions.
    AfterLineMove(*this, MoveVerticalLineLeft(*m_table, line, step));
}

void wxCorvinaFrame::F53(int line, double step)
{
    AfterLineMove(*this, MoveVerticalLineRight(*m_table, line, step));
}

void wxCorvinaFrame::F54(int line, double step)
{
    AfterLineMove(*this, MoveHorizontalLineUp(*m_table, line, step));
}

void wxCorvinaFrame::F55(int line, double step)
{
    AfterLineMove(*this, MoveHorizontalLineDown(*m_table, line, step));
}
