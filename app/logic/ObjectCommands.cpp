/*
 * Builds the canvas's context menu and carries out the table-line deletion it leads to. A target
 * (object, vertical line or horizontal line) is packed into one integer for the frame to keep and
 * unpacked again, and that target decides the menu's items. A table-line delete goes
 * LineDeletionFor, then LineDeletionQuestion, then DeleteTableLine after Yes. DeleteTableLine
 * works out the deletion again on the table, so a target that no longer fits its list does
 * nothing.
 */
#include "app/logic/ObjectCommands.h"

#include "app/logic/ObjectGeometry.h"
#include "app/logic/TableLines.h"
#include "objects/CTable.h"

namespace
{

// Object indices and line indices must each stay below 100000, or MenuTargetFromValue reads them
// back as the next kind.
constexpr int VerticalLineBase = 100000;
constexpr int HorizontalLineBase = 200000;

// Points at the list the target names, const or not as the table is; nullptr for object and empty
// targets, so callers must check it.
template <typename Table> auto LinesOf(Table& table, const MenuTarget& target) -> decltype(&table.m_lines1)
{
    if (target.kind == MenuTarget::VerticalLine)
        return &table.m_lines1;
    if (target.kind == MenuTarget::HorizontalLine)
        return &table.m_lines2;
    return nullptr;
}

// The accelerator text after the tab differs by class. Only a bound barcode gets the conversion to
// text, and only a bound text gets the conversion to barcode.
std::vector<ContextMenuItem> ObjectItems(ObjectClass kind)
{
    const bool plainText = kind == ObjectClass::Text;
    std::vector<ContextMenuItem> items = {
        {ID_DELETE_SELECTED, kind == ObjectClass::Picture ? wxT("&Delete\tSelected") : wxT("&Delete\tDel"),
         wxT("Delete selected item")},
        {ID_EXPORT_IMAGE, wxT("&Export\tImage"), wxT("Export Image")},
        {ID_ROTATE_CLOCKWISE,
         plainText
             ? wxT("&Rotate\tRotate Clockwise")
             : (kind == ObjectClass::BoundBarcode ? wxT("&Rotate\tClosewise") : wxT("&Rotate\tClockwise")),
         wxT("Rotate Clockwise")},
        {ID_ROTATE_COUNTER_CLOCKWISE,
         plainText ? wxT("&Rotate\tRotate Counter Clockwise") : wxT("&Rotate\tCounter Clockwise"),
         wxT("Rotate Counter Clockwise")},
        {ID_SCALE_LARGER, wxT("&Scale Larger"), wxT("Larger")},
        {ID_SCALE_SMALLER, wxT("&Scale Smaller"), wxT("Smaller")},
    };
    if (kind == ObjectClass::BoundBarcode)
        items.push_back({ID_CHANGE_TO_TTF, wxT("&Change to TTF"), wxT("Change To TTF")});
    if (kind == ObjectClass::BoundText)
        items.push_back({ID_CHANGE_TO_BARCODE, wxT("&Change to barcode"), wxT("Change To Barcode")});
    return items;
}

} // namespace

int MenuTargetValue(const MenuTarget& target)
{
    switch (target.kind) {
    case MenuTarget::Object:
        return target.index;
    case MenuTarget::VerticalLine:
        return VerticalLineBase + target.index;
    case MenuTarget::HorizontalLine:
        return HorizontalLineBase + target.index;
    default:
        return -1;
    }
}

MenuTarget MenuTargetFromValue(int value)
{
    if (value < 0)
        return MenuTarget{};
    if (value >= HorizontalLineBase)
        return MenuTarget{MenuTarget::HorizontalLine, value - HorizontalLineBase};
    if (value >= VerticalLineBase)
        return MenuTarget{MenuTarget::VerticalLine, value - VerticalLineBase};
    return MenuTarget{MenuTarget::Object, value};
}

