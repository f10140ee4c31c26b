/*
 * Sorts design objects by dynamic type and reads, writes, moves and scales the rectangles of
 * pictures and barcodes; texts have no rectangle here and are left alone by the rectangle calls.
 * Pictures keep their corner in m_position, barcodes in m_origin, and every function picks the
 * field by the same casts. ScaleObject reads a rectangle with GetObjectRect and writes it back
 * with SetObjectRect.
 */
#include "app/logic/ObjectGeometry.h"

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CPicture.h"

ObjectClass ClassifyObject(const CObject& object)
{
    // The order matters: CTTFWithDatasource is tested before CTruetypeFont and
    // CBarcodeWithDataSource before CBarcode, so a bound object is not taken for its plain base.
    if (dynamic_cast<const CPicture*>(&object))
        return ObjectClass::Picture;
    if (dynamic_cast<const CTTFWithDatasource*>(&object))
        return ObjectClass::BoundText;
    if (dynamic_cast<const CTruetypeFont*>(&object))
        return ObjectClass::Text;
    if (dynamic_cast<const CBarcodeWithDataSource*>(&object))
        return ObjectClass::BoundBarcode;
    if (dynamic_cast<const CBarcode*>(&object))
        return ObjectClass::Barcode;
    return ObjectClass::Other;
}

bool HasOwnRectangle(const CObject& object)
{
    return dynamic_cast<const CPicture*>(&object) || dynamic_cast<const CBarcode*>(&object);
}

bool IsTextObject(const CObject& object)
{
    return dynamic_cast<const CTruetypeFont*>(&object) != nullptr;
}

bool GetObjectRect(const CObject& object, ObjectRect& rect)
{
    if (const auto* picture = dynamic_cast<const CPicture*>(&object)) {
        rect = ObjectRect{picture->m_position.x, picture->m_position.y, picture->m_width, picture->m_height};
        return true;
    }
    if (const auto* barcode = dynamic_cast<const CBarcode*>(&object)) {
        rect = ObjectRect{barcode->m_origin.x, barcode->m_origin.y, barcode->m_width, barcode->m_height};
        return true;
    }
    return false;
}

bool GetDrawnRect(const CObject& object, ObjectRect& rect)
{
    if (!GetObjectRect(object, rect))
        return false;
    // Only the height is replaced; the corner and width stay those of the rectangle.
    if (const auto* barcode = dynamic_cast<const CBarcode*>(&object))
        rect.height = barcode->DrawnHeight();
    return true;
}

void SetObjectRect(CObject& object, const ObjectRect& rect)
{
    if (auto* picture = dynamic_cast<CPicture*>(&object)) {
        picture->m_position = LabelPoint(rect.x, rect.y);
        picture->m_width = rect.width;
        picture->m_height = rect.height;
    } else if (auto* barcode = dynamic_cast<CBarcode*>(&object)) {
        barcode->m_origin = LabelPoint(rect.x, rect.y);
        barcode->m_width = rect.width;
        // When the height is unchanged, SetHeight is skipped, so the text is not laid out again.
        if (rect.height != barcode->m_height)
            barcode->SetHeight(rect.height);
    }
}

void MoveObjectBy(CObject& object, double dx, double dy)
{
    // A reference, so the assignment below writes into the object's own corner field.
    LabelPoint& corner =
        dynamic_cast<CBarcode*>(&object) ? static_cast<CBarcode&>(object).m_origin : object.m_position;
    corner = LabelPoint(corner.x + dx, corner.y + dy);
}

void ScaleObject(CObject& object, double factor)
{
    ObjectRect rect;
    if (!GetObjectRect(object, rect))
        return;
    // The corner stays where it is, so the object grows to the right and down: 50 by 20 times 1.01
    // becomes 50.5 by 20.2.
    rect.width *= factor;
    rect.height *= factor;
    SetObjectRect(object, rect);
}
