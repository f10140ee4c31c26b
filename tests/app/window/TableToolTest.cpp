/*
 * Drives the table tool of the main window through canvas events: choosing the tool, dragging an
 * outline that yields two vertical and two horizontal border lines, adding lines between borders,
 * dragging a line, and stepping the line width and pattern in the table's panel. The fixture sends
 * button and chooser events straight to their handlers and reads the results from the frame's
 * table and from painted images. Each test calls BuildIn(true) first, before any PixelOf
 * coordinates are used.
 */
#include <cstring>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/window/CanvasEvents.h"
#include "objects/CBarcode.h"
#include "objects/CLine.h"
#include "objects/LayoutSettings.h"

namespace
{

class TableToolTest : public CanvasTest
{
  protected:
    // The event goes through the table button's own handler as a click would, which leaves the
    // frame in TOOL_TABLE_OUTLINE, as the second test checks.
    void ChooseTableTool()
    {
        wxCommandEvent click(wxEVT_BUTTON, ID_TABLE_TOOL);
        click.SetEventObject(m_frame->m_tableButton);
        m_frame->m_tableButton->GetEventHandler()->ProcessEvent(click);
    }

    // The outline from (0.5, 0.5) to (1.5, 1.25), dragged in the label view.
    void DrawOutline()
    {
        ChooseTableTool();
        Drag(PixelOf(0.5, 0.5), PixelOf(1.5, 1.25));
    }

    // Searches only the direct children of the properties panel and returns the first of type
    // Control whose label matches, or the first of that type when the label is empty; nullptr when
    // none does.
    template <typename Control> Control* FindInPanel(const wxString& label = wxString())
    {
        for (wxWindow* child : m_frame->m_propertyPanel->GetChildren())
            if (auto control = dynamic_cast<Control*>(child))
                if (label.empty() || control->GetLabel() == label)
                    return control;
        return nullptr;
    }
    void ClickPanelButton(const wxString& label)
    {
        wxButton* button = FindInPanel<wxButton>(label);
        // A fatal assertion here returns only from this helper, so the calling test goes on after
        // a missing button.
        ASSERT_NE(button, nullptr) << label;
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    // Dark pixels along the horizontal line at label height y, from x0 to x1, within `band` pixels of it.
    static int DarkAlong(const wxImage& image, double x0, double x1, double y, int band)
    {
        const wxPoint from = PixelOf(x0, y);
        const wxPoint to = PixelOf(x1, y);
        int dark = 0;
        // The band covers 2 * band + 1 rows, 17 for a band of 8, and each row skips 5 pixels at
        // both ends so the vertical borders at x0 and x1 are not counted; a pixel is dark when its
        // mean channel is below 128.
        for (int py = from.y - band; py <= from.y + band; ++py)
            for (int px = from.x + 5; px < to.x - 5; ++px)
                dark += (image.GetRed(px, py) + image.GetGreen(px, py) + image.GetBlue(px, py)) / 3 < 128;
        return dark;
    }
};

} // namespace

TEST_F(TableToolTest, TheOutlineMakesFourBorderLinesThatAreDrawn)
{
    BuildIn(true);
    const wxImage before = Paint();
    DrawOutline();
    // The outline from (0.5, 0.5) to (1.5, 1.25) is 1.00 wide and 0.75 high.
    EXPECT_EQ(m_frame->m_infoText->GetValue(), wxT("Table Size: (1.00, 0.75)"));
    EXPECT_EQ(m_frame->m_toolMode, TOOL_TABLE_LINE);
    const CTable& table = *m_frame->m_table;
    // m_lines1 holds the vertical lines, compared by start.x, and m_lines2 the horizontal ones,
    // compared by start.y.
    ASSERT_EQ(table.m_lines1.size(), 2u);
    ASSERT_EQ(table.m_lines2.size(), 2u);
    const double pixel = 1.0 / dScreenPixelsPerUnit;
    EXPECT_NEAR(table.m_lines1[0]->m_start.x, 0.5, pixel);
    EXPECT_NEAR(table.m_lines1[1]->m_start.x, 1.5, pixel);
    EXPECT_NEAR(table.m_lines2[0]->m_start.y, 0.5, pixel);
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, 1.25, pixel);
    const wxImage after = Paint();
    EXPECT_GT(DarkAlong(after, 0.5, 1.5, 1.25, 8), DarkAlong(before, 0.5, 1.5, 1.25, 8) + 20);
    // Undo does not reach the table.
    Command(ID_UNDO);
    EXPECT_EQ(m_frame->m_table->m_lines1.size(), 2u);
}

