/*
 * Pure helpers behind the canvas's pointer handling: they turn pointer pixels into label units and
 * status text, apply one move or rotation step per pointer movement, and map hit results and
 * object states to what a press, hover, drag or release does. Each step moves its anchor to the
 * current point, so the next movement is measured from there. GrabStateFor sets the states that
 * DragActionFor reads while dragging and that IsHeldObject recognises at release.
 */
#include "app/logic/MouseEditing.h"

#include <algorithm>

#include "app/logic/HitTest.h"
#include "app/logic/ObjectGeometry.h"
#include "objects/CObject.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/NumberText.h"

wxString PointerPositionText(int x, int y)
{
    const double p = dScreenPixelsPerUnit;
    const wxString unit = bUseMetric ? wxT("mm") : wxT("inch");
    // The canvas origin is taken off before dividing, so the distance is from the sheet's corner:
    // with 4 pixels per unit and an origin of 20, x = 60 gives 10, and x = 10 gives -2.5, shown as
    // 0.
    const wxString xText = LengthText(std::max((x - dCanvasOriginX) / p, 0.0));
    const wxString yText = LengthText(std::max((y - dCanvasOriginY) / p, 0.0));
    return wxT("Mouse Position: (") + xText + wxT(" ") + unit + wxT(", ") + yText + wxT(" ") + unit +
           wxT(")");
}

LabelPoint PointerInUnits(int x, int y)
{
    // The origin is not taken off here: MoveStep and RotationStepDegrees only take differences of,
    // or compare, two such points, so the origin would cancel.
    return LabelPoint(x / dScreenPixelsPerUnit, y / dScreenPixelsPerUnit);
}

void MoveStep(CObject& object, LabelPoint& anchor, const LabelPoint& cur)
{
    MoveObjectBy(object, cur.x - anchor.x, cur.y - anchor.y);
    // Without this, each movement would add the whole distance from the press again and the object
    // would run ahead of the pointer.
    anchor = cur;
}

int RotationStepDegrees(const LabelPoint& anchor, const LabelPoint& cur)
{
    // Moving down wins over moving right: from (10,10) to (12,11), cur.y > anchor.y gives -1. No
    // movement at all gives +1.
    return (anchor.x > cur.x || cur.y > anchor.y) ? -1 : 1;
}

void RotateStep(CObject& object, LabelPoint& anchor, const LabelPoint& cur)
{
    object.m_angle += RotationStepDegrees(anchor, cur);
    anchor = cur;
}

int GrabStateFor(const CObject& object, int hitResult, bool control)
{
    if (hitResult == HIT_INSIDE)
        return control ? STATE_ROTATING : STATE_MOVING;
    // Edges are the range HIT_TOP to HIT_LEFT, so this relies on those values being consecutive;
    // an edge of a text falls through to -1.
    if (hitResult >= HIT_TOP && hitResult <= HIT_LEFT && HasOwnRectangle(object))
        return STATE_SCALING;
    return -1;
}

HoverLook HoverLookFor(int hitResult)
{
    if (hitResult == HIT_OUTSIDE)
        return HoverLook{STATE_IDLE, false};
    return HoverLook{STATE_HOVER, hitResult != HIT_INSIDE};
}

DragAction DragActionFor(const CObject& object, bool mouseDown)
{
    switch (object.m_state) {
    case STATE_MOVING:
        return mouseDown ? DragAction::Move : DragAction::EndHold;
    case STATE_ROTATING:
        // Every object stops turning when the button is up, not only texts.
        return mouseDown ? DragAction::Rotate : DragAction::EndHold;
    case STATE_SCALING:
        // Unlike a move or rotation, an edge drag does not depend on the button being down.
        return HasOwnRectangle(object) ? DragAction::EdgeDrag : DragAction::Nothing;
    default:
        return DragAction::Nothing;
    }
}

bool IsHeldObject(const CObject& object)
{
    const int state = object.m_state;
    if (state == STATE_MOVING || state == STATE_ROTATING)
        return HasOwnRectangle(object) || IsTextObject(object);
    return state == STATE_SCALING && HasOwnRectangle(object);
}
