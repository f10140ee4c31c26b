#include <string>

#include <gtest/gtest.h>
#include <wx/file.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/utils.h>

#include "panels/logic/LabelStockCatalogue.h"
#include "panels/logic/LayoutFields.h"
#include "panels/logic/LayoutValues.h"
#include "panels/logic/SettingsCommands.h"
#include "panels/logic/SettingsFile.h"
#include "support/FakeLayoutHost.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PromptRecorder.h"
#include "support/SavedSettingsFile.h"

namespace
{

bool SameSettings(const LayoutValues& a, const LayoutValues& b)
{
    return a.bUseMetric == b.bUseMetric && a.nTotalRecords == b.nTotalRecords &&
           a.dLabelWidth == b.dLabelWidth && a.dLabelHeight == b.dLabelHeight &&
           a.dSheetWidth == b.dSheetWidth && a.dSheetHeight == b.dSheetHeight &&
           a.nLayoutColumn == b.nLayoutColumn && a.nLayoutRow == b.nLayoutRow &&
           a.dSheetLeftMargin == b.dSheetLeftMargin && a.dSheetRightMargin == b.dSheetRightMargin &&
           a.dSheetTopMargin == b.dSheetTopMargin && a.dSheetBottomMargin == b.dSheetBottomMargin &&
           a.dSheetHorizontalSpace == b.dSheetHorizontalSpace &&
           a.dSheetVerticalSpace == b.dSheetVerticalSpace;
}

class SettingsCommandsTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        LayoutSettingsGuard::SetStartValues();
        folder = wxFileName::CreateTempFileName(wxT("settingscmd"));
        wxRemoveFile(folder);
        wxMkdir(folder);
        file = folder + wxT("/quillonsettings.xml");
    }
    void TearDown() override { wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE); }

    void WriteFile(const wxString& path, const char* text)
    {
        wxFile out(path, wxFile::write);
        ASSERT_TRUE(out.IsOpened());
        out.Write(text, strlen(text));
    }

    // A layout unlike the start values in every member, lengths of two decimals so the file keeps them.
    void SetDistinctSettings()
    {
        nTotalRecords = 40;
        bUseMetric = true;
        ExportFolder = folder;
        dLabelWidth = 63.5;
        dLabelHeight = 38.1;
        dSheetWidth = 210;
        dSheetHeight = 297;
        nLayoutColumn = 3;
        nLayoutRow = 7;
        dSheetLeftMargin = 7.25;
        dSheetRightMargin = 7.25;
        dSheetTopMargin = 15.15;
        dSheetBottomMargin = 15.15;
        dSheetHorizontalSpace = 2.5;
        dSheetVerticalSpace = 0;
        FakeLayoutHost settle;
        settle.RecalcLayout(); // the layout as the main window would hold it
    }

    LayoutSettingsGuard guard;
    PromptRecorder prompts;
    FakeLayoutHost host;
    wxString folder, file;
};

