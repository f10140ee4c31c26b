#pragma once

#include <vector>
#include <wx/string.h>

#include "objects/LabelPoint.h"

// Interaction state written by the main window's mouse handling; the drawing picks its colour by it.
enum ObjectState {
    STATE_IDLE = 0,
    STATE_HOVER = 1,
    STATE_SELECTED = 2,
    STATE_MOVING = 5,
    STATE_SCALING = 9,
    STATE_ROTATING = 11,
    STATE_LINE_DRAGGED = 17,
};

// Kind numbers kept by every object; dispatch never compares them.
enum ObjectKind {
    KIND_PLAIN = 0,
    KIND_TEXT = 14,
    KIND_TABLE_VERTICAL = 21,
    KIND_TABLE_HORIZONTAL = 22,
};

// Root of every label object and of the column stores.
class CObject
{
  public:
    CObject() = default;
    // Copies serve the undo snapshots: they keep everything the user set, but not the mouse state.
    CObject(const CObject& other);
    CObject& operator=(const CObject&) = delete;
    virtual ~CObject() = default;

    virtual int GetKind() const { return m_kind; }
    virtual void SetKind(int kind) { m_kind = kind; }
    // Refreshes centre and pivot from the current rectangle and returns the four turned corners in
    // canvas pixels: top-left, top-right, bottom-right, bottom-left. The root object has no rectangle.
    virtual std::vector<LabelPoint> GetOutline();

    double GetAngle() const { return m_angle; }

    wxString m_name;
    int m_kind = KIND_PLAIN;
    LabelPoint m_position;
    LabelPoint m_centre;
    int m_state = STATE_IDLE;
    double m_scaleDirection = 1.0;
    LabelPoint m_pivot;
    double m_angle = 0.0;
};