TEST_F(TableToolTest, AClickWithoutADragMakesNoTableAndAnOutlinePastTheLabelStopsInsideIt)
{
    BuildIn(true);
    ChooseTableTool();
    EXPECT_EQ(m_frame->m_toolMode, TOOL_TABLE_OUTLINE);
    Press(PixelOf(0.5, 0.5));
    Release(PixelOf(0.5, 0.5));
    EXPECT_TRUE(m_frame->m_table->m_lines1.empty());
    EXPECT_TRUE(m_frame->m_table->m_lines2.empty());
    EXPECT_EQ(m_frame->m_toolMode, TOOL_TABLE_OUTLINE);

    // The end at x 2.5 lies past the label, and the right border is held at 0.95 of the label
    // width.
    Drag(PixelOf(0.5, 0.5), PixelOf(2.5, 1.0));
    ASSERT_EQ(m_frame->m_table->m_lines1.size(), 2u);
    EXPECT_NEAR(m_frame->m_table->m_lines1[1]->m_start.x, 0.95 * dLabelWidth, 1e-9);
}

TEST_F(TableToolTest, LinesAreAddedFromOneLineToTheNearestAcross)
{
    BuildIn(true);
    DrawOutline();
    const CTable& table = *m_frame->m_table;
    const double pixel = 1.0 / dScreenPixelsPerUnit;
    // From the left border at height 1.0 to near the right border.
    Drag(PixelOf(0.5, 1.0), PixelOf(1.45, 1.0));
    ASSERT_EQ(table.m_lines2.size(), 3u);
    // The new line sits at index 1, between the borders at 0.5 and 1.25, and its end takes the
    // right border's exact x although the drag stopped at 1.45.
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, 1.0, pixel);
    EXPECT_NEAR(table.m_lines2[1]->m_end.x, table.m_lines1[1]->m_start.x, 1e-12);
    // From the top border down to near the bottom one, at x 1.0.
    Drag(PixelOf(1.0, 0.5), PixelOf(1.0, 1.2));
    ASSERT_EQ(table.m_lines1.size(), 3u);
    EXPECT_NEAR(table.m_lines1[1]->m_start.x, 1.0, pixel);
    // At a crossing no line starts.
    Drag(PixelOf(0.5, 0.5), PixelOf(1.2, 0.8));
    EXPECT_EQ(table.m_lines1.size(), 3u);
    EXPECT_EQ(table.m_lines2.size(), 3u);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_TABLE_LINE);
}

