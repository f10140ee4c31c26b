#pragma once

#include <memory>
#include <vector>
#include <wx/string.h>

#include "data/ColumnBinding.h"

class CBarcodeWithDataSource;
class CObject;
class wxFontData;
class wxWindow;

// What the property panels need from the main window. The frame implements it once and hands itself to
// every panel builder; the panels' handlers keep a plain pointer to it, so it must outlive the
// properties area.
class PanelHost
{
  public:
    virtual ~PanelHost() = default;

    // Owner of the panels' dialogs and message boxes.
    virtual wxWindow* GetFrameWindow() = 0;
    // Repaints the main window with its canvas after an edit (Refresh(true)).
    virtual void RepaintFrame() = 0;
    // The data columns of the current data source; the formula editor offers the selected ones.
    virtual const std::vector<ColumnBinding>& GetColumnBindings() const = 0;
    // Hands a formula that passed the check to the barcode: stores it and rebuilds its column stores.
    // May throw std::bad_alloc when a store cannot be copied; the panel reports it.
    virtual void SetBarcodeFormula(CBarcodeWithDataSource& barcode, const wxString& formula) = 0;

    // The one way an object leaves the design or is replaced in it: empties the properties area first
    // (the panel's handlers hold the object), then puts `replacement` at the object's place, or removes
    // the object when `replacement` is null, and deletes the object.
    virtual void ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement) = 0;
    // The conversions of the selected object (context menu and panel toggles): a data-bound text into a
    // data-bound barcode and back, through ReplaceObject. Nothing happens when the selection is not of
    // the right class. They destroy the panel, so a panel handler calls them through CallAfter. They may
    // throw std::bad_alloc when a store cannot be copied, before anything has changed.
    virtual void ConvertSelectedTextToBarcode() = 0;
    virtual void ConvertSelectedBarcodeToText() = 0;

    // The toolkit's font dialog preset with `preset`; true and the chosen face's name on OK. (File
    // choosers and message boxes go through platform/Prompts.)
    virtual bool ChooseFont(const wxFontData& preset, wxString& faceName);
};
