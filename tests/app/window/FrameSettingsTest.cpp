// The settings commands of the main window's toolbar and its sheet panel: the settings dialog, saving
// and opening the settings file, and what a change of unit does to the design and its history.

#include <functional>
#include <limits>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/file.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "PanelTestHost.h"
#include "app/window/FrameFixture.h"
#include "app/window/SettingsDialogDriver.h"
#include "data/bound/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "panels/LabelSheetPanel.h"
#include "panels/SettingsDialog.h"
#include "panels/logic/LayoutValues.h"
#include "support/HostileLayouts.h"
#include "support/PromptRecorder.h"

namespace
{

class FrameSettingsTest : public FrameTest
{
  protected:
    FrameSettingsTest()
    {
        Build();
        LayOut(false);
        m_path = wxFileName::CreateTempFileName(wxT("quillonsettings"));
    }
    ~FrameSettingsTest() override { wxRemoveFile(m_path); }

    LabelSheetPanel* SheetPanel() const
    {
        for (wxWindow* child : m_frame->m_propertyPanel->GetChildren())
            if (auto* panel = dynamic_cast<LabelSheetPanel*>(child))
                return panel;
        return nullptr;
    }

    PromptRecorder m_prompts; // takes over the message boxes from the fixture's recorder
    wxString m_path;
};

TEST_F(FrameSettingsTest, TheDialogsUnitSwitchConvertsTheDesignTheHistoryAndTheSheetPanel)
{
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(1.0, 0.5), SYMBOLOGY_CODE128, "A"));
    m_frame->PushUndo();
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(0.2, 0.1), SYMBOLOGY_CODE128, "B"));
    m_frame->m_objects.push_back(MakeTTFWithDatasource(LabelPoint(0.5, 1.5), DataBoundStores()));
    Click(m_frame->m_sheetButton);
    ASSERT_NE(SheetPanel(), nullptr);
    EXPECT_EQ(SheetPanel()->Field(0)->GetValue(), "8.50");

    SwitchUnitInTheDialog(*m_frame, true);
    EXPECT_TRUE(bUseMetric);
    EXPECT_NEAR(dSheetWidth, 215.9, 1e-9);
    EXPECT_NEAR(dLabelWidth, 50.8, 1e-9);
    const auto* first = static_cast<CBarcode*>(m_frame->m_objects[0].get());
    EXPECT_NEAR(first->m_origin.x, 25.4, 1e-9);
    EXPECT_NEAR(first->m_width, 25.4, 1e-9);
    const auto* text = static_cast<CTTFWithDatasource*>(m_frame->m_objects[2].get());
    EXPECT_NEAR(text->m_position.y, 38.1, 1e-9);
    EXPECT_NEAR(text->m_width, 25.4, 1e-9); // the box its panel shows
    ASSERT_EQ(m_frame->m_undoStack.size(), 1u);
    EXPECT_NEAR(static_cast<CBarcode*>(m_frame->m_undoStack[0][0].get())->m_origin.y, 12.7, 1e-9);
    // The sheet panel shows the new unit, so that Confirm does not store the old values.
    ASSERT_NE(SheetPanel(), nullptr);
    EXPECT_EQ(SheetPanel()->Field(0)->GetValue(), "215.90");
    Paint();

    wxCommandEvent undo(wxEVT_BUTTON, ID_UNDO);
    m_frame->OnUndo(undo);
    ASSERT_EQ(m_frame->m_objects.size(), 1u);
    EXPECT_NEAR(static_cast<CBarcode*>(m_frame->m_objects[0].get())->m_origin.x, 25.4, 1e-9);
    m_frame->OnRedo(undo);

    SwitchUnitInTheDialog(*m_frame, false);
    EXPECT_FALSE(bUseMetric);
    EXPECT_NEAR(dSheetWidth, 8.5, 1e-9);
    EXPECT_NEAR(static_cast<CBarcode*>(m_frame->m_objects[1].get())->m_origin.x, 0.2, 1e-9);
    ASSERT_EQ(m_frame->m_undoStack.size(), 1u); // the snapshot is back after the redo
    EXPECT_NEAR(static_cast<CBarcode*>(m_frame->m_undoStack[0][0].get())->m_origin.x, 1.0, 1e-9);
}

