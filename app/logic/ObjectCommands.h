#pragma once

#include <cstddef>
#include <vector>
#include <wx/string.h>

#include "app/logic/ObjectGeometry.h"
#include "objects/LabelPoint.h"

class CTable;

// The plain parts of the canvas's context menu: what it targets, which commands it offers, when a
// command still applies, and the table-line deletion.

// Command ids of the context menu.
enum ContextCommandId {
    ID_MOVE_LINE_LEFT = 125,
    ID_MOVE_LINE_RIGHT = 126,
    ID_MOVE_LINE_UP = 127,
    ID_MOVE_LINE_DOWN = 128,
    ID_ROTATE_CLOCKWISE = 129,
    ID_ROTATE_COUNTER_CLOCKWISE = 130,
    ID_SCALE_LARGER = 131,
    ID_SCALE_SMALLER = 132,
    ID_DELETE_SELECTED = 135,
    ID_CHANGE_TO_BARCODE = 138,
    ID_CHANGE_TO_TTF = 139,
    ID_EXPORT_IMAGE = 142,
};

// The menu's target, kept by the frame while the menu is up and after it.
struct MenuTarget {
    enum Kind { Nothing, Object, VerticalLine, HorizontalLine };
    Kind kind = Nothing;
    int index = -1; // object index in the design, or line index in its list
};

// The integer form of a target: an object index 0 to 99999, 100000 + k for vertical line k, 200000 + k
// for horizontal line k; -1 for no target.
int MenuTargetValue(const MenuTarget& target);
MenuTarget MenuTargetFromValue(int value);

// The first line near the point: vertical lines before horizontal ones; Nothing when none is near.
MenuTarget TableLineUnderPoint(const CTable& table, const LabelPoint& point);

struct ContextMenuItem {
    int id;
    wxString text; // the part after the tab shows as the accelerator text
    wxString help;
};
// The items of the menu for the target, in menu order; for an object target, objectClass is the class of
// the object (ClassifyObject).
std::vector<ContextMenuItem> ContextMenuItems(const MenuTarget& target, ObjectClass objectClass);

// A rotate, scale or conversion command applies only while its target is still the selected object and
// that object still exists.
bool CommandTargetsSelection(const MenuTarget& target, int selectedIndex, size_t objectCount);

// What deleting a table line asks: the first or last line of a list removes the whole table.
enum class LineDeletion { Nothing, WholeTable, OneLine };
LineDeletion LineDeletionFor(const CTable& table, const MenuTarget& target);
// "Are you sure you want to delete the whole table?" and the like, for the question box.
wxString LineDeletionQuestion(LineDeletion deletion, const MenuTarget& target);
// Carries out the deletion after Yes: clears the table or removes the one line (checked against its list).
// The selected line is reset when it is gone.
void DeleteTableLine(CTable& table, const MenuTarget& target);
