#pragma once

#include <array>

// Commercial label sheets offered by the label sheet panel. Lengths in inches.

// One label sheet: choosing it fills every sheet member of LayoutSettings.
struct LabelSheetPreset {
    const wchar_t* name;
    int paperIndex; // into PaperSizeNames (0 Letter, 9 A4); informative only
    double labelWidth;
    double labelHeight;
    double sheetWidth;
    double sheetHeight;
    int columns;
    int rows;
    double leftMargin;
    double rightMargin;
    double topMargin;
    double bottomMargin;
    double horizontalSpace;
    double verticalSpace;
};

// In the order of the panel's preset list; entries never move, so references to them stay valid.
extern const std::array<LabelSheetPreset, 41> LabelPresets3M;
extern const std::array<LabelSheetPreset, 4> LabelPresetsHP;
extern const std::array<LabelSheetPreset, 9> LabelPresetsMicrosoft;