TEST_F(SettingsCommandsTest, SaveThenOpenRestoresEverySetting)
{
    SetDistinctSettings();
    const LayoutValues saved = ReadLayoutSettings();
    const wxString savedFolder = ExportFolder;

    prompts.fileAnswer = file;
    SaveSettingsCommand(nullptr);
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].message, "Save Settings");
    EXPECT_EQ(prompts.fileRequests[0].defaultFile, "quillonsettings.xml");
    EXPECT_EQ(prompts.fileRequests[0].wildcard, "XML files (*.xml)|*.xml");
    EXPECT_EQ(prompts.fileRequests[0].style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Settings saved successfully!");
    EXPECT_EQ(prompts.messages[0].caption, "Information");

    LayoutSettingsGuard::SetStartValues();
    ASSERT_TRUE(OpenSettingsCommand(nullptr, host));
    EXPECT_TRUE(SameSettings(ReadLayoutSettings(), saved));
    EXPECT_EQ(ExportFolder, savedFolder);
    // The file's unit differs from the design's: the design follows, then the layout is checked.
    EXPECT_EQ(host.conversions, std::vector<bool>{false});
    EXPECT_EQ(host.recalcs, 1);
    EXPECT_EQ(host.repaints, 1);
    EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(SettingsCommandsTest, OpenAsksForTheFileStartingInTheWorkingDirectory)
{
    prompts.fileAnswer.clear(); // cancelled
    EXPECT_FALSE(OpenSettingsCommand(nullptr, host));
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_EQ(prompts.fileRequests[0].message, "Open Settings");
    EXPECT_EQ(prompts.fileRequests[0].defaultDir, wxGetCwd());
    EXPECT_EQ(prompts.fileRequests[0].defaultFile, "quillonsettings.xml");
    EXPECT_TRUE(prompts.fileRequests[0].style & wxFD_OPEN);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(host.recalcs, 0);
    EXPECT_TRUE(host.conversions.empty());
}

TEST_F(SettingsCommandsTest, ABadFileChangesNothingAndSaysWhy)
{
    SetDistinctSettings();
    const LayoutValues before = ReadLayoutSettings();
    const wxString folderBefore = ExportFolder;
    struct BadFile {
        const char* text;
        const char* reason; // part of the message
    } cases[] = {
        {"not xml at all", "isn't valid XML"},
        {"<?xml version=\"1.0\"?><Other><UseMetric>0</UseMetric></Other>", "doesn't hold Quillon settings"},
        {"<?xml version=\"1.0\"?><QuillonSettings><UseMetric>0</UseMetric></QuillonSettings>", "has no"},
    };
    for (const BadFile& bad : cases) {
        WriteFile(file, bad.text);
        prompts.messages.clear();
        prompts.fileAnswer = file;
        EXPECT_FALSE(OpenSettingsCommand(nullptr, host)) << bad.text;
        ASSERT_EQ(prompts.messages.size(), 1u) << bad.text;
        EXPECT_EQ(prompts.messages[0].caption, "Error");
        EXPECT_TRUE(prompts.messages[0].message.Contains(bad.reason)) << prompts.messages[0].message;
        EXPECT_TRUE(SameSettings(ReadLayoutSettings(), before)) << bad.text;
        EXPECT_EQ(ExportFolder, folderBefore);
    }
    // A file that has gone between the chooser and the reading.
    prompts.messages.clear();
    prompts.fileAnswer = folder + wxT("/gone.xml");
    EXPECT_FALSE(OpenSettingsCommand(nullptr, host));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_TRUE(prompts.messages[0].message.Contains("can't be opened"));
    EXPECT_EQ(host.recalcs, 0);
    EXPECT_TRUE(host.conversions.empty());
    EXPECT_TRUE(SameSettings(ReadLayoutSettings(), before));
}

TEST_F(SettingsCommandsTest, AnExportFolderThatDoesNotExistIsNotTaken)
{
    ExportFolder = folder;
    prompts.fileAnswer = file;
    SaveSettingsCommand(nullptr);

    // The same file with a folder that isn't there (or is a file): the rest is taken, the folder stays.
    for (const wxString& missing : {folder + wxT("/missing"), file}) {
        ExportFolder = missing;
        SaveSettingsCommand(nullptr);
        ExportFolder = folder;
        nTotalRecords = 99;
        prompts.messages.clear();
        ASSERT_TRUE(OpenSettingsCommand(nullptr, host));
        EXPECT_EQ(ExportFolder, folder);
        EXPECT_EQ(nTotalRecords, 12);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "Warning");
        EXPECT_TRUE(prompts.messages[0].message.Contains(missing)) << prompts.messages[0].message;
    }

    // An empty folder means the working directory and is taken as it is.
    ExportFolder.clear();
    SaveSettingsCommand(nullptr);
    ExportFolder = folder;
    prompts.messages.clear();
    ASSERT_TRUE(OpenSettingsCommand(nullptr, host));
    EXPECT_TRUE(ExportFolder.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(SettingsCommandsTest, OpenPutsTheLayoutThroughTheSharedRule)
{
    // Five 2-inch columns on 8.5 inches: the repair keeps four.
    WriteFile(file,
              "<?xml version=\"1.0\"?><QuillonSettings><UseMetric>0</UseMetric><ExportFolder/>"
              "<TotalRecords>12</TotalRecords><LabelWidth>2</LabelWidth><LabelHeight>2</LabelHeight>"
              "<SheetWidth>8.5</SheetWidth><SheetHeight>11</SheetHeight><LayoutColumns>5</LayoutColumns>"
              "<LayoutRows>4</LayoutRows><LeftMargin>1</LeftMargin><RightMargin>1</RightMargin>"
              "<TopMargin>1</TopMargin><BottomMargin>1</BottomMargin><HorizontalSpace>0</HorizontalSpace>"
              "<VerticalSpace>0</VerticalSpace></QuillonSettings>");
    prompts.fileAnswer = file;
    ASSERT_TRUE(OpenSettingsCommand(nullptr, host));
    EXPECT_EQ(nLayoutColumn, 4);
    EXPECT_EQ(CheckSheetLayout(), LayoutFits);
    EXPECT_TRUE(host.conversions.empty()); // inch before and after
}

// Every preset the sheet panel applies, in either unit and either view, saves to a file that opens again,
// and that file opened and saved again is written unchanged: no value moves by a hundredth on the way.
TEST_F(SettingsCommandsTest, EveryPresetSurvivesTheFileUnchanged)
{
    std::vector<const LabelSheetPreset*> presets;
    for (const LabelSheetPreset& preset : LabelPresets3M)
        presets.push_back(&preset);
    for (const LabelSheetPreset& preset : LabelPresetsHP)
        presets.push_back(&preset);
    for (const LabelSheetPreset& preset : LabelPresetsMicrosoft)
        presets.push_back(&preset);
    prompts.fileAnswer = file;
    for (const bool metric : {false, true})
        for (const bool labelView : {false, true})
            for (const LabelSheetPreset* preset : presets) {
                SCOPED_TRACE(wxString::Format("%s, %s, %s view", preset->name, metric ? "mm" : "inch",
                                              labelView ? "label" : "sheet"));
                LayoutSettingsGuard::SetStartValues();
                bUseMetric = metric;
                host.labelView = labelView;
                // "MS6" doesn't fit its sheet: the sheet panel keeps it in its fields, where Confirm refuses
                // it.
                if (!StoreIfLayoutFits(WithPreset(ReadLayoutSettings(), *preset)))
                    continue;
                host.RecalcLayout(); // as the sheet panel applies a preset
                const LayoutValues applied = ReadLayoutSettings();
                const std::string saved = SavedSettingsFile(file);
                EXPECT_EQ(saved.find("-0.00"), std::string::npos) << saved;

                prompts.messages.clear();
                ASSERT_TRUE(OpenSettingsCommand(nullptr, host)) << prompts.messages.at(0).message;
                EXPECT_EQ(SavedSettingsFile(file), saved);
                // The layout opened is the one applied, to the hundredths the file keeps: no labels centred
                // or columns dropped on the way.
                for (const LayoutField& field : LayoutFields)
                    EXPECT_NEAR(GetMember(ReadLayoutSettings(), field.member),
                                GetMember(applied, field.member), 0.03)
                        << wxString(field.name);
            }
}

// Labels that fill their sheet exactly keep every column and row through the file, though in inches their
// lengths have more decimals than the file keeps: 4 x 3 labels of 53 x 70 mm on a 212 x 210 mm sheet
// without margins, switched to inches (every length divided by 25.4), where the labels written to the
// nearest hundredth would no longer fit.
TEST_F(SettingsCommandsTest, LabelsThatFillTheSheetKeepTheirColumnsAndRowsThroughTheFile)
{
    bUseMetric = false;
    dSheetWidth = 212 / 25.4;
    dSheetHeight = 210 / 25.4;
    dLabelWidth = 53 / 25.4;
    dLabelHeight = 70 / 25.4;
    nLayoutColumn = 4;
    nLayoutRow = 3;
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 0.0;
    dSheetHorizontalSpace = dSheetVerticalSpace = 0.0;
    host.RecalcLayout();
    ASSERT_EQ(nLayoutColumn, 4);
    ASSERT_EQ(nLayoutRow, 3);
    const LayoutValues applied = ReadLayoutSettings();
    prompts.fileAnswer = file;
    const std::string saved = SavedSettingsFile(file);
    ASSERT_TRUE(OpenSettingsCommand(nullptr, host)) << prompts.messages.at(0).message;
    EXPECT_EQ(nLayoutColumn, 4) << saved;
    EXPECT_EQ(nLayoutRow, 3) << saved;
    for (const LayoutField& field : LayoutFields)
        EXPECT_NEAR(GetMember(ReadLayoutSettings(), field.member), GetMember(applied, field.member), 0.03)
            << wxString(field.name);
    EXPECT_EQ(SavedSettingsFile(file), saved);
}

TEST_F(SettingsCommandsTest, ASaveThatFailsSaysWhy)
{
    prompts.fileAnswer = folder + wxT("/no/such/folder/settings.xml");
    SaveSettingsCommand(nullptr);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_TRUE(prompts.messages[0].message.Contains("couldn't be written"));

    prompts.messages.clear();
    prompts.fileAnswer.clear();
    SaveSettingsCommand(nullptr);
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
