// The canvas's left button and pointer movements: placing, grabbing, moving, rotating and resizing
// objects, and the double-click selection. The table tool's parts are in FrameTable.cpp.
#include <wx/event.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include "app/Frame.h"
#include "app/logic/EdgeDrag.h"
#include "app/logic/HitTest.h"
#include "app/logic/MouseEditing.h"
#include "app/logic/Placement.h"
#include "app/logic/TableLines.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "panels/PanelRows.h"

namespace
{
// Copies the frame's edge-drag fields into an EdgeHold for EdgeDragStep. KeepEdgeHold writes the
// same six fields back, so the two must list the same fields.
EdgeHold EdgeHoldOf(const wxCorvinaFrame& frame)
{
    EdgeHold hold;
    hold.pressCentre = frame.m_pressCentre;
    hold.edge = frame.m_hitEdge;
    hold.midlineStart = frame.m_midlineStart;
    hold.midlineEnd = frame.m_midlineEnd;
    hold.pressSide = frame.m_pressSide;
    hold.pressDistance = frame.m_pressDistance;
    return hold;
}

void KeepEdgeHold(wxCorvinaFrame& frame, const EdgeHold& hold)
{
    // Stores what StartEdgeHold computed at the press, for the motions that follow.
    frame.m_pressCentre = hold.pressCentre;
    frame.m_hitEdge = hold.edge;
    frame.m_midlineStart = hold.midlineStart;
    frame.m_midlineEnd = hold.midlineEnd;
    frame.m_pressSide = hold.pressSide;
    frame.m_pressDistance = hold.pressDistance;
}

// The new object of a placing tool at u; null, after a warning in the log, when a bound placement finds
// no text store for its field.
std::unique_ptr<CObject> PlacedObject(int tool, const LabelPoint& u,
                                      const std::vector<ColumnBinding>& bindings, int fieldIndex)
{
    // The warning is filled only by the two bound placements; the three plain tools return before
    // it is used.
    wxString warning;
    std::unique_ptr<CObject> object;
    switch (tool) {
    case TOOL_PLACE_PICTURE:
        return MakePlacedPicture(u);
    case TOOL_PLACE_TEXT:
        return MakePlacedText(u);
    case TOOL_PLACE_BARCODE:
        return MakePlacedBarcode(u);
    case TOOL_PLACE_FIELD:
        object = MakePlacedBoundText(u, bindings, fieldIndex, warning);
        break;
    case TOOL_PLACE_BOUND_BARCODE:
        object = MakePlacedBoundBarcode(u, bindings, fieldIndex, warning);
        break;
    }
    // A null object logs the warning, and nothing is placed.
    if (!object)
        wxLogWarning(wxT("%s"), warning);
    return object;
}
} // namespace

void wxCorvinaFrame::TakeFocusToCanvas()
{
    // Pending edits in the property panel are applied before the canvas takes focus, so that a
    // press does not drop typed values.
    ApplyPendingEdits(m_propertyPanel);
    m_canvas->SetFocus();
}

