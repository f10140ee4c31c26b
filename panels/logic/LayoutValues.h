#pragma once

#include <wx/string.h>

#include "panels/logic/LabelStockCatalogue.h"

// A copy of the numbers of LayoutSettings (all but the export folder), which the settings dialog edits
// and the sheet panel and the settings file fill before they store them.
struct LayoutValues {
    bool bUseMetric = false;
    int nTotalRecords = 0;
    double dLabelWidth = 0.0;
    double dLabelHeight = 0.0;
    double dSheetWidth = 0.0;
    double dSheetHeight = 0.0;
    int nLayoutColumn = 0;
    int nLayoutRow = 0;
    double dSheetLeftMargin = 0.0;
    double dSheetRightMargin = 0.0;
    double dSheetTopMargin = 0.0;
    double dSheetBottomMargin = 0.0;
    double dSheetHorizontalSpace = 0.0;
    double dSheetVerticalSpace = 0.0;
};

constexpr double MillimetresPerInch = 25.4;

// One number of LayoutValues: a length or a count (the other pointer is null). Counts go through
// doubles, which hold every int exactly.
struct LayoutMember {
    double LayoutValues::*length;
    int LayoutValues::*count;
};
double GetMember(const LayoutValues& values, const LayoutMember& member);
void SetMember(LayoutValues& values, const LayoutMember& member, double value);

// The current LayoutSettings, and all of them replaced at once.
LayoutValues ReadLayoutSettings();
void StoreLayoutSettings(const LayoutValues& values);

// Multiplies the ten lengths by 25.4 (toMetric) or by the double nearest to 1 / 25.4; the counts and
// the unit flag stay.
void ConvertLengths(LayoutValues& values, bool toMetric);

// The twelve sheet values of a preset (inches in the catalogue) in the unit of values, which keeps its
// unit flag and record count.
LayoutValues WithPreset(LayoutValues values, const LabelSheetPreset& preset);

// Columns and rows are at least 1 and their product fits an int: printing and the exports divide the
// record count by it.
bool CountsUsable(int columns, int rows);

// Whether a sheet layout may be stored: counts usable, every length finite, each sheet value within its
// rule (LayoutFields: sizes above 0, margins and gaps not negative), and the shared sheet rule
// (CheckSheetLayout) accepting the sizes: the labels fit the sheet one by one and all columns across and
// all rows down. LayoutSettings are left as they were.
bool LayoutFitsSheet(const LayoutValues& values);

// Why values are out of the bounds of the shared sheet rule (a length longer than a printer takes, a
// size under a millimetre, too many labels a sheet), naming the value; empty when they are within.
// LayoutSettings are left as they were.
wxString LayoutBoundsProblemOf(const LayoutValues& values);

// values as the shared sheet rule repairs them (RepairLayoutSettings: the gaps derived, the margins of
// centred labels worked out). LayoutSettings are left as they were.
LayoutValues RepairedLayout(const LayoutValues& values);

// Stores values into LayoutSettings when LayoutFitsSheet accepts them; otherwise changes nothing.
bool StoreIfLayoutFits(const LayoutValues& values);
