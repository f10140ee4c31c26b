/*
 * Checks the logic behind the label view's context menus and object commands. It covers packing a
 * menu target into one integer and back, and the menu items for each target and object class. It
 * also covers whether a command still applies to the current selection, scaling, and finding and
 * deleting table lines. TableCommandsTest builds a grid at 100 pixels a unit, with vertical lines
 * in m_lines1 and horizontal ones in m_lines2, under guards that restore the layout and view
 * settings.
 */
#include <gtest/gtest.h>

#include "app/logic/ObjectCommands.h"
#include "app/logic/ObjectGeometry.h"
#include "objects/CPicture.h"
#include "objects/CTable.h"
#include "support/LayoutSettingsGuard.h"
#include "support/ViewStateGuard.h"

namespace
{

TEST(ObjectCommands, MenuTargetsSurviveTheirIntegerForm)
{
    struct Case {
        MenuTarget target;
        int value;
    };
    const Case cases[] = {
        {{MenuTarget::Object, 0}, 0},
        {{MenuTarget::Object, 99999}, 99999},
        {{MenuTarget::VerticalLine, 0}, 100000},
        {{MenuTarget::VerticalLine, 7}, 100007},
        {{MenuTarget::HorizontalLine, 3}, 200003},
        {{MenuTarget::Nothing, -1}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuTargetValue(c.target), c.value);
        const MenuTarget back = MenuTargetFromValue(c.value);
        EXPECT_EQ(back.kind, c.target.kind) << c.value;
        EXPECT_EQ(back.index, c.target.index) << c.value;
    }
}

std::vector<int> Ids(const std::vector<ContextMenuItem>& items)
{
    std::vector<int> ids;
    for (const ContextMenuItem& item : items)
        ids.push_back(item.id);
    return ids;
}

TEST(ObjectCommands, EachTargetHasItsMenu)
{
    const MenuTarget object{MenuTarget::Object, 0};
    // Item ids are compared as given; the bound classes append one extra item after these six, and
    // the two line menus share only their first two ids with the object menu.
    const std::vector<int> common = {135, 142, 129, 130, 131, 132};
    EXPECT_EQ(Ids(ContextMenuItems(object, ObjectClass::Picture)), common);
    EXPECT_EQ(Ids(ContextMenuItems(object, ObjectClass::Barcode)), common);
    EXPECT_EQ(Ids(ContextMenuItems(object, ObjectClass::Text)), common);
    std::vector<int> bound = common;
    bound.push_back(139);
    EXPECT_EQ(Ids(ContextMenuItems(object, ObjectClass::BoundBarcode)), bound);
    bound.back() = 138;
    EXPECT_EQ(Ids(ContextMenuItems(object, ObjectClass::BoundText)), bound);
    EXPECT_EQ(Ids(ContextMenuItems({MenuTarget::VerticalLine, 1}, ObjectClass::Other)),
              (std::vector<int>{135, 142, 125, 126}));
    EXPECT_EQ(Ids(ContextMenuItems({MenuTarget::HorizontalLine, 1}, ObjectClass::Other)),
              (std::vector<int>{135, 142, 127, 128}));
    // A default MenuTarget, with nothing under the pointer, gets a single export item.
    const std::vector<ContextMenuItem> nothing = ContextMenuItems(MenuTarget{}, ObjectClass::Other);
    ASSERT_EQ(nothing.size(), 1u);
    EXPECT_EQ(nothing[0].text, wxT("&Export\tImage"));
    EXPECT_EQ(nothing[0].help, wxT("Export Image"));
}

TEST(ObjectCommands, MenuTextsDependOnTheObject)
{
    const MenuTarget object{MenuTarget::Object, 0};
    struct Case {
        ObjectClass kind;
        const wchar_t *remove, *clockwise, *counter;
    };
    const Case cases[] = {
        {ObjectClass::Picture, L"&Delete\tSelected", L"&Rotate\tClockwise", L"&Rotate\tCounter Clockwise"},
        {ObjectClass::Barcode, L"&Delete\tDel", L"&Rotate\tClockwise", L"&Rotate\tCounter Clockwise"},
        {ObjectClass::BoundBarcode, L"&Delete\tDel", L"&Rotate\tClosewise", L"&Rotate\tCounter Clockwise"},
        {ObjectClass::BoundText, L"&Delete\tDel", L"&Rotate\tClockwise", L"&Rotate\tCounter Clockwise"},
        {ObjectClass::Text, L"&Delete\tDel", L"&Rotate\tRotate Clockwise",
         L"&Rotate\tRotate Counter Clockwise"},
    };
    // Only the delete item at index 0 and the rotate items at 2 and 3 are checked; their texts
    // change with the class while the delete help stays the same.
    for (const Case& c : cases) {
        const std::vector<ContextMenuItem> items = ContextMenuItems(object, c.kind);
        EXPECT_EQ(items[0].text, c.remove);
        EXPECT_EQ(items[0].help, wxT("Delete selected item"));
        EXPECT_EQ(items[2].text, c.clockwise);
        EXPECT_EQ(items[3].text, c.counter);
    }
    EXPECT_EQ(ContextMenuItems(object, ObjectClass::BoundBarcode).back().text, wxT("&Change to TTF"));
    EXPECT_EQ(ContextMenuItems(object, ObjectClass::BoundText).back().help, wxT("Change To Barcode"));
}

TEST(ObjectCommands, ACommandWhoseObjectIsGoneDoesNothing)
{
    const MenuTarget second{MenuTarget::Object, 1};
    // The arguments are the target, the object selected now and the object count; the command
    // applies only when the target is an object whose index is the current selection and still
    // below the count.
    EXPECT_TRUE(CommandTargetsSelection(second, 1, 3));
    EXPECT_FALSE(CommandTargetsSelection(second, 1, 1)); // deleted meanwhile
    EXPECT_FALSE(CommandTargetsSelection(second, 0, 3)); // another object selected since
    EXPECT_FALSE(CommandTargetsSelection(MenuTarget{MenuTarget::Object, -1}, -1, 3));
    EXPECT_FALSE(CommandTargetsSelection(MenuTarget{MenuTarget::VerticalLine, 1}, 1, 3));
}

TEST(ObjectCommands, ScalingChangesPicturesAndLeavesOtherObjects)
{
    CPicture picture(LabelPoint(1, 1), 2, 1);
    // Both sides grow by the same factor, 2 to 2.02 and 1 to 1.01, while the position stays put.
    ScaleObject(picture, ScaleLargerFactor);
    EXPECT_DOUBLE_EQ(picture.m_width, 2.02);
    EXPECT_DOUBLE_EQ(picture.m_height, 1.01);
    EXPECT_DOUBLE_EQ(picture.m_position.x, 1);
    ScaleObject(picture, ScaleSmallerFactor);
    EXPECT_DOUBLE_EQ(picture.m_width, 2.02 * 0.99);
    CObject other;
    ScaleObject(other, ScaleLargerFactor);
    EXPECT_EQ(ClassifyObject(other), ObjectClass::Other);
    EXPECT_EQ(ClassifyObject(picture), ObjectClass::Picture);
}

class TableCommandsTest : public ::testing::Test
{
  protected:
    TableCommandsTest()
    {
        ViewStateGuard::Set(true, 100.0);
        // Vertical lines at x = 0, 1 and 2 each run from y 0 to 2, and the horizontal lines mirror
        // them, so indexes 0 and 2 are borders and index 1 is the inner line in each direction.
        for (double x : {0.0, 1.0, 2.0})
            m_table.m_lines1.push_back(std::make_unique<CLine>(LabelPoint(x, 0), LabelPoint(x, 2)));
        for (double y : {0.0, 1.0, 2.0})
            m_table.m_lines2.push_back(std::make_unique<CLine>(LabelPoint(0, y), LabelPoint(2, y)));
    }
    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    CTable m_table;
};

TEST_F(TableCommandsTest, ARightClickFindsTheLineUnderIt)
{
    // A point 0.02 units, two pixels, off a line still finds it, while (0.5, 0.5) lies on no line.
    MenuTarget target = TableLineUnderPoint(m_table, LabelPoint(1.02, 0.5));
    EXPECT_EQ(target.kind, MenuTarget::VerticalLine);
    EXPECT_EQ(target.index, 1);
    target = TableLineUnderPoint(m_table, LabelPoint(0.5, 1.98));
    EXPECT_EQ(target.kind, MenuTarget::HorizontalLine);
    EXPECT_EQ(target.index, 2);
    EXPECT_EQ(TableLineUnderPoint(m_table, LabelPoint(0.5, 0.5)).kind, MenuTarget::Nothing);
}

TEST_F(TableCommandsTest, DeletingABorderClearsTheTableAndAnInnerLineGoesAlone)
{
    const MenuTarget firstVertical{MenuTarget::VerticalLine, 0};
    const MenuTarget lastHorizontal{MenuTarget::HorizontalLine, 2};
    const MenuTarget innerHorizontal{MenuTarget::HorizontalLine, 1};
    // A border is the first or last line in its list, and deleting one takes the whole table; the
    // inner line goes alone.
    EXPECT_EQ(LineDeletionFor(m_table, firstVertical), LineDeletion::WholeTable);
    EXPECT_EQ(LineDeletionFor(m_table, lastHorizontal), LineDeletion::WholeTable);
    EXPECT_EQ(LineDeletionFor(m_table, innerHorizontal), LineDeletion::OneLine);
    EXPECT_EQ(LineDeletionQuestion(LineDeletion::WholeTable, firstVertical),
              wxT("Are you sure you want to delete the whole table?"));
    EXPECT_EQ(LineDeletionQuestion(LineDeletion::OneLine, innerHorizontal),
              wxT("Are you sure you want to delete this horizontal table line?"));
    EXPECT_EQ(LineDeletionQuestion(LineDeletion::OneLine, MenuTarget{MenuTarget::VerticalLine, 1}),
              wxT("Are you sure you want to delete this vertical table line?"));

    // The selection is set first to show that removing a line resets it to (-1, -1); after index 1
    // goes, the y = 2 line moves down to index 1 and the vertical lines are untouched.
    m_table.m_selectedLine = {1, 1};
    DeleteTableLine(m_table, innerHorizontal);
    ASSERT_EQ(m_table.m_lines2.size(), 2u);
    EXPECT_DOUBLE_EQ(m_table.m_lines2[1]->m_start.y, 2.0);
    EXPECT_EQ(m_table.m_lines1.size(), 3u);
    EXPECT_EQ(m_table.m_selectedLine, std::make_pair(-1, -1));

    DeleteTableLine(m_table, MenuTarget{MenuTarget::HorizontalLine, 5}); // not in the list: nothing
    EXPECT_EQ(m_table.m_lines2.size(), 2u);

    // Deleting a border empties both line lists, as LineDeletionFor predicted.
    DeleteTableLine(m_table, firstVertical);
    EXPECT_TRUE(m_table.m_lines1.empty());
    EXPECT_TRUE(m_table.m_lines2.empty());
}

} // namespace