// Every label-stock preset through the main window's sheet panel: the stored layout passes the shared
// rule and the canvas paints it, also for the preset whose labels do not fit its sheet.
TEST_F(FrameSettingsTest, EveryPresetThroughTheSheetPanelPaints)
{
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(0.1, 0.1), SYMBOLOGY_CODE128, "A"));
    Click(m_frame->m_sheetButton);
    ASSERT_NE(SheetPanel(), nullptr);
    const int count = static_cast<int>(SheetPanel()->PresetList()->GetCount());
    for (int item = 1; item < count; ++item) {
        LabelSheetPanel* panel = SheetPanel();
        SCOPED_TRACE(panel->PresetList()->GetString(item));
        Choose(panel->PresetList(), item);
        Click(panel->ConfirmButton());
        PumpEvents(); // Confirm rebuilds the panel after its click
        ASSERT_NE(SheetPanel(), nullptr);
        EXPECT_TRUE(LayoutFitsSheet(ReadLayoutSettings()));
        EXPECT_GT(dScreenPixelsPerUnit, 0.0);
        const wxImage image = Paint();
        EXPECT_TRUE(image.IsOk());
    }
}

TEST_F(FrameSettingsTest, SaveThenOpenThroughTheToolbarRestoresEverySetting)
{
    m_frame->RecalcLayout(); // the gaps as the layout derives them
    ExportFolder = wxFileName::GetTempDir();
    const LayoutValues saved = ReadLayoutSettings();
    const wxString folder = ExportFolder;

    m_prompts.fileAnswer = m_path;
    Click(m_frame->m_saveButton);
    ASSERT_EQ(m_prompts.fileRequests.size(), 1u);
    EXPECT_EQ(m_prompts.fileRequests[0].message, "Save Settings");
    EXPECT_EQ(m_prompts.fileRequests[0].defaultFile, "quillonsettings.xml");
    ASSERT_FALSE(m_prompts.messages.empty());
    EXPECT_EQ(m_prompts.messages.back().message, "Settings saved successfully!");

    nTotalRecords = 99;
    dLabelWidth = 1.5;
    nLayoutColumn = 2;
    dSheetTopMargin = 0.5;
    ExportFolder.clear();
    Click(m_frame->m_sheetButton); // an open sheet panel shows what was opened

    Click(m_frame->m_openButton);
    ASSERT_EQ(m_prompts.fileRequests.size(), 2u);
    EXPECT_EQ(m_prompts.fileRequests[1].defaultDir, wxGetCwd());
    const LayoutValues opened = ReadLayoutSettings();
    EXPECT_EQ(opened.bUseMetric, saved.bUseMetric);
    EXPECT_EQ(opened.nTotalRecords, saved.nTotalRecords);
    EXPECT_EQ(opened.nLayoutColumn, saved.nLayoutColumn);
    EXPECT_EQ(opened.nLayoutRow, saved.nLayoutRow);
    for (double LayoutValues::*length :
         {&LayoutValues::dLabelWidth, &LayoutValues::dLabelHeight, &LayoutValues::dSheetWidth,
          &LayoutValues::dSheetHeight, &LayoutValues::dSheetLeftMargin, &LayoutValues::dSheetRightMargin,
          &LayoutValues::dSheetTopMargin, &LayoutValues::dSheetBottomMargin,
          &LayoutValues::dSheetHorizontalSpace, &LayoutValues::dSheetVerticalSpace})
        EXPECT_NEAR(opened.*length, saved.*length, 0.005);
    EXPECT_EQ(ExportFolder, folder);
    ASSERT_NE(SheetPanel(), nullptr);
    EXPECT_EQ(SheetPanel()->Field(0)->GetValue(), "8.50");
}