TEST_F(TableToolTest, ALineIsSelectedAndDraggedAlsoAfterAnObjectWasSelected)
{
    BuildIn(true);
    DrawOutline();
    auto barcode = std::make_unique<CBarcode>(LabelPoint(0.1, 1.5), SYMBOLOGY_CODE128, wxT("QS"));
    barcode->m_width = 0.6;
    barcode->SetHeight(0.3);
    m_frame->m_objects.push_back(std::move(barcode));
    m_frame->m_toolMode = TOOL_SELECT;
    // Select the object and let it go.
    Drag(PixelOf(0.3, 1.6), PixelOf(0.3, 1.6), 1);
    EXPECT_EQ(m_frame->m_selectedIndex, 0);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);

    // The bottom border, taken in the middle and dragged down by 0.25.
    const CTable& table = *m_frame->m_table;
    // With only the outline drawn, m_lines2[1] is the bottom border at 1.25.
    const double y = table.m_lines2[1]->m_start.y;
    Move(PixelOf(1.0, y));
    Press(PixelOf(1.0, y));
    EXPECT_EQ(m_frame->m_toolMode, TOOL_DRAG);
    EXPECT_EQ(table.m_lines2[1]->m_state, STATE_LINE_DRAGGED);
    EXPECT_EQ(table.m_selectedLine, std::make_pair(1, 1));
    EXPECT_NE(FindInPanel<wxStaticText>(wxT("Table Properties")), nullptr);
    // Five moves of 0.05 bring the pointer to y + 0.25 before the release, and the line must end
    // within two pixels of that.
    for (int k = 1; k <= 5; ++k)
        Move(PixelOf(1.0, y + 0.05 * k));
    Release(PixelOf(1.0, y + 0.25));
    EXPECT_NEAR(table.m_lines2[1]->m_start.y, y + 0.25, 2.0 / dScreenPixelsPerUnit);
    // The barcode selected earlier must not move with the dragged line.
    EXPECT_NEAR(static_cast<CBarcode&>(*m_frame->m_objects[0]).m_origin.y, 1.5, 1e-12);
    // A movement without the button lets the line go.
    Move(PixelOf(1.0, 1.9));
    EXPECT_EQ(m_frame->m_toolMode, TOOL_SELECT);
    EXPECT_NE(table.m_lines2[1]->m_state, STATE_LINE_DRAGGED);
}

TEST_F(TableToolTest, ThePanelStepsTheWidthWithinItsBoundsAndChoosesThePattern)
{
    BuildIn(true);
    DrawOutline();
    wxTextCtrl* width = FindInPanel<wxTextCtrl>();
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetValue(), wxT("0.100"));
    const wxImage thin = Paint();
    for (int k = 0; k < 9; ++k)
        ClickPanelButton(wxT("+"));
    EXPECT_DOUBLE_EQ(m_frame->m_table->m_lineWidth, 0.48);
    EXPECT_EQ(width->GetValue(), wxT("0.480"));
    const wxImage thick = Paint();
    EXPECT_GT(DarkAlong(thick, 0.5, 1.5, 1.25, 40), DarkAlong(thin, 0.5, 1.5, 1.25, 40) * 2);
    for (int k = 0; k < 12; ++k)
        ClickPanelButton(wxT("-"));
    // Twelve steps down from 0.48 leave the width at 0.005 and no lower.
    EXPECT_EQ(width->GetValue(), wxT("0.005"));

    // Millimetres: the same steps times 2.54.
    bUseMetric = true;
    m_frame->m_table->m_lineWidth = 0.1;
    ClickPanelButton(wxT("-"));
    EXPECT_EQ(width->GetValue(), wxT("0.013"));

    bUseMetric = false;
    m_frame->m_table->m_lineWidth = 0.3;
    const wxImage wave = Paint();
    wxComboBox* style = FindInPanel<wxComboBox>();
    ASSERT_NE(style, nullptr);
    // With the width set to 0.3 the chooser shows TABLE_WAVE before the pattern is changed.
    EXPECT_EQ(style->GetSelection(), TABLE_WAVE);
    style->SetSelection(TABLE_ZIGZAG);
    wxCommandEvent choice(wxEVT_COMBOBOX, style->GetId());
    choice.SetEventObject(style);
    choice.SetInt(TABLE_ZIGZAG);
    style->GetEventHandler()->ProcessEvent(choice);
    EXPECT_EQ(m_frame->m_table->m_lineStyle, TABLE_ZIGZAG);
    const wxImage zigzag = Paint();
    // The comparison covers width * height * 3 bytes, the RGB data of the two paints, which are
    // the same size.
    EXPECT_NE(memcmp(zigzag.GetData(), wave.GetData(), wave.GetWidth() * wave.GetHeight() * 3), 0);
}
