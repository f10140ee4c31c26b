/*
 * Moves the layout numbers between the shared LayoutSettings and a LayoutValues copy, converts and
 * fills that copy's lengths, and tests a candidate layout against the shared sheet rule. That rule
 * works on LayoutSettings themselves. So LayoutFitsSheet, LayoutBoundsProblemOf and RepairedLayout
 * each save the current settings, store the candidate, run the rule and store the saved settings
 * back. Besides StoreLayoutSettings itself, only StoreIfLayoutFits leaves a candidate stored.
 */
#include "panels/logic/LayoutValues.h"

#include <climits>
#include <cmath>
#include <initializer_list>

#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "panels/logic/LayoutFields.h"

namespace
{
// Multiplied by, in place of dividing by MillimetresPerInch.
constexpr double InchesPerMillimetre = 0.03937007874015748;

template <typename F> void ForEachLength(LayoutValues& v, F f)
{
    // Only the ten lengths; the counts and the unit flag are left alone, which ConvertLengths and
    // WithPreset rely on.
    for (double* length : {&v.dLabelWidth, &v.dLabelHeight, &v.dSheetWidth, &v.dSheetHeight,
                           &v.dSheetLeftMargin, &v.dSheetRightMargin, &v.dSheetTopMargin,
                           &v.dSheetBottomMargin, &v.dSheetHorizontalSpace, &v.dSheetVerticalSpace})
        f(*length);
}
} // namespace

LayoutValues ReadLayoutSettings()
{
    LayoutValues v;
    v.bUseMetric = bUseMetric;
    v.nTotalRecords = nTotalRecords;
    v.dLabelWidth = dLabelWidth;
    v.dLabelHeight = dLabelHeight;
    v.dSheetWidth = dSheetWidth;
    v.dSheetHeight = dSheetHeight;
    v.nLayoutColumn = nLayoutColumn;
    v.nLayoutRow = nLayoutRow;
    v.dSheetLeftMargin = dSheetLeftMargin;
    v.dSheetRightMargin = dSheetRightMargin;
    v.dSheetTopMargin = dSheetTopMargin;
    v.dSheetBottomMargin = dSheetBottomMargin;
    v.dSheetHorizontalSpace = dSheetHorizontalSpace;
    v.dSheetVerticalSpace = dSheetVerticalSpace;
    return v;
}

void StoreLayoutSettings(const LayoutValues& v)
{
    bUseMetric = v.bUseMetric;
    nTotalRecords = v.nTotalRecords;
    dLabelWidth = v.dLabelWidth;
    dLabelHeight = v.dLabelHeight;
    dSheetWidth = v.dSheetWidth;
    dSheetHeight = v.dSheetHeight;
    nLayoutColumn = v.nLayoutColumn;
    nLayoutRow = v.nLayoutRow;
    dSheetLeftMargin = v.dSheetLeftMargin;
    dSheetRightMargin = v.dSheetRightMargin;
    dSheetTopMargin = v.dSheetTopMargin;
    dSheetBottomMargin = v.dSheetBottomMargin;
    dSheetHorizontalSpace = v.dSheetHorizontalSpace;
    dSheetVerticalSpace = v.dSheetVerticalSpace;
}

double GetMember(const LayoutValues& values, const LayoutMember& member)
{
    // Exactly one pointer is set, and a count reads back as a double without loss.
    return member.length ? values.*member.length : values.*member.count;
}

void SetMember(LayoutValues& values, const LayoutMember& member, double value)
{
    if (member.length)
        values.*member.length = value;
    else
        values.*member.count = static_cast<int>(value);
}

void ConvertLengths(LayoutValues& values, bool toMetric)
{
    const double factor = toMetric ? MillimetresPerInch : InchesPerMillimetre;
    ForEachLength(values, [factor](double& length) { length *= factor; });
}

LayoutValues WithPreset(LayoutValues v, const LabelSheetPreset& p)
{
    v.dLabelWidth = p.labelWidth;
    v.dLabelHeight = p.labelHeight;
    v.dSheetWidth = p.sheetWidth;
    v.dSheetHeight = p.sheetHeight;
    v.nLayoutColumn = p.columns;
    v.nLayoutRow = p.rows;
    v.dSheetLeftMargin = p.leftMargin;
    v.dSheetRightMargin = p.rightMargin;
    v.dSheetTopMargin = p.topMargin;
    v.dSheetBottomMargin = p.bottomMargin;
    v.dSheetHorizontalSpace = p.horizontalSpace;
    v.dSheetVerticalSpace = p.verticalSpace;
    if (v.bUseMetric)
        ForEachLength(v, [](double& length) { length *= MillimetresPerInch; });
    return v;
}

bool CountsUsable(int columns, int rows)
{
    // The product is formed in long long so it can't overflow: 50000 columns by 50000 rows give
    // 2500000000, above INT_MAX, and are refused.
    return columns >= 1 && rows >= 1 && static_cast<long long>(columns) * rows <= INT_MAX;
}

bool LayoutFitsSheet(const LayoutValues& values)
{
    LayoutValues v = values;
    bool finite = true;
    ForEachLength(v, [&finite](double& length) { finite = finite && std::isfinite(length); });
    // These checks come first, so this function runs the sheet rule only on finite, positive sizes
    // and usable counts; the record count is not checked.
    if (!finite || !CountsUsable(v.nLayoutColumn, v.nLayoutRow) || FirstBrokenField(v, false) >= 0)
        return false;

    // The rule reads and adjusts LayoutSettings themselves, so it runs on the candidate in their place.
    const LayoutValues current = ReadLayoutSettings();
    StoreLayoutSettings(v);
    const bool fits = CheckSheetLayout() == LayoutFits;
    // Restores the saved settings whatever the answer, so the check leaves LayoutSettings
    // unchanged.
    StoreLayoutSettings(current);
    return fits;
}

wxString LayoutBoundsProblemOf(const LayoutValues& values)
{
    const LayoutValues current = ReadLayoutSettings();
    StoreLayoutSettings(values);
    const wxString problem = LayoutBoundsProblem();
    StoreLayoutSettings(current);
    return problem;
}

LayoutValues RepairedLayout(const LayoutValues& values)
{
    const LayoutValues current = ReadLayoutSettings();
    StoreLayoutSettings(values);
    RepairLayoutSettings();
    // Read before the restore below overwrites the repaired settings.
    const LayoutValues repaired = ReadLayoutSettings();
    StoreLayoutSettings(current);
    return repaired;
}

bool StoreIfLayoutFits(const LayoutValues& values)
{
    if (!LayoutFitsSheet(values))
        return false;
    StoreLayoutSettings(values);
    return true;
}