TEST_F(FrameSettingsTest, AFileThatCannotBeUsedChangesNothingAndSaysWhy)
{
    m_frame->m_objects.push_back(std::make_unique<CBarcode>(LabelPoint(1.0, 0.5), SYMBOLOGY_CODE128, "A"));
    m_frame->RecalcLayout();
    nTotalRecords = 7;
    const LayoutValues before = ReadLayoutSettings();
    const char* const contents[] = {"not a settings file", "<?xml version=\"1.0\"?><Other><nTotalRecords>3"
                                                           "</nTotalRecords></Other>"};
    m_prompts.fileAnswer = m_path;
    for (const char* content : contents) {
        wxFile file(m_path, wxFile::write);
        file.Write(content, strlen(content));
        file.Close();
        m_prompts.messages.clear();
        Click(m_frame->m_openButton);
        ASSERT_EQ(m_prompts.messages.size(), 1u) << content;
        EXPECT_EQ(m_prompts.messages[0].caption, "Error");
        EXPECT_FALSE(m_prompts.messages[0].message.empty());
        const LayoutValues after = ReadLayoutSettings();
        EXPECT_EQ(after.nTotalRecords, 7);
        EXPECT_EQ(after.dLabelWidth, before.dLabelWidth);
        EXPECT_EQ(after.bUseMetric, before.bUseMetric);
        EXPECT_EQ(static_cast<CBarcode*>(m_frame->m_objects[0].get())->m_origin.x, 1.0);
    }
    // Cancelling the chooser reads nothing.
    m_prompts.fileAnswer.clear();
    m_prompts.messages.clear();
    Click(m_frame->m_openButton);
    EXPECT_TRUE(m_prompts.messages.empty());
    EXPECT_EQ(nTotalRecords, 7);
}

// A settings file with a layout out of bounds is refused with a message naming the value; the layout
// before stays and still paints.
TEST_F(FrameSettingsTest, AFileWithALayoutOutOfBoundsIsRefusedAndTheSheetStillPaints)
{
    m_frame->RecalcLayout();
    const LayoutValues before = ReadLayoutSettings();
    m_prompts.fileAnswer = m_path;
    for (const HostileLayout& layout : HostileLayouts()) {
        SCOPED_TRACE(layout.what);
        const std::string content = SettingsFileOf(layout);
        wxFile file(m_path, wxFile::write);
        file.Write(content.data(), content.size());
        file.Close();
        m_prompts.messages.clear();
        Click(m_frame->m_openButton);
        ASSERT_EQ(m_prompts.messages.size(), 1u);
        EXPECT_TRUE(m_prompts.messages[0].message.Contains(layout.says)) << m_prompts.messages[0].message;
        const LayoutValues after = ReadLayoutSettings();
        EXPECT_EQ(after.dLabelWidth, before.dLabelWidth);
        EXPECT_EQ(after.dSheetWidth, before.dSheetWidth);
        EXPECT_EQ(after.nLayoutColumn, before.nLayoutColumn);
        EXPECT_EQ(after.nLayoutRow, before.nLayoutRow);

        const wxImage image = Paint();
        const int x = static_cast<int>(dCanvasOriginX + 0.5 * dScreenPixelsPerUnit);
        const int y = static_cast<int>(dCanvasOriginY + 0.5 * dScreenPixelsPerUnit);
        EXPECT_GT(image.GetRed(x, y), 240); // the white sheet, not the blue background
        EXPECT_GT(image.GetBlue(x, y), 240);
    }
}

// Values that reach the layout without a check (here written straight into the settings) are brought
// into bounds by the recalculation, and the canvas, rulers included, paints in both views.
TEST_F(FrameSettingsTest, ValuesOutOfBoundsStillRecalculateAndPaint)
{
    const std::function<void()> changes[] = {
        [] { dLabelWidth = dLabelHeight = dSheetWidth = dSheetHeight = 1e300; },
        [] { dSheetWidth = 1e10; },
        [] { nLayoutColumn = nLayoutRow = 20000, dLabelWidth = dLabelHeight = 0.0001; },
        [] { dSheetHeight = std::numeric_limits<double>::quiet_NaN(); },
        [] { bUseMetric = true, dLabelWidth = dSheetWidth = 1e300; },
    };
    for (const auto& change : changes) {
        for (bool labelView : {false, true}) {
            LayoutSettingsGuard::SetStartValues();
            change();
            LayOut(labelView);
            EXPECT_TRUE(LayoutBoundsProblem().empty()) << LayoutBoundsProblem();
            EXPECT_TRUE(Paint().IsOk());
        }
    }
    // The canvas paints what the settings hold at the scale of the last recalculation: the rulers stay
    // bounded over lengths the recalculation hasn't seen.
    LayoutSettingsGuard::SetStartValues();
    LayOut(false);
    dSheetWidth = dSheetHeight = 1e300;
    EXPECT_TRUE(Paint().IsOk());
}

} // namespace
