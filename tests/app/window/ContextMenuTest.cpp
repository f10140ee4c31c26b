#include <wx/log.h>

#include "app/window/CanvasEvents.h"
#include "objects/CBarcode.h"
#include "objects/CLine.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"

namespace
{

using ContextMenuTest = CanvasTest;

std::unique_ptr<CBarcode> PlainBarcode()
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1234"));
    barcode->m_width = 1.0;
    barcode->SetHeight(0.5);
    return barcode;
}

} // namespace

TEST_F(ContextMenuTest, EachTargetGetsItsMenuAndNothingHitOffersOnlyTheImageExport)
{
    BuildIn(true);
    m_frame->m_objects.push_back(PlainBarcode());
    m_frame->m_objects.push_back(
        std::make_unique<CTruetypeFont>(LabelPoint(0.2, 1.2), wxT("DejaVu Sans"), 12.0f, wxT("Label")));
    SetTable(*m_frame->m_table, {0.1, 1.9}, {0.1, 1.0, 1.9});

    RightClick(PixelOf(0.6, 0.4));
    EXPECT_EQ(m_menuIds, (std::vector<int>{135, 142, 129, 130, 131, 132}));
    EXPECT_EQ(m_frame->m_selectedIndex, 0);
    EXPECT_EQ(m_frame->m_objects[0]->m_state, STATE_SELECTED);

    RightClick(PixelOf(1.9, 0.6));
    EXPECT_EQ(m_menuIds, (std::vector<int>{135, 142, 125, 126}));
    EXPECT_EQ(m_frame->m_table->m_selectedLine, std::make_pair(0, 1));
    EXPECT_EQ(m_frame->m_table->m_lines1[1]->m_state, STATE_HOVER);

    RightClick(PixelOf(1.5, 1.0));
    EXPECT_EQ(m_menuIds, (std::vector<int>{135, 142, 127, 128}));

    // Empty canvas: the export alone, which finds nothing to draw but the table and writes the label.
    m_frame->m_table->ClearLines();
    m_frame->m_objects.clear();
    m_frame->m_selectedIndex = -1;
    RightClick(PixelOf(1.5, 1.5), ID_EXPORT_IMAGE);
    EXPECT_EQ(m_menuIds, (std::vector<int>{142}));
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("No data to export."));

    // Another tool: no menu.
    m_frame->m_toolMode = TOOL_PLACE_TEXT;
    RightClick(PixelOf(0.6, 0.4));
    EXPECT_TRUE(m_menuIds.empty());
}

// GTK shows the text after a tab only when it names a key: the hints ("Clockwise", "Image") are part of
// the item's text, so that the two Rotate items differ, while Delete keeps its key.
TEST_F(ContextMenuTest, EveryItemShowsItsHintAndRealKeysStayKeys)
{
    BuildIn(true);
    auto picture = std::make_unique<CPicture>(LabelPoint(0.2, 0.2), 0.6, 0.6);
    m_frame->m_objects.push_back(std::move(picture));
    m_frame->m_objects.push_back(
        std::make_unique<CBarcode>(LabelPoint(0.2, 1.2), SYMBOLOGY_CODE128, wxT("QS-1")));
    const struct {
        wxPoint at;
        std::vector<wxString> shown;
    } cases[] = {
        {PixelOf(0.5, 0.5),
         {wxT("Delete (Selected)"), wxT("Export (Image)"), wxT("Rotate (Clockwise)"),
          wxT("Rotate (Counter Clockwise)"), wxT("Scale Larger"), wxT("Scale Smaller")}},
        {PixelOf(0.6, 1.4),
         {wxT("Delete [Delete]"), wxT("Export (Image)"), wxT("Rotate (Clockwise)"),
          wxT("Rotate (Counter Clockwise)"), wxT("Scale Larger"), wxT("Scale Smaller")}},
        {PixelOf(1.8, 1.8), {wxT("Export (Image)")}},
    };
    for (const auto& c : cases) {
        RightClick(c.at);
        EXPECT_EQ(m_menuTexts, c.shown);
    }
}

TEST_F(ContextMenuTest, RotateAndScaleActOnTheTargetOnlyWhileItIsStillTheSelection)
{
    BuildIn(true);
    m_frame->m_objects.push_back(PlainBarcode());
    auto& barcode = static_cast<CBarcode&>(*m_frame->m_objects[0]);
    barcode.m_width = 2.0;
    barcode.SetHeight(1.0);
    const wxPoint on = PixelOf(0.5, 0.5);
    RightClick(on, ID_SCALE_LARGER);
    EXPECT_NEAR(barcode.m_width, 2.02, 1e-12);
    EXPECT_NEAR(barcode.m_height, 1.01, 1e-12);
    RightClick(on, ID_ROTATE_CLOCKWISE);
    RightClick(on, ID_ROTATE_CLOCKWISE);
    RightClick(on, ID_ROTATE_COUNTER_CLOCKWISE);
    EXPECT_DOUBLE_EQ(barcode.m_angle, 1.0);
    EXPECT_TRUE(m_frame->m_undoStack.empty());

    // The selection moved on since the menu was shown: the command does nothing.
    m_frame->m_selectedIndex = -1;
    Command(ID_ROTATE_CLOCKWISE);
    Command(ID_SCALE_SMALLER);
    EXPECT_DOUBLE_EQ(barcode.m_angle, 1.0);
    EXPECT_NEAR(barcode.m_width, 2.02, 1e-12);

    // The target was deleted meanwhile.
    RightClick(on);
    m_frame->ReplaceObject(m_frame->m_objects[0].get(), nullptr);
    Command(ID_ROTATE_CLOCKWISE);
    Command(ID_SCALE_LARGER);
    Command(ID_CHANGE_TO_TTF);
    Command(ID_DELETE_SELECTED);
    EXPECT_TRUE(m_frame->m_objects.empty());
}

