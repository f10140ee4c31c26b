#pragma once

#include <array>
#include <vector>

#include <wx/panel.h>

#include "panels/logic/NumberField.h"
#include "panels/logic/SheetPanelRows.h"

class LayoutHost;
class wxButton;
class wxChoice;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

// The property panel of the sheet view: the sheet part of LayoutSettings in the current unit, filled
// from a label-stock preset or a paper size, stepped with "+" and "-" or typed, and applied by
// "Confirm". Every value it stores goes through the shared sheet rule.
class LabelSheetPanel : public wxPanel
{
  public:
    LabelSheetPanel(wxWindow* propertyArea, LayoutHost& host);

    // The controls, for the frame's tests and for driving the panel.
    wxComboBox* PresetList() const { return m_presetList; }
    // The chosen preset's whole name, on a line below the chooser; hidden while no preset is chosen.
    wxStaticText* PresetName() const { return m_presetName; }
    wxChoice* PaperSizeChoice() const { return m_paperSize; }
    wxWindow* SheetSizePart() const { return m_sheetSizePart; }
    wxButton* ConfirmButton() const { return m_confirm; }
    wxTextCtrl* Field(int row) const { return m_fields[row]; }
    wxButton* PlusButton(int row) const { return m_plus[row]; }
    wxButton* MinusButton(int row) const { return m_minus[row]; }

    void OnSheetValueIncrement(int row);
    void OnSheetValueDecrement(int row);
    void OnSheetValueEdited(int row);
    void OnPresetLayoutSelected();
    void OnPaperSizeSelected();
    void OnConfirmSheetLayout();

  private:
    void AddValueRow(wxWindow* parent, wxSizer* sizer, int row, bool metric);
    void ShowPresetName(int item);
    // Writes the row's field without a text event.
    void ShowRowValue(int row, double value);
    // After a repair: shows the values of LayoutSettings that differ from before.
    void ShowChangedValues(const LayoutValues& before);
    void Step(int row, int direction);
    // The value the row's field stands for: its full-precision value until edited, else the number
    // at the start of its text, else 0.
    double FieldValue(int row) const;

    LayoutHost& m_host;
    wxComboBox* m_presetList = nullptr;
    wxStaticText* m_presetName = nullptr;
    wxChoice* m_paperSize = nullptr;
    wxWindow* m_sheetSizePart = nullptr;
    wxButton* m_confirm = nullptr;
    std::array<wxTextCtrl*, SheetRowCount> m_fields{};
    std::array<wxButton*, SheetRowCount> m_plus{};
    std::array<wxButton*, SheetRowCount> m_minus{};
    std::array<NumberField, SheetRowCount> m_numbers;
    std::vector<PresetItem> m_presets;
};

// Empties the properties area and builds the sheet panel in it. The main window's sheet tool calls
// this; Confirm calls it again, once its own click has been handled.
LabelSheetPanel* BuildSheetPanel(wxWindow* propertyArea, LayoutHost& host);

// Rebuilds the sheet panel when the properties area shows it, so that it shows LayoutSettings after
// the settings dialog or the settings file changed them (its fields would otherwise apply the old
// values, in the old unit, at the next Confirm). Returns whether it did.
bool RefreshSheetPanel(wxWindow* propertyArea, LayoutHost& host);