void wxCorvinaFrame::OnCanvasMotion(wxMouseEvent& event)
{
    const int x = event.GetX();
    const int y = event.GetY();
    if (m_positionText)
        m_positionText->ChangeValue(PointerPositionText(x, y));
    // Kept for the hit tests of later presses and for ending a press when capture is lost.
    m_pointerX = static_cast<float>(x);
    m_pointerY = static_cast<float>(y);
    const LabelPoint pointer(m_pointerX, m_pointerY);
    // c is the pointer in label coordinates, used for table lines and edge drags; pointer stays in
    // pixels.
    const LabelPoint c = LabelPointAtPixel(x, y);

    const int objectCount = static_cast<int>(m_objects.size());
    switch (m_toolMode) {
    case TOOL_SELECT: {
        // The sizing cursor shows over any object, and wxNullCursor restores the default cursor.
        SetCursor(HoverObjects(m_objects, pointer) ? wxCursor(wxCURSOR_SIZING) : wxNullCursor);
        const int list = HoverTableLines(*m_table, c);
        if (list != NO_LINE_LIST && m_infoText)
            m_infoText->ChangeValue(HoverInfoText(list));
        break;
    }
    case TOOL_DRAG:
        // With no valid selected object, the drag moves the selected table line instead. When
        // DragSelectedLine returns true, the drag ends.
        if (m_selectedIndex < 0 || m_selectedIndex >= objectCount) {
            if (DragSelectedLine(*m_table, m_dragAnchor, PointerInUnits(x, y), m_mouseDown))
                m_toolMode = TOOL_SELECT;
            break;
        }
        {
            CObject& object = *m_objects[m_selectedIndex];
            // DragActionFor decides what this motion does from the object and whether the button
            // is down.
            switch (DragActionFor(object, m_mouseDown)) {
            case DragAction::Move:
                MoveStep(object, m_dragAnchor, PointerInUnits(x, y));
                // Only bound text objects refresh their panel on every step.
                if (dynamic_cast<CTTFWithDatasource*>(&object))
                    ShowObjectPanel(&object); // its panel shows the position
                break;
            case DragAction::Rotate:
                RotateStep(object, m_dragAnchor, PointerInUnits(x, y));
                break;
            case DragAction::EdgeDrag: {
                const EdgeStep step = EdgeDragStep(object, EdgeHoldOf(*this), m_dragAnchor, c, pointer);
                // These two steps return before the repaint at the end of the method, so nothing
                // is redrawn for them.
                if (step == EdgeStep::NotInLabelView || step == EdgeStep::DeadZone)
                    return;
                break;
            }
            case DragAction::EndHold:
                // EndHold lets the object go and returns to the select tool, as a release does in
                // EndCanvasPress.
                object.m_state = STATE_IDLE;
                m_toolMode = TOOL_SELECT;
                break;
            case DragAction::Nothing:
                break;
            }
        }
        break;
    case TOOL_TABLE_OUTLINE_DRAGGED:
    case TOOL_TABLE_LINE:
        MoveWithTableTool(c);
        break;
    }
    m_canvas->Refresh(true);
}

void wxCorvinaFrame::F35(wxMouseEvent& event)
{
    // Handles only left presses. It marks the button as down, captures the mouse, and then, by
    // tool mode, grabs an object or a line or places a new object.
    if (event.GetEventType() != wxEVT_LEFT_DOWN)
        return;
    TakeFocusToCanvas();
    m_mouseDown = true;
    // Held until the release, so that a release outside the canvas still ends the drag. A canvas that
    // is not on the screen has nothing to capture with.
    if (m_canvas->IsShownOnScreen() && !m_canvas->HasCapture())
        m_canvas->CaptureMouse();
    const int x = event.GetX();
    const int y = event.GetY();
    const LabelPoint u = LabelPointAtPixel(x, y);

    switch (m_toolMode) {
    case TOOL_SELECT:
        HitTestObjects(x, y, u, event.ControlDown());
        break;
    case TOOL_DRAG:
        // During a drag with an object selected, a press that clears the double-click selection
        // ends the drag. With no object selected, the press picks up the selected table line at
        // the pointer.
        if (m_selectedIndex >= 0) {
            if (ClearDoubleClickSelection(m_objects)) {
                m_toolMode = TOOL_SELECT;
                EmptyPropertyPanel();
            }
        } else if (TakeUpSelectedLine(*m_table)) {
            m_dragAnchor = PointerInUnits(x, y);
            ShowTableProperties();
        } else {
            m_toolMode = TOOL_SELECT; // the line was cleared meanwhile
        }
        break;
    case TOOL_TABLE_OUTLINE:
    case TOOL_TABLE_LINE:
        PressWithTableTool(x, y, u);
        break;
    case TOOL_PLACE_PICTURE:
    case TOOL_PLACE_TEXT:
    case TOOL_PLACE_FIELD:
    case TOOL_PLACE_BARCODE:
    case TOOL_PLACE_BOUND_BARCODE:
        PushUndo(); // kept also when a bound placement places nothing
        // A bound placement that finds no text store yields null: nothing is added, and the tool
        // still goes back to select.
        if (auto object = PlacedObject(m_toolMode, u, m_columnBindings, m_pendingFieldIndex))
            m_objects.push_back(std::move(object));
        ReturnToSelectTool();
        break;
    }
    Refresh(true);
}

