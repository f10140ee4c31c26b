#pragma once

#include <deque>
#include <memory>

#include "objects/CObject.h"

class CTable;

// The label design: the objects every label shows, in drawing order (index 0 first). Each object is
// owned here and deleted through its virtual destructor when it leaves. Its dynamic type is one of
// CPicture, CTTFWithDatasource, CTruetypeFont, CBarcodeWithDataSource, CBarcode; every dispatch tests
// a derived class before its base.
using DesignObjects = std::deque<std::unique_ptr<CObject>>;

// Snapshots of whole designs used as a stack: pushed and taken at the back, no depth limit.
using UndoStack = std::deque<DesignObjects>;

// An independent copy of the design: each object by its class's copy constructor, mouse state idle.
// Pictures keep their file's name and version but no image (they take it again when drawn), and
// data-bound objects share the loaded column values (read-only once loaded), so a snapshot costs about
// the size of the design, not of its data.
// Objects of any other type are left out.
DesignObjects SnapshotObjects(const DesignObjects& design);

// Before an undoable edit: a snapshot of the design onto the undo stack; the redo stack is emptied.
void PushUndo(const DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack);
// Puts the last undo snapshot in place of the design, after setting the design aside for Redo.
// Returns false, changing nothing, when there is nothing to undo.
bool Undo(DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack);
// The mirror image of Undo.
bool Redo(DesignObjects& design, UndoStack& undoStack, UndoStack& redoStack);

// Converts every stored length of the design between inches and millimetres (toInch: divide by 25.4,
// otherwise multiply): positions of pictures and texts, picture sizes, the boxes texts show, and barcode
// origins, sizes, bar heights and text gaps. Point sizes and derived values (pivots, outlines, module
// widths) stay.
void ConvertDesignUnits(DesignObjects& design, bool toInch);

// The whole model on a change of unit: the table's lines, the design and every snapshot of both stacks,
// so that Undo after the change brings back a design in the unit now in use.
void ConvertModelUnits(DesignObjects& design, CTable* table, UndoStack& undoStack, UndoStack& redoStack,
                       bool toInch);
