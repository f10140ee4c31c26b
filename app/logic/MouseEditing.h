#pragma once

#include <wx/string.h>

#include "app/logic/HitTest.h"
#include "objects/CObject.h"
#include "objects/LabelPoint.h"

// The plain parts of the canvas's pointer handling: the status text, the move and rotation steps and the
// object states that presses, movements and releases lead to.

// "Mouse Position: (%.2f inch, %.2f inch)" (or mm) of the pointer's distance from the top-left corner of
// the sheet or label, negative values shown as 0.
wxString PointerPositionText(int x, int y);

// A pointer position in label units without the canvas origin: the anchor of moves and rotations.
LabelPoint PointerInUnits(int x, int y);

// One move step: the object's corner follows the pointer from the anchor to cur; the anchor becomes cur.
void MoveStep(CObject& object, LabelPoint& anchor, const LabelPoint& cur);

// The turn of one rotation step, -1 or +1 degree: -1 when the pointer moved left or down.
int RotationStepDegrees(const LabelPoint& anchor, const LabelPoint& cur);
// One rotation step: the angle changes by one degree whatever the distance; the anchor becomes cur.
void RotateStep(CObject& object, LabelPoint& anchor, const LabelPoint& cur);

// The state a press with the select tool gives an object by its hit result: inside 5 (move), or 11
// (rotation) with Control; an edge 9 (edge drag) for pictures and barcodes; -1 when the press grabs
// nothing (outside, or an edge of a text).
int GrabStateFor(const CObject& object, int hitResult, bool control);

// What hovering with the select tool shows for a hit result: state 1 and, on an edge, the sizing cursor.
struct HoverLook {
    int state;
    bool sizingCursor;
};
HoverLook HoverLookFor(int hitResult);

// Hovering over the design (pointers in drawing order) at the recorded pointer position: every object but
// the selected ones (state 2) gets state 1 under the pointer and 0 elsewhere. Returns whether the sizing
// cursor shows, which follows the topmost object under the pointer.
template <typename Objects> bool HoverObjects(Objects& objects, const LabelPoint& pointer)
{
    int topmost = HIT_OUTSIDE;
    for (auto& object : objects) {
        if (object->m_state == STATE_SELECTED)
            continue;
        const int result = HitTestObject(*object, pointer, pointer, false);
        object->m_state = HoverLookFor(result).state;
        if (result != HIT_OUTSIDE)
            topmost = result;
    }
    return HoverLookFor(topmost).sizingCursor;
}

// What a pointer movement does to the held object (the one at the selected index), by its state.
enum class DragAction {
    Nothing, // repaint only
    Move,
    Rotate,
    EdgeDrag,
    EndHold, // the button is up (released where the canvas did not see it): state 0 and the select tool
};
// A move or rotation goes on only while the button is down.
DragAction DragActionFor(const CObject& object, bool mouseDown);

// True for an object the release lets go: a picture or barcode in state 5, 9 or 11, a text in 5 or 11.
bool IsHeldObject(const CObject& object);

// The release: the index of the first held object in drawing order (IsHeldObject), -1 when none. Since a
// press holds only the topmost object under it, that is the object the press took.
template <typename Objects> int HeldObjectIndex(const Objects& objects)
{
    int index = 0;
    for (const auto& object : objects) {
        if (IsHeldObject(*object))
            return index;
        ++index;
    }
    return -1;
}

// A press after a double-click selection: every selected object (state 2) returns to 0. Returns whether
// there was one, in which case the select tool returns and the properties area is emptied.
template <typename Objects> bool ClearDoubleClickSelection(Objects& objects)
{
    bool cleared = false;
    for (auto& object : objects)
        if (object->m_state == STATE_SELECTED) {
            object->m_state = STATE_IDLE;
            cleared = true;
        }
    return cleared;
}