// In select mode, the topmost object under the point is grabbed in the state GrabStateFor gives. A
// negative state, or no hit, passes the press on to the table lines.
void wxCorvinaFrame::HitTestObjects(int x, int y, const LabelPoint& u, bool control)
{
    // One press takes one object: the one drawn on top.
    const ObjectHit hit = TopmostObjectAt(m_objects, LabelPoint(x, y), LabelPoint(m_pointerX, m_pointerY));
    if (hit.index < 0) {
        HitTestTableLines(u, x, y);
        return;
    }
    CObject& object = *m_objects[hit.index];
    const int state = GrabStateFor(object, hit.result, control);
    if (state < 0) {
        HitTestTableLines(u, x, y);
        return;
    }
    m_selectedIndex = hit.index;
    // Scaling anchors at u and keeps the edge hold from StartEdgeHold; other grabs anchor at
    // PointerInUnits.
    if (state == STATE_SCALING) {
        SetCursor(wxCursor(wxCURSOR_SIZING));
        m_dragAnchor = u;
        KeepEdgeHold(*this, StartEdgeHold(object, hit.result, u));
    } else {
        m_dragAnchor = PointerInUnits(x, y);
    }
    object.m_state = state;
    ShowObjectPanel(&object);
    // From here on, motions go to the TOOL_DRAG case of OnCanvasMotion until the release.
    m_toolMode = TOOL_DRAG;
}

void wxCorvinaFrame::OnCanvasLeftUp(wxMouseEvent& event)
{
    EndCanvasPress(event.GetX(), event.GetY());
}

void wxCorvinaFrame::OnCanvasCaptureLost(wxMouseCaptureLostEvent&)
{
    // Ends the press at the last pointer position OnCanvasMotion saw.
    EndCanvasPress(static_cast<int>(m_pointerX), static_cast<int>(m_pointerY));
}

void wxCorvinaFrame::EndCanvasPress(int x, int y)
{
    if (m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
    // Shared by a release and a lost capture. The m_mouseDown check makes a second call for the
    // same press do nothing.
    if (!m_mouseDown)
        return;
    m_mouseDown = false;

    switch (m_toolMode) {
    case TOOL_DRAG: {
        // The press held the selected object; any other held object is let go as well.
        int held = -1;
        // The selected object is preferred when it is held; otherwise HeldObjectIndex looks for
        // another held object.
        if (m_selectedIndex >= 0 && m_selectedIndex < static_cast<int>(m_objects.size()) &&
            IsHeldObject(*m_objects[m_selectedIndex]))
            held = m_selectedIndex;
        else
            held = HeldObjectIndex(m_objects);
        if (held >= 0) {
            CObject& object = *m_objects[held];
            SetCursor(wxNullCursor);
            object.m_state = STATE_IDLE;
            ShowObjectPanel(&object);
            m_toolMode = TOOL_SELECT;
            m_canvas->Refresh(true); // the object let go
        } else if (m_selectedIndex == -1) {
            HitTestTableLines(LabelPointAtPixel(x, y), x, y);
        }
        break;
    }
    case TOOL_TABLE_OUTLINE_DRAGGED:
    case TOOL_TABLE_LINE:
        ReleaseWithTableTool(x, y);
        m_canvas->Refresh(true); // the outline or line made, without the band that was dragged
        break;
    }
}

void wxCorvinaFrame::OnCanvasLeftDClick(wxMouseEvent& event)
{
    const int x = event.GetX();
    const int y = event.GetY();
    // In the sheet view, a double-click on a label cell opens that record in the label view, with
    // the export panel.
    if (!bLabelView) {
        int row = -1, column = -1;
        if (LabelCellAtPixel(x, y, row, column)) {
            m_currentRecord = row * nLayoutColumn + column;
            bLabelView = true;
            RecalcLayout();
            ReturnToSelectTool();
            BuildExportPanel();
            Refresh(true);
        }
    }
    if (m_toolMode != TOOL_SELECT)
        return;
    const LabelPoint point(x, y);
    const LabelPoint pointer(m_pointerX, m_pointerY);
    CObject* selected = nullptr;
    // Every object hit inside is visited and left in STATE_SELECTED. The last one in the list ends
    // up as m_selectedIndex and in the panel.
    for (size_t k = 0; k < m_objects.size(); ++k) {
        CObject& object = *m_objects[k];
        if (HitTestObject(object, point, pointer, true) != HIT_INSIDE)
            continue;
        m_selectedIndex = static_cast<int>(k);
        m_dragAnchor = PointerInUnits(x, y);
        object.m_state = STATE_SELECTED;
        selected = &object;
        m_toolMode = TOOL_DRAG;
    }
    if (selected) {
        ShowObjectPanel(selected);
        m_canvas->Refresh(true);
    }
}