TEST_F(ContextMenuTest, DeleteAsksThenRemovesTheObjectAndUndoBringsItBack)
{
    BuildIn(true);
    m_frame->m_objects.push_back(std::make_unique<CPicture>(LabelPoint(0.2, 0.2), 0.8, 0.8));
    const wxPoint on = PixelOf(0.6, 0.6);
    m_messages.Answer(wxNO);
    RightClick(on, ID_DELETE_SELECTED);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("Are you sure you want to delete this element?"));
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Confirm Removal"));
    EXPECT_EQ(m_frame->m_objects.size(), 1u);

    m_messages.Answer(wxYES);
    RightClick(on, ID_DELETE_SELECTED);
    EXPECT_TRUE(m_frame->m_objects.empty());
    EXPECT_EQ(m_frame->m_selectedIndex, -1);
    // A second command for the same menu finds its target gone.
    Command(ID_DELETE_SELECTED);
    EXPECT_EQ(m_messages.Messages().size(), 2u);
    Command(ID_UNDO);
    EXPECT_EQ(m_frame->m_objects.size(), 1u);
}

TEST_F(ContextMenuTest, DeletingABorderLineClearsTheTableAndAnInnerLineGoesAlone)
{
    BuildIn(true);
    m_messages.Answer(wxYES);
    SetTable(*m_frame->m_table, {0.1, 1.0, 1.9}, {0.1, 1.0, 1.9});
    RightClick(PixelOf(1.5, 1.0), ID_DELETE_SELECTED);
    EXPECT_EQ(m_messages.Messages().back().text,
              wxT("Are you sure you want to delete this horizontal table line?"));
    EXPECT_EQ(m_frame->m_table->m_lines2.size(), 2u);
    EXPECT_EQ(m_frame->m_table->m_lines1.size(), 3u);
    // The menu's line is gone: nothing is marked afterwards.
    EXPECT_EQ(m_frame->m_table->m_selectedLine.first, -1);

    RightClick(PixelOf(0.1, 0.5), ID_DELETE_SELECTED);
    EXPECT_EQ(m_messages.Messages().back().text, wxT("Are you sure you want to delete the whole table?"));
    EXPECT_TRUE(m_frame->m_table->m_lines1.empty());
    EXPECT_TRUE(m_frame->m_table->m_lines2.empty());
}

TEST_F(ContextMenuTest, MovingTheRightBorderLeftScalesTheInnerLinesAndAStoppedMoveChangesNothing)
{
    BuildIn(true);
    // Lines at 0, 1, 2 and 4 (the label is 2 wide; the canvas takes points beyond it all the same).
    SetTable(*m_frame->m_table, {0.0, 1.0, 2.0, 4.0}, {0.0, 1.0});
    RightClick(PixelOf(4.0, 0.5), ID_MOVE_LINE_LEFT);
    const auto& v = m_frame->m_table->m_lines1;
    EXPECT_NEAR(v[0]->m_start.x, 0.0, 1e-12);
    EXPECT_NEAR(v[1]->m_start.x, 0.9975, 1e-12);
    EXPECT_NEAR(v[2]->m_start.x, 1.995, 1e-12);
    EXPECT_NEAR(v[3]->m_start.x, 3.99, 1e-12);
    EXPECT_NEAR(m_frame->m_table->m_lines2[0]->m_end.x, 3.99, 1e-12);

    // An inner line dragged right of the right border: moving it left would fold the table.
    SetTable(*m_frame->m_table, {0.0, 1.0, 2.0}, {0.0, 1.0});
    v[1]->m_start.x = v[1]->m_end.x = 2.5;
    RightClick(PixelOf(2.5, 0.5), ID_MOVE_LINE_LEFT);
    EXPECT_NEAR(v[1]->m_start.x, 2.5, 1e-12);
    EXPECT_NEAR(v[2]->m_start.x, 2.0, 1e-12);
    EXPECT_NEAR(m_frame->m_table->m_lines2[0]->m_end.x, 2.0, 1e-12);

    // Up and down act on horizontal lines only.
    SetTable(*m_frame->m_table, {0.0, 1.0}, {0.0, 0.5, 1.0});
    RightClick(PixelOf(0.5, 0.5), ID_MOVE_LINE_DOWN);
    EXPECT_NEAR(m_frame->m_table->m_lines2[1]->m_start.y, 0.51, 1e-12);
    Command(ID_MOVE_LINE_LEFT);
    EXPECT_NEAR(m_frame->m_table->m_lines1[0]->m_start.x, 0.0, 1e-12);
}
