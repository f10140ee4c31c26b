#pragma once

#include <array>
#include <vector>

#include <wx/string.h>

#include "panels/logic/LabelStockCatalogue.h"
#include "panels/logic/LayoutValues.h"
#include "panels/logic/NumberField.h"

// The value rows of the label sheet panel and what its handlers compute, apart from the controls.

// What a "+" or "-" step does with a result at or below its floor.
enum class StepFloor {
    None,
    Tenth,      // a result of 0 or less becomes 0.1
    One,        // a result of 0 or less becomes 1
    NotNegative // a result below 0 becomes 0
};

struct SheetRow {
    const wchar_t* name; // caption; lengths add " (inch)" or " (mm)"
    NumberField::Kind kind;
    int textId;
    int plusId;
    int minusId;
    StepFloor plusFloor;
    StepFloor minusFloor;
    bool typingRepaints; // a typed whole number repaints the canvas
    LayoutMember member;
};

// In screen order; the first two (sheet width and height) sit in the panel's sheet-size part, shown
// only for the "Custom" paper size.
constexpr int SheetRowCount = 12;
constexpr int SheetSizeRowCount = 2;
extern const std::array<SheetRow, SheetRowCount> SheetRows;

// Window id of the paper-size choice.
constexpr int PaperSizeChoiceId = 6102;

wxString SheetRowCaption(const SheetRow& row, bool metric);

// The value after one "+" (direction 1) or "-" (direction -1): 0.1 for lengths, 1 for counts, then the
// row's floor for that direction.
double SteppedValue(const SheetRow& row, double value, int direction);

// Whether a step that gives newValue rewrites a field showing text: only when the whole text is a
// number that, raised to 0 when negative, differs from newValue. A field with other text keeps it.
bool StepRewritesText(const SheetRow& row, const wxString& text, double newValue);

// The preset list: "Select", then each maker's header and its presets indented by three spaces, with
// the preset of each item (none for "Select" and the headers). 58 items.
struct PresetItem {
    wxString text;
    const LabelSheetPreset* preset;
};
std::vector<PresetItem> BuildPresetItems();

// The sheet size for paper index in the current unit: the inch or millimetre table, Letter for
// "Custom". False for an index outside the paper names.
bool PaperSheetSize(int index, bool metric, double& width, double& height);
