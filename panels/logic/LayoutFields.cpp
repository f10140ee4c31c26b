/*
 * Holds the table of the thirteen layout numbers with the rule each must keep, and checks a
 * LayoutValues against it. FirstBrokenField walks the table in order, reading each number through
 * its member pointers. It returns the first number whose value breaks its rule, which
 * BrokenFieldMessage then names with the rule's wording and the value's shortest text.
 */
#include "panels/logic/LayoutFields.h"

#include <charconv>

// Indexed by FirstBrokenField and BrokenFieldMessage. Entry 0 must stay the record count, since a
// check without records starts at 1.
const std::array<LayoutField, LayoutFieldCount> LayoutFields = {{
    {L"Total Records", {nullptr, &LayoutValues::nTotalRecords}, FieldRule::AtLeastOne},
    {L"Label Width", {&LayoutValues::dLabelWidth, nullptr}, FieldRule::AboveZero},
    {L"Label Height", {&LayoutValues::dLabelHeight, nullptr}, FieldRule::AboveZero},
    {L"Sheet Width", {&LayoutValues::dSheetWidth, nullptr}, FieldRule::AboveZero},
    {L"Sheet Height", {&LayoutValues::dSheetHeight, nullptr}, FieldRule::AboveZero},
    {L"Columns", {nullptr, &LayoutValues::nLayoutColumn}, FieldRule::AtLeastOne},
    {L"Rows", {nullptr, &LayoutValues::nLayoutRow}, FieldRule::AtLeastOne},
    {L"Left Margin", {&LayoutValues::dSheetLeftMargin, nullptr}, FieldRule::NotNegative},
    {L"Right Margin", {&LayoutValues::dSheetRightMargin, nullptr}, FieldRule::NotNegative},
    {L"Top Margin", {&LayoutValues::dSheetTopMargin, nullptr}, FieldRule::NotNegative},
    {L"Bottom Margin", {&LayoutValues::dSheetBottomMargin, nullptr}, FieldRule::NotNegative},
    {L"Horizontal Space", {&LayoutValues::dSheetHorizontalSpace, nullptr}, FieldRule::NotNegative},
    {L"Vertical Space", {&LayoutValues::dSheetVerticalSpace, nullptr}, FieldRule::NotNegative},
}};

namespace
{

const wchar_t* RuleText(FieldRule rule)
{
    switch (rule) {
    case FieldRule::AtLeastOne:
        return L"at least 1";
    case FieldRule::AboveZero:
        return L"above 0";
    case FieldRule::NotNegative:
        break;
    }
    return L"0 or more";
}

// The shortest text that reads back as value: "-0.5", "-1e+300".
wxString ShortestText(double value)
{
    char text[32];
    // The shortest round-trip form of any double is at most 24 characters, so it fits the buffer;
    // to_chars ignores the locale.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return wxString(text, result.ptr - text);
}

} // namespace

bool RuleHolds(FieldRule rule, double value)
{
    switch (rule) {
    case FieldRule::AtLeastOne:
        return value >= 1.0;
    case FieldRule::AboveZero:
        return value > 0.0;
    case FieldRule::NotNegative:
        break;
    }
    // A NaN fails every rule, here and in the cases above, since each comparison with it is false.
    return value >= 0.0; // -0.0 too
}

int FirstBrokenField(const LayoutValues& values, bool withRecords)
{
    // Starting at 1 skips the record count, entry 0.
    for (int field = withRecords ? 0 : 1; field < LayoutFieldCount; ++field)
        if (!RuleHolds(LayoutFields[field].rule, GetMember(values, LayoutFields[field].member)))
            return field;
    return -1;
}

wxString BrokenFieldMessage(const LayoutValues& values, int field)
{
    const LayoutField& broken = LayoutFields[field];
    return wxString::Format(wxT("%s must be %s, not %s."), broken.name, RuleText(broken.rule),
                            ShortestText(GetMember(values, broken.member)));
}
