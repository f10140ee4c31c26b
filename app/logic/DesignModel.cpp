/*
 * Keeps the undo and redo history as whole-design snapshots, and converts stored lengths between
 * inches and millimetres. SnapshotObjects copies each object by its dynamic type through
 * CopyObject. PushUndo, Undo and Redo move snapshots between the two stacks, and Undo and Redo
 * first save the current design on the opposite stack before replacing it. ConvertModelUnits
 * applies the same per-object scaling to the live design and to every stored snapshot, so the
 * history always matches the unit in use.
 */
#include "app/logic/DesignModel.h"

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CPicture.h"
#include "objects/CTable.h"

namespace
{

// Factor between the units: dividing by it gives inches, multiplying gives millimetres.
constexpr double MillimetresPerInch = 25.4;

std::unique_ptr<CObject> CopyObject(const CObject& object)
{
    std::unique_ptr<CObject> copy;
    if (auto picture = dynamic_cast<const CPicture*>(&object))
        copy = std::make_unique<CPicture>(*picture);
    else if (auto boundText = dynamic_cast<const CTTFWithDatasource*>(&object))
        copy = std::make_unique<CTTFWithDatasource>(*boundText);
    else if (auto text = dynamic_cast<const CTruetypeFont*>(&object))
        copy = std::make_unique<CTruetypeFont>(*text);
    else if (auto boundBarcode = dynamic_cast<const CBarcodeWithDataSource*>(&object))
        copy = std::make_unique<CBarcodeWithDataSource>(*boundBarcode);
    else if (auto barcode = dynamic_cast<const CBarcode*>(&object))
        copy = std::make_unique<CBarcode>(*barcode);
    // Resetting the mouse state means no copy carries a hover or drag state into history.
    if (copy)
        copy->m_state = STATE_IDLE;
    return copy;
}

void ScalePoint(LabelPoint& point, double factor)
{
    point.x *= factor;
    point.y *= factor;
}

// Both base-class casts also catch the data-bound subclasses; any other type is left unscaled. For
// example, factor 25.4 turns a picture 2 inches wide into one 50.8 mm wide.
void ConvertObject(CObject& object, double factor)
{
    if (auto picture = dynamic_cast<CPicture*>(&object)) {
        ScalePoint(picture->m_position, factor);
        picture->m_width *= factor;
        picture->m_height *= factor;
    } else if (auto text = dynamic_cast<CTruetypeFont*>(&object)) {
        ScalePoint(text->m_position, factor); // data-bound texts included
        text->m_width *= factor;
        text->m_height *= factor;
    } else if (auto barcode = dynamic_cast<CBarcode*>(&object)) {
        ScalePoint(barcode->m_origin, factor); // data-bound barcodes included
        barcode->m_width *= factor;
        barcode->m_height *= factor;
        barcode->m_barHeight *= factor;
        barcode->m_textGap *= factor;
    }
}

// The current design is snapshotted onto the other stack before it is replaced, so an Undo
// followed by a Redo restores the same design. Callers check that from is not empty.
void MoveTopSnapshot(UndoStack& from, UndoStack& to, DesignObjects& design)
{
    to.push_back(SnapshotObjects(design));
    // Move-assignment deletes the current objects, which is why their copy is taken first.
    design = std::move(from.back());
    from.pop_back();
}

} // namespace

DesignObjects SnapshotObjects(const DesignObjects& design)
{
    DesignObjects snapshot;
    for (const auto& object : design) {
        if (!object)
            continue;
        if (auto copy = CopyObject(*object))
            snapshot.push_back(std::move(copy));
    }
    return snapshot;
}

void PushUndo(const DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack)
{
    undoStack.push_back(SnapshotObjects(design));
    redoStack.clear();
}

bool Undo(DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack)
{
    if (undoStack.empty())
        return false;
    MoveTopSnapshot(undoStack, redoStack, design);
    return true;
}

bool Redo(DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack)
{
    if (redoStack.empty())
        return false;
    MoveTopSnapshot(redoStack, undoStack, design);
    return true;
}

void ConvertDesignUnits(DesignObjects& design, bool toInch)
{
    // Example: with toInch, a width of 50.8 mm times 1/25.4 becomes 2 inches.
    const double factor = toInch ? 1.0 / MillimetresPerInch : MillimetresPerInch;
    for (auto& object : design)
        if (object)
            ConvertObject(*object, factor);
}

void ConvertModelUnits(DesignObjects& design, CTable* table, UndoStack& undoStack, UndoStack& redoStack,
                       bool toInch)
{
    // The table is passed the inverse of the flag that the design objects get.
    if (table)
        table->ConvertUnits(!toInch);
    ConvertDesignUnits(design, toInch);
    // Each snapshot is converted on its own, so restoring one later needs no conversion.
    for (UndoStack* stack : {&undoStack, &redoStack})
        for (auto& snapshot : *stack)
            ConvertDesignUnits(snapshot, toInch);
}
