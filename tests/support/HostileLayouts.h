/*
 * Lists layouts that must be refused, each as member and text pairs over the start values plus the
 * expected part of the refusal message, and writes any of them into a settings file. The member
 * pointers are shared by both: HostileLayouts names the fields, and SettingsFileOf maps the same
 * pointers back to XML element names. The list is built once, on the first call, and the returned
 * reference stays valid for the rest of the program.
 */
#pragma once

// Layouts that must be refused wherever they come from (a settings file, the settings dialog, the sheet
// panel), each with a part of the message that names the value. The values are texts, as typed or as
// a file holds them, in inches over the start values.

#include <string>
#include <utility>
#include <vector>

#include "panels/logic/LayoutValues.h"

// One field to set: the member it points at and the text typed or stored for it.
struct HostileValue {
    LayoutMember member;
    const char* text;
};

// `what` names the case, `values` are set in order, `says` is a part of the expected message.
struct HostileLayout {
    const char* what;
    std::vector<HostileValue> values;
    const char* says;
};

inline const std::vector<HostileLayout>& HostileLayouts()
{
    // A member points at either a length or a count, the other pointer null.
    const LayoutMember labelWidth{&LayoutValues::dLabelWidth, nullptr};
    const LayoutMember labelHeight{&LayoutValues::dLabelHeight, nullptr};
    const LayoutMember sheetWidth{&LayoutValues::dSheetWidth, nullptr};
    const LayoutMember leftMargin{&LayoutValues::dSheetLeftMargin, nullptr};
    const LayoutMember columns{nullptr, &LayoutValues::nLayoutColumn};
    const LayoutMember rows{nullptr, &LayoutValues::nLayoutRow};
    // Each message shows the value as a number, not the typed text, so "1e300" becomes 1e+300.
    static const std::vector<HostileLayout> layouts = {
        {"huge label", {{labelWidth, "1e300"}}, "The label width of 1e+300 in is out of bounds"},
        {"huge sheet", {{sheetWidth, "10000000000"}}, "The sheet width of 1e+10 in is out of bounds"},
        {"tiny label", {{labelHeight, "0.0001"}}, "The label height of 0.0001 in is out of bounds"},
        {"huge negative margin",
         {{leftMargin, "-100000000000"}},
         "The left margin of -1e+11 in is out of bounds"},
        {"20000 x 20000 tiny labels",
         {{labelWidth, "0.0001"}, {labelHeight, "0.0001"}, {columns, "20000"}, {rows, "20000"}},
         "The label width of 0.0001 in is out of bounds"},
        {"too many labels a sheet",
         {{labelWidth, "0.04"}, {labelHeight, "0.05"}, {columns, "200"}, {rows, "200"}},
         "200 columns and 200 rows make 40000 labels a sheet, out of bounds"},
    };
    return layouts;
}

// A settings file of the start values with the layout's texts in place of theirs.
inline std::string SettingsFileOf(const HostileLayout& layout)
{
    // The start values as texts, in the order the file lists them.
    std::vector<std::pair<std::string, std::string>> elements = {
        {"UseMetric", "0"},       {"ExportFolder", ""},        {"TotalRecords", "12"},
        {"LabelWidth", "2.00"},   {"LabelHeight", "2.00"},     {"SheetWidth", "8.50"},
        {"SheetHeight", "11.00"}, {"LayoutColumns", "3"},      {"LayoutRows", "4"},
        {"LeftMargin", "1.00"},   {"RightMargin", "1.00"},     {"TopMargin", "1.00"},
        {"BottomMargin", "1.00"}, {"HorizontalSpace", "0.00"}, {"VerticalSpace", "0.00"}};
    const std::pair<double LayoutValues::*, const char*> lengths[] = {
        {&LayoutValues::dLabelWidth, "LabelWidth"},
        {&LayoutValues::dLabelHeight, "LabelHeight"},
        {&LayoutValues::dSheetWidth, "SheetWidth"},
        {&LayoutValues::dSheetLeftMargin, "LeftMargin"}};
    for (const HostileValue& value : layout.values) {
        // A count member other than the columns, and any length, start as LayoutRows; a length
        // found in the table below then takes its own name.
        std::string name =
            value.member.count == &LayoutValues::nLayoutColumn ? "LayoutColumns" : "LayoutRows";
        for (const auto& [length, lengthName] : lengths)
            if (value.member.length == length)
                name = lengthName;
        // The text replaces the element's value as it stands, so "huge label" writes 1e300 in
        // place of 2.00.
        for (auto& element : elements)
            if (element.first == name)
                element.second = value.text;
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QuillonSettings>\n";
    for (const auto& [name, text] : elements)
        xml += "    <" + name + ">" + text + "</" + name + ">\n";
    return xml + "</QuillonSettings>\n";
}
