/*
 * Drives the real label-sheet panel inside a frame, built into a fixed-width area from the
 * start-up layout. Tests type into fields, click plus, minus and Confirm, pick presets and paper
 * sizes, and read back both field text and the global layout settings. Typing and paper choices
 * store at once only what still fits, plus and minus change only text, and Confirm either rebuilds
 * the panel or refuses and keeps it. PaintingHost counts repaints and recalculations and paints
 * the sheet, so each accepted layout is also checked on the canvas.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "SettingsWindowSupport.h"
#include "WindowShot.h"
#include "panels/LabelSheetPanel.h"
#include "panels/logic/LayoutValues.h"
#include "panels/logic/PaperSizes.h"
#include "support/HostileLayouts.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PromptRecorder.h"

namespace
{

// Returns -1 when no row has the name; the constants below rely on every name being present in
// SheetRows.
int RowOf(const wchar_t* name)
{
    for (int row = 0; row < SheetRowCount; ++row)
        if (wxString(SheetRows[row].name) == name)
            return row;
    return -1;
}
// Looked up once by caption, so the tests do not depend on the table's row order.
const int SheetWidthRow = RowOf(L"Sheet Width");
const int SheetHeightRow = RowOf(L"Sheet Height");
const int LabelWidthRow = RowOf(L"Label Width");
const int LabelHeightRow = RowOf(L"Label Height");
const int ColumnRow = RowOf(L"Column");
const int RowRow = RowOf(L"Row");
const int LeftMarginRow = RowOf(L"Left Margin");

constexpr int FirstHpItem = 44; // "   92996 L"
constexpr int Ms6Item = 54;     // sheet 11 x 8.5 holds 8 of its 10 rows

class LabelSheetPanelTest : public testing::Test
{
  protected:
    // Settings are reset and the layout recalculated before the panel is built, so every test
    // starts from 3 columns of 2-inch labels on an 8.5-inch Letter sheet. The 300-pixel area gets
    // its own vertical sizer to hold the panel.
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        host.RecalcLayout(); // as the main window holds the layout after start-up
        frame = new wxFrame(nullptr, wxID_ANY, wxT("Quillon Solvane"), wxDefaultPosition, wxSize(1300, 1060));
        area = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxSize(300, -1));
        area->SetSizer(new wxBoxSizer(wxVERTICAL));
        wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(area, 0, wxEXPAND);
        frame->SetSizer(sizer);
        panel = BuildSheetPanel(area, host);
        frame->Layout();
    }
    // Destroying the frame also destroys the area and whichever panel it holds at the time.
    void TearDown() override { frame->Destroy(); }

    wxString Text(int row) const { return panel->Field(row)->GetValue(); }
    // Confirm's outcome is read only after pending calls run, and the panel pointer is then reread
    // from the area's first child. When Confirm refuses, that child is still the same panel, which
    // tests compare against a saved pointer.
    void Confirm()
    {
        Click(panel->ConfirmButton());
        RunPendingCalls();
        panel = static_cast<LabelSheetPanel*>(area->GetChildren().front());
    }

    LayoutSettingsGuard guard;
    PromptRecorder prompts;
    PaintingHost host;
    wxFrame* frame = nullptr;
    wxPanel* area = nullptr;
    LabelSheetPanel* panel = nullptr;
};

TEST_F(LabelSheetPanelTest, ShowsTheLayoutInTheCurrentUnit)
{
    EXPECT_EQ(Text(LabelWidthRow), "2.00");
    EXPECT_EQ(Text(SheetWidthRow), "8.50");
    EXPECT_EQ(Text(ColumnRow), "3");
    EXPECT_EQ(Text(RowOf(L"Horizontal Space")), "0.25");
    EXPECT_EQ(Text(RowOf(L"Vertical Space")), "0.33");
    EXPECT_FALSE(panel->SheetSizePart()->IsShown());
    EXPECT_EQ(panel->PresetList()->GetSelection(), 0);
    EXPECT_EQ(panel->PresetList()->GetCount(), 58u);
    EXPECT_EQ(panel->PaperSizeChoice()->GetStringSelection(), "Letter");
    // Both ids lie within the 6100 to 6150 range that the row table test requires of text ids.
    EXPECT_EQ(panel->PaperSizeChoice()->GetId(), 6102);
    EXPECT_EQ(panel->Field(LabelWidthRow)->GetId(), 6139);
    EXPECT_EQ(panel->Field(LabelWidthRow)->GetParent()->GetLabel(), "Label Width (inch)");

    // Only the flag changes, not the stored lengths, so this half checks the captions alone.
    bUseMetric = true;
    panel = BuildSheetPanel(area, host);
    EXPECT_EQ(panel->Field(LabelWidthRow)->GetParent()->GetLabel(), "Label Width (mm)");
    EXPECT_EQ(panel->Field(ColumnRow)->GetParent()->GetLabel(), "Column");
}

TEST_F(LabelSheetPanelTest, StepsChangeOnlyTheText)
{
    struct Case {
        int row;
        const char* shown;
        bool plus;
        const char* after;
    } cases[] = {
        {LabelWidthRow, "0.10", false, "0.10"},
        {ColumnRow, "1", false, "1"},
        {LeftMarginRow, "0.05", false, "0.00"},
        {LeftMarginRow, "0.00", false, "0.00"},
        {LabelHeightRow, "-3", true, "0.10"},
        {LabelWidthRow, "-3", true, "-2.90"},
        {LabelWidthRow, "", true, ""},
        {LabelWidthRow, "2.5cm", false, "2.5cm"},
        {RowRow, "4", true, "5"},
        {SheetHeightRow, "11.00", true, "11.10"},
    };
    // Read before any step, to show afterwards that stepping stored nothing.
    const LayoutValues before = ReadLayoutSettings();
    for (const Case& c : cases) {
        // ChangeValue sets the text without raising a text event, so only the button click acts on
        // it.
        panel->Field(c.row)->ChangeValue(c.shown);
        Click(c.plus ? panel->PlusButton(c.row) : panel->MinusButton(c.row));
        EXPECT_EQ(Text(c.row), c.after) << SheetRows[c.row].name << " " << c.shown;
    }
    EXPECT_EQ(ReadLayoutSettings().dLabelWidth, before.dLabelWidth);
    EXPECT_EQ(nLayoutRow, before.nLayoutRow);
    EXPECT_EQ(dSheetHeight, before.dSheetHeight);
}

TEST_F(LabelSheetPanelTest, AStepStartsFromTheFullValue)
{
    // The stored value has more digits than the two shown. A step from the text "1.33" would give
    // 1.43, and Confirm would then store 1.43 instead of 1.4346.
    dLabelHeight = 1.3346;
    panel = BuildSheetPanel(area, host);
    EXPECT_EQ(Text(LabelHeightRow), "1.33");
    Click(panel->PlusButton(LabelHeightRow));
    EXPECT_EQ(Text(LabelHeightRow), "1.43");
    Confirm();
    EXPECT_DOUBLE_EQ(dLabelHeight, 1.4346);
}

TEST_F(LabelSheetPanelTest, TypingStoresAValueWhoseLayoutFits)
{
    // Repaints are compared with this baseline rather than with zero.
    const int repaints = host.repaints;
    // Typing stores the leading number of "2.5x", whereas a step leaves such text untouched.
    Type(panel->Field(LabelWidthRow), "2.5x");
    EXPECT_EQ(dLabelWidth, 2.5);
    EXPECT_EQ(host.repaints, repaints); // label width doesn't repaint

    Type(panel->Field(ColumnRow), "2");
    EXPECT_EQ(nLayoutColumn, 2);
    EXPECT_EQ(host.repaints, repaints + 1);

    // Empty text, 4 columns and 0 columns are each left unstored, so the count stays 2. A label
    // width of 0 is ignored too, and the stored layout still fits.
    Type(panel->Field(ColumnRow), "");
    EXPECT_EQ(nLayoutColumn, 2);
    Type(panel->Field(ColumnRow), "4"); // 4 x 2.5 > 8.5: kept for Confirm, not stored
    EXPECT_EQ(nLayoutColumn, 2);
    Type(panel->Field(ColumnRow), "0");
    EXPECT_EQ(nLayoutColumn, 2);
    Type(panel->Field(LabelWidthRow), "0");
    EXPECT_EQ(dLabelWidth, 2.5);
    EXPECT_EQ(LayoutFitsSheet(ReadLayoutSettings()), true);
}

TEST_F(LabelSheetPanelTest, HeadersSelectNothing)
{
    const LayoutValues before = ReadLayoutSettings();
    // Items 1, 43 and 48 are the maker headers; choosing one snaps the list back to item 0 and
    // leaves fields and settings alone.
    for (int header : {1, 43, 48}) {
        Select(panel->PresetList(), header);
        EXPECT_EQ(panel->PresetList()->GetSelection(), 0);
    }
    EXPECT_EQ(Text(LabelWidthRow), "2.00");
    EXPECT_EQ(dLabelWidth, before.dLabelWidth);
    EXPECT_EQ(nLayoutColumn, before.nLayoutColumn);
}

TEST_F(LabelSheetPanelTest, APresetKeepsItsFullPrecisionThroughConfirm)
{
    // Selecting a preset stores its full label width, 3.8977, at once, while the fields show two
    // places.
    Select(panel->PresetList(), FirstHpItem); // "92996 L"
    EXPECT_EQ(Text(LabelWidthRow), "3.90");
    EXPECT_EQ(Text(LabelHeightRow), "1.50");
    EXPECT_EQ(Text(SheetWidthRow), "8.27");
    EXPECT_EQ(Text(SheetHeightRow), "11.69");
    EXPECT_EQ(dLabelWidth, 3.8977);
    // Confirm with fields still as the preset filled them keeps the full values, 8.2677 rather
    // than the shown 8.27.
    Confirm();
    EXPECT_EQ(dSheetWidth, 8.2677);
    EXPECT_EQ(dSheetHeight, 11.6929);
    EXPECT_EQ(dLabelWidth, 3.8977);
    EXPECT_EQ(Text(SheetWidthRow), "8.27");

    Select(panel->PresetList(), FirstHpItem + 1); // "92996 M": label height 1.3346
    Confirm();
    EXPECT_EQ(dLabelHeight, 1.3346);
    Confirm(); // unedited fields again
    EXPECT_EQ(dLabelHeight, 1.3346);

    // Once a field is typed into, Confirm reads its text instead of the full value, so 1.3346
    // becomes 1.33.
    Type(panel->Field(LabelHeightRow), "1.33"); // edited: the typed value counts
    Confirm();
    EXPECT_EQ(dLabelHeight, 1.33);
}

TEST_F(LabelSheetPanelTest, APresetInMillimetres)
{
    bUseMetric = true;
    // The stored lengths are converted before the rebuild, so the preset is shown in millimetres.
    // For example, 3.8977 x 25.4 = 99.0016 shows as "99.00", and 38.10 is 1.50 x 25.4.
    LayoutValues v = ReadLayoutSettings();
    ConvertLengths(v, true);
    StoreLayoutSettings(v);
    panel = BuildSheetPanel(area, host);
    Select(panel->PresetList(), FirstHpItem);
    EXPECT_EQ(Text(LabelWidthRow), "99.00");
    EXPECT_EQ(Text(LabelHeightRow), "38.10");
    EXPECT_EQ(Text(SheetWidthRow), "210.00");
    EXPECT_EQ(Text(SheetHeightRow), "297.00");
    Confirm();
    EXPECT_DOUBLE_EQ(dSheetWidth, 8.2677 * 25.4);
}

// Every preset in turn, in both units: each leaves a layout the shared rule accepts and that paints on
// the sheet; the one that doesn't fit its sheet is refused by Confirm and changes nothing.
TEST_F(LabelSheetPanelTest, EveryPresetInTurn)
{
    // The second pass stores the same layout converted to millimetres with the metric flag set,
    // then recalculates and rebuilds. This way every preset is tried in both units.
    for (bool metric : {false, true}) {
        if (metric) {
            LayoutValues v = ReadLayoutSettings();
            ConvertLengths(v, true);
            v.bUseMetric = true;
            StoreLayoutSettings(v);
            host.RecalcLayout();
            panel = BuildSheetPanel(area, host);
        }
        // Every item is tried, including "Select" and the headers, which select nothing and leave
        // the previous layout to be confirmed again.
        for (int item = 0; item < static_cast<int>(panel->PresetList()->GetCount()); ++item) {
            const LayoutValues before = ReadLayoutSettings();
            // Kept to tell a refused Confirm, which keeps this panel, from an accepted one, which
            // replaces it.
            LabelSheetPanel* shown = panel;
            Select(panel->PresetList(), item);
            Confirm();
            // Set after Confirm, so the caption is read from whichever panel is now shown.
            SCOPED_TRACE(panel->PresetList()->GetString(item) + (metric ? " mm" : " inch"));
            EXPECT_TRUE(LayoutFitsSheet(ReadLayoutSettings()));
            host.RepaintCanvas();
            EXPECT_TRUE(host.cellsOnSheet);
            // Every label cell is painted: the count equals columns times rows of the stored
            // layout.
            EXPECT_EQ(host.cells, nLayoutColumn * nLayoutRow);
            EXPECT_GT(host.fit.pixelsPerUnit, 0.0);
            if (item == Ms6Item) {
                EXPECT_EQ(panel, shown); // refused: no rebuild, the fields keep the preset
                EXPECT_EQ(Text(RowRow), "10");
                EXPECT_EQ(nLayoutRow, before.nLayoutRow);
                EXPECT_EQ(dSheetWidth, before.dSheetWidth);
            }
        }
    }
}

TEST_F(LabelSheetPanelTest, PaperSizes)
{
    // Each paper choice is expected to recalculate the layout exactly once.
    const int recalcs = host.recalcs;
    // A named paper stores its sheet size at once and keeps the custom size fields hidden.
    Select(panel->PaperSizeChoice(), 9); // A4
    EXPECT_EQ(dSheetWidth, 8.3);
    EXPECT_EQ(dSheetHeight, 11.7);
    EXPECT_EQ(Text(SheetWidthRow), "8.30");
    EXPECT_FALSE(panel->SheetSizePart()->IsShown());
    EXPECT_EQ(host.recalcs, recalcs + 1);

    // Custom shows the width and height fields and starts from Letter, 8.5 x 11.
    Select(panel->PaperSizeChoice(), 33); // Custom
    EXPECT_TRUE(panel->SheetSizePart()->IsShown());
    EXPECT_EQ(dSheetWidth, 8.5);
    EXPECT_EQ(dSheetHeight, 11.0);

    // A6 holds two 2-inch columns and two rows: the shared repair drops the rest, and the fields say so.
    Select(panel->PaperSizeChoice(), 11);
    EXPECT_EQ(nLayoutColumn, 2);
    EXPECT_EQ(nLayoutRow, 2);
    EXPECT_EQ(Text(ColumnRow), "2");
    EXPECT_EQ(Text(RowRow), "2");
    EXPECT_TRUE(LayoutFitsSheet(ReadLayoutSettings()));

    // After switching units, the same choices store millimetre sizes: 210 x 297 and 216 x 279.
    bUseMetric = true;
    panel = BuildSheetPanel(area, host);
    Select(panel->PaperSizeChoice(), 9);
    EXPECT_EQ(dSheetWidth, 210);
    EXPECT_EQ(dSheetHeight, 297);
    Select(panel->PaperSizeChoice(), 33);
    EXPECT_EQ(dSheetWidth, 216);
    EXPECT_EQ(dSheetHeight, 279);
}

TEST_F(LabelSheetPanelTest, ConfirmRefusesALayoutThatDoesNotFit)
{
    const LayoutValues before = ReadLayoutSettings();
    struct Case {
        int row;
        const char* text;
    } cases[] = {{LabelWidthRow, "3"},    {LabelWidthRow, "0"},
                 {ColumnRow, "0"},        {RowRow, "-2"},
                 {LabelHeightRow, "abc"}, {SheetWidthRow, "-1"},
                 {LeftMarginRow, "-0.5"}, {RowOf(L"Vertical Space"), "-1"}}; // as a settings file refuses
    // Each bad value is typed and confirmed on its own, then the old text is typed back so the
    // next case starts from a layout that fits.
    for (const Case& c : cases) {
        LabelSheetPanel* shown = panel;
        const wxString old = Text(c.row);
        Type(panel->Field(c.row), c.text);
        Confirm();
        // A refusal keeps the panel, leaves the typed text in view and stores none of the values,
        // and none of these cases raises a message.
        EXPECT_EQ(panel, shown) << c.text;
        EXPECT_EQ(Text(c.row), c.text);
        EXPECT_EQ(dLabelWidth, before.dLabelWidth) << c.text;
        EXPECT_EQ(nLayoutColumn, before.nLayoutColumn) << c.text;
        EXPECT_EQ(nLayoutRow, before.nLayoutRow) << c.text;
        EXPECT_EQ(dSheetLeftMargin, before.dSheetLeftMargin) << c.text;
        EXPECT_EQ(dSheetVerticalSpace, before.dSheetVerticalSpace) << c.text;
        Type(panel->Field(c.row), old);
    }
    EXPECT_TRUE(prompts.messages.empty());

    // A consistent layout is applied and the new panel shows what the recalculation made of it.
    Type(panel->Field(LeftMarginRow), "4");
    Type(panel->Field(ColumnRow), "2");
    Confirm();
    EXPECT_EQ(nLayoutColumn, 2);
    EXPECT_EQ(Text(LeftMarginRow), "2.25"); // 4 + 1 + 2 x 2 overflows 8.5: margins centred
    EXPECT_EQ(Text(RowOf(L"Horizontal Space")), "0.00");
}

// A layout out of bounds typed into the fields is never stored: typing stores only what fits and
// Confirm refuses it with a message naming the value. The layout that is stored still paints.
TEST_F(LabelSheetPanelTest, ConfirmRefusesLayoutsOutOfBounds)
{
    // Each layout starts from fresh start values and a fresh panel, and the recorder is cleared so
    // exactly one message can be counted.
    for (const HostileLayout& layout : HostileLayouts()) {
        SCOPED_TRACE(layout.what);
        LayoutSettingsGuard::SetStartValues();
        panel = BuildSheetPanel(area, host);
        prompts.messages.clear();
        LabelSheetPanel* shown = panel;
        for (const HostileValue& value : layout.values) {
            // The row is found by matching both member pointers of the value, length and count,
            // against the row table.
            int row = 0;
            while (SheetRows[row].member.length != value.member.length ||
                   SheetRows[row].member.count != value.member.count)
                ++row;
            Type(panel->Field(row), value.text);
        }
        // Typing stored nothing out of bounds, so Confirm must refuse with one message holding the
        // layout's reason. The stored layout must still report no bounds problem.
        Confirm();
        EXPECT_EQ(panel, shown);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].message.Contains(layout.says)) << prompts.messages[0].message;
        EXPECT_TRUE(LayoutBoundsProblem().empty()) << LayoutBoundsProblem();
        // The stored layout is recalculated and painted to show it yields between 1 and
        // MostLabelsPerSheet cells, all on the sheet.
        host.RecalcLayout();
        host.RepaintCanvas();
        EXPECT_GT(host.cells, 0);
        EXPECT_LE(host.cells, MostLabelsPerSheet);
        EXPECT_TRUE(host.cellsOnSheet);
    }
}

TEST_F(LabelSheetPanelTest, RefreshShowsSettingsChangedElsewhere)
{
    // The layout is converted and stored as millimetres without the panel. RefreshSheetPanel then
    // rebuilds the panel and reports true, and the new panel is reread from the area.
    LayoutValues v = ReadLayoutSettings();
    ConvertLengths(v, true);
    v.bUseMetric = true;
    StoreLayoutSettings(v); // as the settings dialog's OK leaves them
    ASSERT_TRUE(RefreshSheetPanel(area, host));
    panel = static_cast<LabelSheetPanel*>(area->GetChildren().front());
    // 2 inches x 25.4 = 50.80.
    EXPECT_EQ(Text(LabelWidthRow), "50.80");
    EXPECT_EQ(panel->Field(LabelWidthRow)->GetParent()->GetLabel(), "Label Width (mm)");
    Confirm();
    EXPECT_DOUBLE_EQ(dLabelWidth, 50.8);

    area->DestroyChildren(); // another panel in the area: left alone
    new wxPanel(area);
    // The refresh reports true only when the area's child is a sheet panel it can rebuild.
    EXPECT_FALSE(RefreshSheetPanel(area, host));
}

TEST_F(LabelSheetPanelTest, Screenshot)
{
    // A canvas beside the area receives the host's painted picture, so the saved image shows panel
    // and sheet together.
    wxStaticBitmap* canvas = new wxStaticBitmap(frame, wxID_ANY, wxBitmap(10, 10));
    frame->GetSizer()->Add(canvas, 1, wxEXPAND);
    // Item 17 is the sixteenth preset of the first maker, after "Select" and its header.
    Select(panel->PresetList(), 2 + 15); // "2700-N": 120 small labels
    Confirm();
    Select(panel->PaperSizeChoice(), 33);
    host.RepaintCanvas();
    canvas->SetBitmap(host.picture);
    frame->Show();
    frame->Layout();
    const wxString path = wxString(QUILLON_BUILD_DIR) + wxT("/sheet_panel.png");
    EXPECT_TRUE(SaveWindowShot(frame, path));
}

} // namespace
