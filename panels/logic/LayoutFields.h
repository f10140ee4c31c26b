#pragma once

#include <array>

#include <wx/string.h>

#include "panels/logic/LayoutValues.h"

// The numbers of a layout with what each must be, whoever sets them: the settings dialog, the sheet
// panel and the settings file refuse the same values, so that every layout one of them keeps saves to a
// file that opens again.

enum class FieldRule {
    AtLeastOne,  // the record count, columns and rows
    AboveZero,   // label and sheet sizes
    NotNegative, // margins and gaps
};

struct LayoutField {
    const wchar_t* name; // as the settings dialog names it, without a unit or colon
    LayoutMember member;
    FieldRule rule;
};

// In the settings dialog's order: the record count, label width and height, sheet width and height,
// columns, rows, the left, right, top and bottom margins, the horizontal and vertical gaps.
constexpr int LayoutFieldCount = 13;
extern const std::array<LayoutField, LayoutFieldCount> LayoutFields;

bool RuleHolds(FieldRule rule, double value);

// The index into LayoutFields of the first value that breaks its rule, or -1 when none does. The record
// count, which the sheet panel doesn't edit, is checked only when withRecords is set.
int FirstBrokenField(const LayoutValues& values, bool withRecords = true);

// Names field and its value in values, and what the value must be: "Left Margin must be 0 or more, not
// -0.5." Numbers in the C locale.
wxString BrokenFieldMessage(const LayoutValues& values, int field);