MenuTarget TableLineUnderPoint(const CTable& table, const LabelPoint& point)
{
    // Vertical lines are searched before horizontal ones, so where two lines cross, the vertical
    // line is the target. Null entries are skipped.
    for (size_t k = 0; k < table.m_lines1.size(); ++k)
        if (table.m_lines1[k] && IsNearTableLine(point, *table.m_lines1[k]))
            return MenuTarget{MenuTarget::VerticalLine, static_cast<int>(k)};
    for (size_t k = 0; k < table.m_lines2.size(); ++k)
        if (table.m_lines2[k] && IsNearTableLine(point, *table.m_lines2[k]))
            return MenuTarget{MenuTarget::HorizontalLine, static_cast<int>(k)};
    return MenuTarget{};
}

std::vector<ContextMenuItem> ContextMenuItems(const MenuTarget& target, ObjectClass objectClass)
{
    const ContextMenuItem remove{ID_DELETE_SELECTED, wxT("&Delete\tDel"), wxT("Delete selected item")};
    const ContextMenuItem exportImage{ID_EXPORT_IMAGE, wxT("&Export\tImage"), wxT("Export Image")};
    switch (target.kind) {
    case MenuTarget::Object:
        // An object that is neither a picture, a text nor a barcode offers only Export Image.
        return objectClass == ObjectClass::Other ? std::vector<ContextMenuItem>{exportImage}
                                                 : ObjectItems(objectClass);
    case MenuTarget::VerticalLine:
        return {remove,
                exportImage,
                {ID_MOVE_LINE_LEFT, wxT("&Move Left"), wxT("Left move")},
                {ID_MOVE_LINE_RIGHT, wxT("&Move Right"), wxT("Right move")}};
    case MenuTarget::HorizontalLine:
        return {remove,
                exportImage,
                {ID_MOVE_LINE_UP, wxT("&Move Up"), wxT("Move Up")},
                {ID_MOVE_LINE_DOWN, wxT("&Move Down"), wxT("Move Down")}};
    default:
        return {exportImage};
    }
}

bool CommandTargetsSelection(const MenuTarget& target, int selectedIndex, size_t objectCount)
{
    // A target whose object was deleted, or a selection that moved to another object since the
    // menu opened, makes this false, and the command is dropped.
    return target.kind == MenuTarget::Object && target.index == selectedIndex && selectedIndex >= 0 &&
           static_cast<size_t>(selectedIndex) < objectCount;
}

LineDeletion LineDeletionFor(const CTable& table, const MenuTarget& target)
{
    const auto* lines = LinesOf(table, target);
    if (!lines || target.index < 0)
        return LineDeletion::Nothing;
    // In a list of five lines, index 0 or 4 removes the whole table and indices 1 to 3 remove one
    // line. In a list of one, index 0 is both first and last, so the whole table goes.
    if (target.index == 0 || target.index == static_cast<int>(lines->size()) - 1)
        return LineDeletion::WholeTable;
    return LineDeletion::OneLine;
}

wxString LineDeletionQuestion(LineDeletion deletion, const MenuTarget& target)
{
    const wxString question = wxT("Are you sure you want to delete");
    if (deletion == LineDeletion::WholeTable)
        return question + wxT(" the whole table?");
    if (deletion == LineDeletion::OneLine)
        return question + (target.kind == MenuTarget::HorizontalLine ? wxT(" this horizontal table line?")
                                                                     : wxT(" this vertical table line?"));
    return wxString();
}

void DeleteTableLine(CTable& table, const MenuTarget& target)
{
    const LineDeletion deletion = LineDeletionFor(table, target);
    if (deletion == LineDeletion::WholeTable) {
        // The early return matters: after ClearLines the list is no longer the one the index
        // referred to.
        table.ClearLines();
        return;
    }
    LineList* lines = LinesOf(table, target);
    // The list is non-null here, because OneLine only comes from a list that exists; the size
    // check stops a stale index from erasing past the end.
    if (deletion != LineDeletion::OneLine || static_cast<size_t>(target.index) >= lines->size())
        return;
    lines->erase(lines->begin() + target.index);
    // The lines after the erased one have moved down by one, so a kept selected line index could
    // point at the wrong line.
    table.m_selectedLine = {-1, -1};
}
