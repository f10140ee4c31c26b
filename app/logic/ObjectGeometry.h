#pragma once

#include "objects/LabelPoint.h"

class CObject;

// The five kinds of object a label design holds, found by dynamic type with each derived class tested
// before its base.
enum class ObjectClass {
    Picture,
    BoundText,
    Text,
    BoundBarcode,
    Barcode,
    Other,
};
ObjectClass ClassifyObject(const CObject& object);
// Pictures and barcodes (either kind) have a rectangle of their own; texts take theirs from the measured
// text.
bool HasOwnRectangle(const CObject& object);
bool IsTextObject(const CObject& object);

// An object's unturned rectangle in label units, relative to its label: top-left corner and size.
struct ObjectRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The rectangle of a picture (position and size) or a barcode of either kind (origin and size); false
// and the rectangle untouched for any other object.
bool GetObjectRect(const CObject& object, ObjectRect& rect);
// The unturned box of what a picture or barcode (either kind) draws: its rectangle, but for a
// two-dimensional symbol as high as its rows of modules (CBarcode::DrawnHeight); it turns about the
// rectangle's centre. False and the box untouched for any other object.
bool GetDrawnRect(const CObject& object, ObjectRect& rect);
// Writes the rectangle back into a picture or barcode. A barcode's height goes through SetHeight, which
// lays out its text again; it is only called when the height changes.
void SetObjectRect(CObject& object, const ObjectRect& rect);

// Moves the top-left corner: a picture's or text's position, a barcode's origin.
void MoveObjectBy(CObject& object, double dx, double dy);

// Scale Larger and Scale Smaller: a picture's width and height, a barcode's width and height times the
// factor; texts keep their size.
constexpr double ScaleLargerFactor = 1.01;
constexpr double ScaleSmallerFactor = 0.99;
void ScaleObject(CObject& object, double factor);
