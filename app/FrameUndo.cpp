// The design's undo history, unit conversion and the formula of data-bound barcodes.
#include "app/Frame.h"
#include "data/bound/CBarcodeWithDataSource.h"

// The :: prefix is needed because, inside a member, an unqualified SnapshotObjects would find this
// member again and call itself.
DesignObjects wxCorvinaFrame::SnapshotObjects(const DesignObjects& design)
{
    return ::SnapshotObjects(design);
}

void wxCorvinaFrame::PushUndo()
{
    ::PushUndo(m_objects, m_undoStack, m_redoStack);
}

void wxCorvinaFrame::OnUndo(wxCommandEvent&)
{
    if (m_undoStack.empty())
        return;
    // Emptied before the stacks change, so no row keeps editing an object the restored list no
    // longer holds.
    EmptyPropertyPanel(); // it may show an object the undo deletes
    Undo(m_objects, m_undoStack, m_redoStack);
    // The old index may be past the end of the restored list or point at another object, so
    // nothing stays selected.
    m_selectedIndex = -1;
    Refresh();
}

void wxCorvinaFrame::OnRedo(wxCommandEvent&)
{
    if (m_redoStack.empty())
        return;
    EmptyPropertyPanel();
    Redo(m_objects, m_undoStack, m_redoStack);
    m_selectedIndex = -1;
    Refresh();
}

void wxCorvinaFrame::ConvertObjectUnits(bool toInch)
{
    ConvertModelUnits(m_objects, m_table.get(), m_undoStack, m_redoStack, toInch);
}

void wxCorvinaFrame::SetBarcodeFormula(CBarcodeWithDataSource& barcode, const wxString& formula)
{
    barcode.m_formula = formula;
    // Must follow the assignment, since it reads the new formula against the frame's current
    // column bindings.
    barcode.GetMPfromFormula(m_columnBindings);
}
