/*
 * Defines the twelve value rows of the label sheet panel and the arithmetic its handlers run on
 * them. Each row ties a caption, a length or count kind, the ids of its text field and step
 * buttons, the floors for its "+" and "-" steps, and the LayoutValues member it edits. A step's
 * result comes from SteppedValue, and StepRewritesText decides whether that result replaces the
 * field's text. BuildPresetItems flattens the three makers' preset tables into one list, and
 * PaperSheetSize maps a paper-choice index to a size from the inch or millimetre table.
 */
#include "panels/logic/SheetPanelRows.h"

#include "panels/logic/PaperSizes.h"
#include "platform/NumberText.h"

namespace
{
constexpr NumberField::Kind Len = NumberField::Length;
constexpr NumberField::Kind Cnt = NumberField::Count;
using F = StepFloor;

// Fills only the first pointer of the LayoutMember, for a double member; Count below fills only
// the second, for an int member, so exactly one of the two is set.
constexpr LayoutMember Length(double LayoutValues::*member)
{
    return {member, nullptr};
}
constexpr LayoutMember Count(int LayoutValues::*member)
{
    return {nullptr, member};
}

constexpr int CustomPaper = PaperSizeCount; // the last name, with no table entry
} // namespace

// The vertical-space buttons share their ids with the horizontal-space buttons; every handler is bound
// to its button, so no code looks a button up by id.
const std::array<SheetRow, SheetRowCount> SheetRows = {{
    {L"Sheet Width", Len, 6141, 6107, 6108, F::None, F::Tenth, true, Length(&LayoutValues::dSheetWidth)},
    {L"Sheet Height", Len, 6142, 6110, 6111, F::None, F::Tenth, true, Length(&LayoutValues::dSheetHeight)},
    {L"Label Width", Len, 6139, 6100, 6101, F::None, F::Tenth, false, Length(&LayoutValues::dLabelWidth)},
    {L"Label Height", Len, 6140, 6104, 6105, F::Tenth, F::Tenth, false, Length(&LayoutValues::dLabelHeight)},
    {L"Column", Cnt, 6143, 6113, 6114, F::None, F::One, true, Count(&LayoutValues::nLayoutColumn)},
    {L"Row", Cnt, 6144, 6116, 6117, F::None, F::One, true, Count(&LayoutValues::nLayoutRow)},
    {L"Left Margin", Len, 6145, 6119, 6120, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetLeftMargin)},
    {L"Right Margin", Len, 6146, 6122, 6123, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetRightMargin)},
    {L"Top Margin", Len, 6147, 6125, 6126, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetTopMargin)},
    {L"Bottom Margin", Len, 6148, 6128, 6129, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetBottomMargin)},
    {L"Horizontal Space", Len, 6149, 6131, 6132, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetHorizontalSpace)},
    {L"Vertical Space", Len, 6150, 6131, 6132, F::None, F::NotNegative, false,
     Length(&LayoutValues::dSheetVerticalSpace)},
}};

wxString SheetRowCaption(const SheetRow& row, bool metric)
{
    wxString caption(row.name);
    if (row.kind == NumberField::Length)
        caption += metric ? L" (mm)" : L" (inch)";
    return caption;
}

double SteppedValue(const SheetRow& row, double value, int direction)
{
    // Example: Label Height at 0.05 with "-" gives -0.05, which its Tenth floor raises to 0.1;
    // Column at 1 with "-" gives 0, which its One floor raises to 1.
    const double step = row.kind == NumberField::Count ? 1.0 : 0.1;
    const double result = value + (direction > 0 ? step : -step);
    // The floor is picked by direction, so a row can clamp its "-" step while leaving "+"
    // unclamped.
    switch (direction > 0 ? row.plusFloor : row.minusFloor) {
    case StepFloor::Tenth:
        return result <= 0.0 ? 0.1 : result;
    case StepFloor::One:
        return result <= 0.0 ? 1.0 : result;
    case StepFloor::NotNegative:
        return result < 0.0 ? 0.0 : result;
    case StepFloor::None:
        break;
    }
    return result;
}

bool StepRewritesText(const SheetRow& row, const wxString& text, double newValue)
{
    double shown = 0.0;
    int count = 0;
    if (row.kind == NumberField::Count) {
        if (!ParseWholeCount(text, count))
            return false;
        shown = count;
    } else if (!ParseWholeLength(text, shown)) {
        return false;
    }
    // Example: text "-2" with newValue 0 counts as 0 and leaves the text alone; the comparison is
    // exact, so any other difference rewrites it.
    return (shown < 0.0 ? 0.0 : shown) != newValue;
}

std::vector<PresetItem> BuildPresetItems()
{
    std::vector<PresetItem> items{{L"Select", nullptr}};
    auto addGroup = [&items](const wchar_t* header, const auto& presets) {
        items.push_back({header, nullptr});
        // Each item points at the element in the table itself, not at a copy, so it stays valid as
        // long as that table does.
        for (const LabelSheetPreset& preset : presets)
            items.push_back({wxString(L"   ") + preset.name, &preset});
    };
    addGroup(L"--- 3M Labels ---", LabelPresets3M);
    addGroup(L"--- HP Labels ---", LabelPresetsHP);
    addGroup(L"--- Microsoft Labels ---", LabelPresetsMicrosoft);
    return items;
}

bool PaperSheetSize(int index, bool metric, double& width, double& height)
{
    if (index < 0 || index > CustomPaper)
        return false;
    const auto& table = metric ? PaperSizeTableMm : PaperSizeTableInch;
    const PaperSizeEntry& entry = table[index == CustomPaper ? 0 : index]; // Custom starts as Letter
    width = entry.width;
    height = entry.height;
    return true;
}
