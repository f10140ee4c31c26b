/*
 * Drives the settings dialog over a frame. Each test opens a fresh modeless dialog on the start-up
 * layout, types into number fields by index, switches units and presses OK. It then checks the
 * stored globals, the recorded prompts, and what PaintingHost recalculated, converted or painted.
 * The dialog edits a working copy: a unit switch converts that copy, and only OK stores it, once
 * every field parses and the layout passes the rules a settings file keeps. A refused OK leaves
 * the dialog open and the settings untouched.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "SettingsWindowSupport.h"
#include "WindowShot.h"
#include "panels/SettingsDialog.h"
#include "panels/logic/LayoutFields.h"
#include "panels/logic/SettingsFile.h"
#include "support/HostileLayouts.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PromptRecorder.h"
#include "support/SavedSettingsFile.h"

namespace
{

// Field indices in the dialog's row order.
enum {
    // Numbering starts at 0 for total records, so each name is the index that NumberFieldAt and
    // CaptionAt take.
    TotalRecords,
    LabelWidth,
    LabelHeight,
    SheetWidth,
    SheetHeight,
    Columns,
    Rows,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    HorizontalSpace,
    VerticalSpace
};

// The field of a member of the layout.
int FieldOf(const LayoutMember& member)
{
    // Maps four lengths and the two counts; any other member, length or count, falls through to
    // Rows.
    if (member.length == &LayoutValues::dLabelWidth)
        return LabelWidth;
    if (member.length == &LayoutValues::dLabelHeight)
        return LabelHeight;
    if (member.length == &LayoutValues::dSheetWidth)
        return SheetWidth;
    if (member.length == &LayoutValues::dSheetLeftMargin)
        return LeftMargin;
    return member.count == &LayoutValues::nLayoutColumn ? Columns : Rows;
}

// Compares every member listed in LayoutFields exactly, plus the unit flag, to prove a refused OK
// stored nothing.
bool SameLayout(const LayoutValues& a, const LayoutValues& b)
{
    for (const LayoutField& field : LayoutFields)
        if (GetMember(a, field.member) != GetMember(b, field.member))
            return false;
    return a.bUseMetric == b.bUseMetric;
}

class SettingsDialogTest : public testing::Test
{
  protected:
    // No layout recalculation runs here, so host.recalcs counts only what OK triggers.
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        frame = new wxFrame(nullptr, wxID_ANY, wxT("Quillon Solvane"));
        Open();
    }
    void TearDown() override
    {
        // A test may destroy and null the dialog itself, as the modal test does.
        if (dialog)
            dialog->Destroy();
        frame->Destroy();
    }
    // Replaces any previous dialog, so each opening reads the settings as currently stored.
    void Open()
    {
        if (dialog)
            dialog->Destroy();
        dialog = new SettingsDialog(frame, host);
        dialog->Show();
    }
    wxString Text(int field) const { return dialog->NumberFieldAt(field)->GetValue(); }
    std::vector<wxString> Lengths() const
    {
        // The ten length fields in dialog order, leaving out total records and both counts.
        std::vector<wxString> texts;
        for (int field : {LabelWidth, LabelHeight, SheetWidth, SheetHeight, LeftMargin, RightMargin,
                          TopMargin, BottomMargin, HorizontalSpace, VerticalSpace})
            texts.push_back(Text(field));
        return texts;
    }
    void PressOK() { Click(dialog->FindWindow(wxID_OK)); }

    LayoutSettingsGuard guard;
    PromptRecorder prompts;
    PaintingHost host;
    wxFrame* frame = nullptr;
    SettingsDialog* dialog = nullptr;
};

TEST_F(SettingsDialogTest, UnitSwitchConvertsTheWorkingCopy)
{
    EXPECT_EQ(dialog->GetTitle(), "Quillon Settings");
    EXPECT_TRUE(dialog->ImperialButton()->GetValue());
    EXPECT_EQ(dialog->CaptionAt(LabelWidth)->GetLabel(), "Label Width (in):");
    EXPECT_EQ(dialog->CaptionAt(Columns)->GetLabel(), "Columns:");

    // Metric converts every shown length by 25.4 (8.5 gives 215.90, 11 gives 279.40), while the
    // three counts stay as they were.
    Choose(dialog->MetricButton());
    EXPECT_EQ(Lengths(), (std::vector<wxString>{"50.80", "50.80", "215.90", "279.40", "25.40", "25.40",
                                                "25.40", "25.40", "0.00", "0.00"}));
    EXPECT_EQ(dialog->CaptionAt(VerticalSpace)->GetLabel(), "Vertical Space (mm):");
    EXPECT_EQ(Text(TotalRecords), "12");
    EXPECT_EQ(Text(Columns), "3");
    EXPECT_EQ(Text(Rows), "4");

    Choose(dialog->ImperialButton());
    EXPECT_EQ(Lengths(), (std::vector<wxString>{"2.00", "2.00", "8.50", "11.00", "1.00", "1.00", "1.00",
                                                "1.00", "0.00", "0.00"}));
    EXPECT_EQ(dialog->CaptionAt(LabelWidth)->GetLabel(), "Label Width (in):");

    // What was typed gives way to the converted working copy.
    Type(dialog->NumberFieldAt(LabelWidth), "3");
    Choose(dialog->MetricButton());
    EXPECT_EQ(Text(LabelWidth), "50.80");
    EXPECT_FALSE(bUseMetric); // nothing stored before OK
    EXPECT_EQ(dLabelWidth, 2.0);
}

TEST_F(SettingsDialogTest, OkAfterAUnitSwitchConvertsTheDesign)
{
    Choose(dialog->MetricButton());
    // OK stores the converted copy, asks the host for one design conversion (recorded as false)
    // and recalculates once.
    PressOK();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(bUseMetric);
    EXPECT_DOUBLE_EQ(dLabelWidth, 50.8);
    EXPECT_DOUBLE_EQ(dSheetHeight, 279.4);
    EXPECT_EQ(host.conversions, std::vector<bool>{false});
    EXPECT_EQ(host.recalcs, 1);
    EXPECT_TRUE(LayoutFitsSheet(ReadLayoutSettings()));

    // There and back: no conversion of the design.
    Open();
    Choose(dialog->ImperialButton());
    Choose(dialog->MetricButton());
    PressOK();
    EXPECT_TRUE(bUseMetric);
    EXPECT_EQ(host.conversions, std::vector<bool>{false});

    // The opposite conversion is recorded as true, and 50.8 / 25.4 brings label width back to 2.0
    // within rounding.
    Open();
    Choose(dialog->ImperialButton());
    PressOK();
    EXPECT_FALSE(bUseMetric);
    EXPECT_EQ(host.conversions, (std::vector<bool>{false, true}));
    EXPECT_NEAR(dLabelWidth, 2.0, 1e-12);
}

TEST_F(SettingsDialogTest, UneditedValuesKeepTheirFullPrecision)
{
    // Set directly in the globals with more digits than the two-place fields show, and then read
    // by Open.
    dSheetWidth = 8.2677;
    dLabelHeight = 1.3346;
    Open();
    EXPECT_EQ(Text(SheetWidth), "8.27");
    PressOK();
    EXPECT_EQ(dSheetWidth, 8.2677);
    EXPECT_EQ(dLabelHeight, 1.3346);

    Open();
    // Only the typed field takes its shown value; the untouched label height keeps 1.3346.
    Type(dialog->NumberFieldAt(SheetWidth), "8.27");
    PressOK();
    EXPECT_EQ(dSheetWidth, 8.27);
    EXPECT_EQ(dLabelHeight, 1.3346);
}

TEST_F(SettingsDialogTest, TypedValuesAreStoredAndRepairedByTheSharedRule)
{
    Type(dialog->NumberFieldAt(TotalRecords), "40");
    Type(dialog->NumberFieldAt(Columns), "5"); // five 2-inch columns on 8.5 inches: four remain
    Type(dialog->NumberFieldAt(LabelHeight), "2.5");
    PressOK();
    EXPECT_EQ(nTotalRecords, 40);
    EXPECT_EQ(dLabelHeight, 2.5);
    // Four 2-inch columns fill 8 of the 8.5 inches, and with no horizontal space the left margin
    // becomes (8.5 - 8) / 2 = 0.25.
    EXPECT_EQ(nLayoutColumn, 4);
    EXPECT_EQ(dSheetLeftMargin, 0.25);
    EXPECT_TRUE(host.conversions.empty());
}

TEST_F(SettingsDialogTest, OkRefusesFieldsThatAreNotNumbers)
{
    const LayoutValues before = ReadLayoutSettings();
    // Each of these is refused at OK without any message. They are empty text, a unit suffix, a
    // fraction in a count, a count larger than a 32-bit int holds, and a lone minus sign.
    for (const auto& [field, text] : std::vector<std::pair<int, const char*>>{{LabelWidth, ""},
                                                                              {LabelWidth, "2.5cm"},
                                                                              {Rows, "2.5"},
                                                                              {TotalRecords, "3000000000"},
                                                                              {Rows, "-"}}) {
        Open();
        // All or nothing: a valid label height typed before the bad field is not stored either.
        Type(dialog->NumberFieldAt(LabelHeight), "3"); // a field before it, also not stored
        Type(dialog->NumberFieldAt(field), text);
        PressOK();
        EXPECT_TRUE(dialog->IsShown()) << text;
        EXPECT_EQ(dLabelHeight, before.dLabelHeight) << text;
        EXPECT_EQ(dLabelWidth, before.dLabelWidth) << text;
        EXPECT_EQ(nLayoutRow, before.nLayoutRow) << text;
    }
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(host.recalcs, 0);

    // Counts below 1 are refused with a word on what to do; a settings file refuses them too.
    const int records = nTotalRecords;
    // These parse but break the at-least-1 rule, so each refusal adds one message.
    for (const auto& [field, text] : std::vector<std::pair<int, const char*>>{
             {Columns, "0"}, {Columns, "-3"}, {TotalRecords, "0"}, {TotalRecords, "-5"}}) {
        Open();
        Type(dialog->NumberFieldAt(field), text);
        PressOK();
        EXPECT_TRUE(dialog->IsShown()) << text;
        EXPECT_EQ(nLayoutColumn, 3);
        EXPECT_EQ(nTotalRecords, records);
    }
    ASSERT_EQ(prompts.messages.size(), 4u);
    for (const auto& shown : prompts.messages)
        EXPECT_TRUE(shown.message.Contains("at least 1")) << shown.message;
    EXPECT_EQ(host.recalcs, 0);
}

// What a settings file refuses, the dialog refuses too, with a message naming the field, and keeps the
// settings as they were. Values at the edge of each rule are taken, and what the dialog took saves to a
// file that opens again and is then written unchanged.
TEST_F(SettingsDialogTest, OkRefusesWhatTheSettingsFileRefuses)
{
    struct Case {
        std::vector<std::pair<int, const char*>> typed;
        const char* says; // null: taken
    };
    // Where several fields break rules, the first case shows which one is reported: sheet width 0
    // beside a negative left margin reports the sheet width. The message prints the parsed number,
    // so "-1e300" appears as -1e+300.
    const Case cases[] = {
        {{{SheetWidth, "0"}, {LeftMargin, "-0.5"}}, "Sheet Width must be above 0, not 0."},
        {{{LabelWidth, "-1"}}, "Label Width must be above 0, not -1."},
        {{{LabelHeight, "-2"}}, "Label Height must be above 0, not -2."},
        {{{LabelWidth, "0"}}, "Label Width must be above 0, not 0."},
        {{{SheetHeight, "-11"}}, "Sheet Height must be above 0, not -11."},
        {{{LeftMargin, "-0.5"}}, "Left Margin must be 0 or more, not -0.5."},
        {{{RightMargin, "-5"}}, "Right Margin must be 0 or more, not -5."},
        {{{TopMargin, "-0.01"}}, "Top Margin must be 0 or more, not -0.01."},
        {{{BottomMargin, "-1"}}, "Bottom Margin must be 0 or more, not -1."},
        {{{HorizontalSpace, "-1e300"}}, "Horizontal Space must be 0 or more, not -1e+300."},
        {{{VerticalSpace, "-1"}}, "Vertical Space must be 0 or more, not -1."},
        {{{Columns, "-3"}}, "Columns must be at least 1, not -3."},
        {{{Rows, "0"}}, "Rows must be at least 1, not 0."},
        {{{TotalRecords, "0"}}, "Total Records must be at least 1, not 0."},
        // The edges of the rules
        {{{LeftMargin, "0"}, {TopMargin, "-0"}, {HorizontalSpace, "0"}, {VerticalSpace, "-0.00"}}, nullptr},
        {{{TotalRecords, "1"}, {Columns, "1"}, {Rows, "1"}}, nullptr},
        {{{LabelWidth, "0.04"}, {LabelHeight, "8.5"}, {SheetWidth, "8.5"}}, nullptr},
    };
    // CreateTempFileName makes a unique file, which is removed so a folder of the same name can
    // hold the saved file.
    const wxString folder = wxFileName::CreateTempFileName(wxT("settingsdialog"));
    wxRemoveFile(folder);
    ASSERT_TRUE(wxMkdir(folder));
    const wxString path = folder + wxT("/quillonsettings.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says ? c.says : "taken");
        // Each case starts from the start values with the layout recalculated, so a refusal can be
        // compared with a known layout and recalc count.
        LayoutSettingsGuard::SetStartValues();
        host.RecalcLayout();
        const LayoutValues before = ReadLayoutSettings();
        const int recalcs = host.recalcs;
        Open();
        prompts.messages.clear();
        for (const auto& [field, text] : c.typed)
            Type(dialog->NumberFieldAt(field), text);
        PressOK();
        if (c.says) {
            EXPECT_TRUE(dialog->IsShown());
            ASSERT_EQ(prompts.messages.size(), 1u);
            // A refusal names the field, the rule and the value, ends with the instruction, and
            // changes neither the layout nor the recalc count.
            EXPECT_TRUE(prompts.messages[0].message.StartsWith(c.says)) << prompts.messages[0].message;
            EXPECT_TRUE(prompts.messages[0].message.EndsWith("Correct it and press OK again."));
            EXPECT_TRUE(SameLayout(ReadLayoutSettings(), before));
            EXPECT_EQ(host.recalcs, recalcs);
            continue;
        }
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_TRUE(prompts.messages.empty());
        // A taken layout is saved, and negative zeros typed as "-0" or "-0.00" must not appear
        // with their sign in the saved text.
        const std::string saved = SavedSettingsFile(path);
        EXPECT_EQ(saved.find("-0.00"), std::string::npos) << saved;
        wxString error;
        // Loading the file and saving again must give the same text, so an accepted layout passes
        // through the file unchanged.
        ASSERT_TRUE(LoadSettingsFile(path, error)) << error;
        host.RecalcLayout();
        EXPECT_EQ(SavedSettingsFile(path), saved);
    }
    wxDir::Remove(folder, wxPATH_RMDIR_RECURSIVE);
}

// A layout out of bounds is refused at OK with a message naming the value; the dialog stays open, the
// settings keep the layout before, which still paints.
TEST_F(SettingsDialogTest, OkRefusesLayoutsOutOfBounds)
{
    const LayoutValues before = ReadLayoutSettings();
    for (const HostileLayout& layout : HostileLayouts()) {
        SCOPED_TRACE(layout.what);
        Open();
        prompts.messages.clear();
        // Each value goes into the dialog field of its layout member.
        for (const HostileValue& value : layout.values)
            Type(dialog->NumberFieldAt(FieldOf(value.member)), value.text);
        PressOK();
        EXPECT_TRUE(dialog->IsShown());
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_TRUE(prompts.messages[0].message.Contains(layout.says)) << prompts.messages[0].message;
        EXPECT_TRUE(prompts.messages[0].message.Contains("press OK again"));
        EXPECT_EQ(dLabelWidth, before.dLabelWidth);
        EXPECT_EQ(dLabelHeight, before.dLabelHeight);
        EXPECT_EQ(dSheetWidth, before.dSheetWidth);
        EXPECT_EQ(dSheetLeftMargin, before.dSheetLeftMargin);
        EXPECT_EQ(nLayoutColumn, before.nLayoutColumn);
        EXPECT_EQ(nLayoutRow, before.nLayoutRow);
    }
    // No refused layout reached a recalculation. The stored start layout then paints 3 columns x 4
    // rows = 12 cells on the sheet.
    EXPECT_EQ(host.recalcs, 0);
    host.RecalcLayout();
    host.RepaintCanvas();
    EXPECT_EQ(host.cells, 12);
    EXPECT_TRUE(host.cellsOnSheet);
}

TEST_F(SettingsDialogTest, BrowseStoresTheFolderAtOnce)
{
    // The recorder answers the folder prompt with this path, and the space and ampersand must be
    // kept as given.
    prompts.folderAnswer = wxT("/tmp/labels & more");
    Click(dialog->BrowseButton());
    ASSERT_EQ(prompts.folderRequests.size(), 1u);
    EXPECT_EQ(prompts.folderRequests[0].message, "Choose export folder");
    EXPECT_EQ(ExportFolder, "/tmp/labels & more");
    EXPECT_EQ(dialog->FolderField()->GetValue(), "/tmp/labels & more");

    // An empty answer acts as a cancel, and the next prompt opens at the folder stored before.
    prompts.folderAnswer.clear(); // cancelled: nothing changes
    Click(dialog->BrowseButton());
    EXPECT_EQ(prompts.folderRequests[1].defaultDir, "/tmp/labels & more");
    EXPECT_EQ(ExportFolder, "/tmp/labels & more");
}

TEST_F(SettingsDialogTest, TheToolbarCommandRunsTheDialogModally)
{
    // The modeless dialog from SetUp is removed, so the only SettingsDialog found below is the
    // modal one.
    dialog->Destroy();
    dialog = nullptr;
    // Queued before the modal loop starts, this runs inside it. It finds the modal dialog among
    // the top-level windows, types 30 records and presses OK, which ends the loop.
    wxTheApp->CallAfter([] {
        for (wxWindow* window : wxTopLevelWindows)
            if (SettingsDialog* shown = dynamic_cast<SettingsDialog*>(window); shown && shown->IsModal()) {
                Type(shown->NumberFieldAt(TotalRecords), "30");
                Click(shown->FindWindow(wxID_OK));
            }
    });
    // RunSettingsDialog returns true after OK, and the host repaints once.
    EXPECT_TRUE(RunSettingsDialog(frame, host));
    EXPECT_EQ(nTotalRecords, 30);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(SettingsDialogTest, Screenshot)
{
    // The shot shows the dialog in millimetres, raised above the frame.
    Choose(dialog->MetricButton());
    dialog->Raise();
    const wxString path = wxString(QUILLON_BUILD_DIR) + wxT("/settings_dialog.png");
    EXPECT_TRUE(SaveWindowShot(dialog, path));
}

} // namespace
