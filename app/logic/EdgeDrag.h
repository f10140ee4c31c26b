#pragma once

#include "objects/LabelPoint.h"

class CObject;

// What a press on an edge of a picture or barcode records for the drag that follows; label units relative
// to the label. The drag anchor is kept apart (the frame's m_dragAnchor), as moves and rotations share it.
struct EdgeHold {
    LabelPoint pressCentre; // the object's centre at the press
    int edge = 0;           // HIT_TOP to HIT_LEFT
    // The line through the centre parallel to the grabbed edge and as long as it, end points ordered.
    LabelPoint midlineStart;
    LabelPoint midlineEnd;
    int pressSide = 0;          // +1, -1 or 0: the side of the midline the press lies on
    double pressDistance = 0.0; // the press's distance from the midline
};

// Perpendicular distance of the point from the infinite line through from and to; the distance to the
// point itself when the two coincide.
double DistanceFromLine(const LabelPoint& point, const LabelPoint& from, const LabelPoint& to);

// The record of an edge grab at the label point u of the press. Refreshes the object's centre first.
EdgeHold StartEdgeHold(CObject& object, int edge, const LabelPoint& pressPoint);

// Pointer movement (in canvas pixels, away from or toward the pressed object's centre) that an edge drag
// ignores: 5 times the label-view zoom for a picture, 1 for a barcode.
double EdgeDeadZone(const CObject& object);

enum class EdgeStep {
    NotInLabelView, // the sheet view resizes nothing and wants no repaint
    DeadZone,       // the pointer moved too little: nothing changed, the anchor stays, no repaint
    Refused,        // a side, ratio or size check held the object as it was
    Resized,
};

// One pointer movement of an edge drag in the label view: c is the pointer's label point, pointerPixel its
// canvas position. Grows or shrinks the grabbed edge by half the Manhattan distance the pointer moved
// since the anchor. A shrink never takes a width or height to zero or below.
EdgeStep EdgeDragStep(CObject& object, const EdgeHold& hold, LabelPoint& anchor, const LabelPoint& c,
                      const LabelPoint& pointerPixel);
