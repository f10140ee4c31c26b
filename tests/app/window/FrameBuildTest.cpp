#include <chrono>
#include <functional>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "app/AboutDialog.h"
#include "app/window/FrameFixture.h"
#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"

namespace
{

struct ButtonPlace {
    wxBitmapButton* wxCorvinaFrame::*member;
    int id;
    int x;
    int y;
};

// Toolbar slot k at x = 128 + 64 k, y 10; palette slot k at (21, 12 + 52 (k - 1)).
const ButtonPlace Buttons[] = {
    {&wxCorvinaFrame::m_newButton, ID_NEW, 128, 10},
    {&wxCorvinaFrame::m_openButton, ID_OPEN_SETTINGS, 192, 10},
    {&wxCorvinaFrame::m_saveButton, ID_SAVE_SETTINGS, 256, 10},
    {&wxCorvinaFrame::m_pdfButton, ID_EXPORT_PDF, 320, 10},
    {&wxCorvinaFrame::m_exportImageButton, ID_EXPORT_IMAGES, 384, 10},
    {&wxCorvinaFrame::m_printButton, ID_PRINT, 448, 10},
    {&wxCorvinaFrame::m_undoButton, ID_UNDO, 512, 10},
    {&wxCorvinaFrame::m_redoButton, ID_REDO, 576, 10},
    {&wxCorvinaFrame::m_deleteButton, ID_DELETE, 640, 10},
    {&wxCorvinaFrame::m_settingsButton, ID_SETTINGS, 704, 10},
    {&wxCorvinaFrame::m_helpButton, ID_HELP, 768, 10},
    {&wxCorvinaFrame::m_selectButton, ID_SELECT_TOOL, 21, 12},
    {&wxCorvinaFrame::m_sheetButton, ID_SHEET_VIEW, 21, 64},
    {&wxCorvinaFrame::m_labelButton, ID_LABEL_VIEW, 21, 116},
    {&wxCorvinaFrame::m_databaseButton, ID_DATABASE_TOOL, 21, 168},
    {&wxCorvinaFrame::m_imageButton, ID_IMAGE_TOOL, 21, 220},
    {&wxCorvinaFrame::m_textButton, ID_TEXT_TOOL, 21, 272},
    {&wxCorvinaFrame::m_barcodeButton, ID_BARCODE_TOOL, 21, 324},
    {&wxCorvinaFrame::m_tableButton, ID_TABLE_TOOL, 21, 376},
};

void Click(wxWindow* button)
{
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

std::unique_ptr<CBarcode> Barcode(const wxString& data)
{
    return std::make_unique<CBarcode>(LabelPoint(1.0, 1.0), SYMBOLOGY_CODE128, data);
}

} // namespace

TEST_F(FrameTest, BuildsEveryButtonCaptionAndMarkerWithoutAMessage)
{
    Build();
    EXPECT_TRUE(m_messages.Messages().empty());
    for (const ButtonPlace& place : Buttons) {
        wxBitmapButton* button = m_frame->*place.member;
        ASSERT_NE(button, nullptr) << place.id;
        EXPECT_EQ(button->GetId(), place.id);
        EXPECT_EQ(button->GetPosition(), wxPoint(place.x, place.y)) << place.id;
        // A 32 x 32 picture in a button as large as the toolkit needs to show it whole.
        EXPECT_EQ(button->GetBitmapLabel().GetSize(), wxSize(32, 32)) << place.id;
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << place.id;
        EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << place.id;
    }
    EXPECT_EQ(m_frame->m_tableCaption->GetId(), ID_TABLE_CAPTION);
    EXPECT_EQ(m_frame->m_tableCaption->GetLabel(), wxT("Table"));
    ASSERT_NE(m_frame->m_toolArrow, nullptr);
    ASSERT_NE(m_frame->m_toolSeparator, nullptr);
    EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), wxPoint(3, 20));
    EXPECT_EQ(m_frame->m_toolSeparator->GetPosition(), wxPoint(3, 52));
    EXPECT_EQ(m_frame->m_barcodeCaption->GetPosition(), wxPoint(74, 340));
    EXPECT_TRUE(m_frame->GetIcon().IsOk());
    EXPECT_NE(m_frame->m_table, nullptr);

    // Choosing the text tool moves the markers beside it.
    Click(m_frame->m_textButton);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_PLACE_TEXT);
    EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), wxPoint(3, 280));
    EXPECT_EQ(m_frame->m_toolSeparator->GetPosition(), wxPoint(3, 312));
}

TEST_F(FrameTest, AFolderWithoutPicturesStillGivesAWindowThatPaintsAndPages)
{
    const wxString empty = wxFileName::CreateTempFileName(wxT("noimages"));
    wxRemoveFile(empty);
    wxMkdir(empty);
    wxSetWorkingDirectory(empty);
    Build();
    // The icon, 19 buttons and 2 markers, each said once.
    ASSERT_EQ(m_messages.Messages().size(), 22u);
    EXPECT_TRUE(m_messages.Messages()[0].text.StartsWith(wxT("Icon file does not exist at path: ")));
    for (size_t k = 1; k < 22; ++k)
        EXPECT_TRUE(m_messages.Messages()[k].text.StartsWith(wxT("Image file does not exist at path: ")));
    EXPECT_EQ(m_frame->m_newButton, nullptr);
    EXPECT_EQ(m_frame->m_toolArrow, nullptr);
    m_frame->SelectTextTool(); // moves no missing marker
    nTotalRecords = 13;
    wxCommandEvent next(wxEVT_MENU, ID_NEXT_PAGE);
    m_frame->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(nCurrentPage, 1);
    LayOut(false);
    EXPECT_TRUE(Paint().IsOk());
    wxSetWorkingDirectory(RepositoryFolder());
    wxFileName::Rmdir(empty, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(FrameTest, DeleteAsksRemovesTheSelectedObjectAndUndoBringsItBack)
{
    Build();
    for (const wxChar* data : {wxT("one"), wxT("two"), wxT("three")})
        m_frame->m_objects.push_back(Barcode(data));
    wxCommandEvent press(wxEVT_BUTTON, ID_DELETE);

    m_frame->OnDeleteButton(press);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("No object selected or invalid selection!"));
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Deletion Error"));

    m_frame->m_selectedIndex = 1;
    m_messages.Answer(wxNO);
    m_frame->OnDeleteButton(press);
    EXPECT_EQ(m_frame->m_objects.size(), 3u);
    EXPECT_TRUE(m_frame->m_undoStack.empty());

    new wxButton(m_frame->m_propertyPanel, wxID_ANY, wxT("a panel")); // what the properties area shows
    m_messages.Answer(wxYES);
    m_frame->OnDeleteButton(press);
    EXPECT_EQ(m_messages.Messages().back().caption, wxT("Confirm Deletion"));
    ASSERT_EQ(m_frame->m_objects.size(), 2u);
    EXPECT_EQ(static_cast<CBarcode*>(m_frame->m_objects[1].get())->m_data, wxT("three"));
    EXPECT_EQ(m_frame->m_selectedIndex, -1);
    EXPECT_TRUE(m_frame->m_propertyPanel->GetChildren().empty());

    m_frame->m_selectedIndex = 0;
    new wxButton(m_frame->m_propertyPanel, wxID_ANY, wxT("a panel"));
    wxCommandEvent undo(wxEVT_BUTTON, ID_UNDO);
    m_frame->OnUndo(undo);
    EXPECT_EQ(m_frame->m_objects.size(), 3u);
    EXPECT_EQ(m_frame->m_selectedIndex, -1);
    EXPECT_TRUE(m_frame->m_propertyPanel->GetChildren().empty());
    m_frame->OnRedo(undo);
    EXPECT_EQ(m_frame->m_objects.size(), 2u);

    // New empties the design but keeps the history: Undo brings back the last snapshot.
    m_frame->OnNew(press);
    EXPECT_TRUE(m_frame->m_objects.empty());
    m_frame->OnUndo(undo);
    EXPECT_EQ(m_frame->m_objects.size(), 3u);
}

TEST_F(FrameTest, DatabaseFieldsPanelHasOneButtonPerChosenColumn)
{
    Build();
    for (int k = 0; k < 3; ++k) {
        m_frame->m_columnBindings.emplace_back(k, wxString::Format(wxT("Column%d"), k), 6);
        m_frame->m_columnBindings.back().bSelected = k != 1;
    }
    m_frame->SelectDatabaseTool(); // bindings present: no wizard
    const wxWindowList& children = m_frame->m_propertyPanel->GetChildren();
    ASSERT_EQ(children.size(), 3u);
    std::vector<wxString> labels;
    for (wxWindow* child : children) {
        labels.push_back(child->GetLabel());
        // The sizer gives it at least 150 x 32, and more when the toolkit needs it for the text.
        EXPECT_GE(child->GetMinSize().x, 150);
        EXPECT_GE(child->GetMinSize().y, 32);
    }
    EXPECT_EQ(labels, (std::vector<wxString>{wxT("Update DB Fields"), wxT("Column0"), wxT("Column2")}));
    Click(children[2]);
    EXPECT_EQ(m_frame->m_toolMode, TOOL_PLACE_FIELD);
    EXPECT_EQ(m_frame->m_pendingFieldIndex, 2);
}

TEST_F(FrameTest, AboutBoxShowsTheVersionAndAnOkButton)
{
    Build();
    AboutDialog about(m_frame);
    EXPECT_EQ(about.GetTitle(), wxT("About Quillon"));
    wxStaticText* text = nullptr;
    bool ok = false;
    for (wxWindow* child : about.GetChildren()) {
        if (auto found = dynamic_cast<wxStaticText*>(child))
            text = found;
        ok = ok || child->GetId() == wxID_OK;
    }
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetLabel().StartsWith(wxT("Quillon v1.5.1 is a powerful barcode label software")));
    EXPECT_NE(text->GetLabel().Find(wxString::FromUTF8("platforms \u2014 Windows")), wxNOT_FOUND);
    EXPECT_LE(text->GetSize().GetWidth(), 460);
    EXPECT_TRUE(ok);
}

// PageDown and PageUp typed on the shown window reach the frame through its accelerators, whose
// commands 5106 and 5107 are wxWidgets' stock ids wxID_FORWARD and wxID_BACKWARD.
TEST_F(FrameTest, PageKeysTurnTheSheetsThroughTheAccelerators)
{
    static_assert(int(ID_NEXT_PAGE) == int(wxID_FORWARD) && int(ID_PREVIOUS_PAGE) == int(wxID_BACKWARD),
                  "stock ids in wx 3.2");
    Build();
    nTotalRecords = 25; // three sheets of 12
    m_frame->SetSize(1200, 800);
    m_frame->Show();
    // Counts the page commands the keys send, whether they turn the page or not; the frame's own handlers
    // run after this one.
    int commands = 0;
    const auto count = [&commands](wxCommandEvent& event) {
        ++commands;
        event.Skip();
    };
    m_frame->Bind(wxEVT_MENU, count, ID_NEXT_PAGE);
    m_frame->Bind(wxEVT_MENU, count, ID_PREVIOUS_PAGE);
    // Handles events until `done` holds or a generous time has passed: a loaded machine may take seconds.
    const auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            wxYield();
            wxMilliSleep(10);
        }
        return done();
    };
    wxUIActionSimulator keys;
    // Other test programs may show windows on the same display and take the keyboard, and a key typed
    // then never reaches this frame: the key is typed again, but only once its command has failed to come
    // for the whole wait, so that a late one is never counted twice.
    auto press = [&](int key) {
        const int before = commands;
        for (int attempt = 0; attempt < 3 && commands == before; ++attempt) {
            m_frame->Raise();
            m_frame->m_canvas->SetFocus();
            waitFor([&] { return m_frame->IsActive(); });
            keys.Char(key);
            waitFor([&] { return commands != before; });
        }
        EXPECT_EQ(commands, before + 1) << "key " << key;
    };
    press(WXK_PAGEDOWN);
    EXPECT_EQ(nCurrentPage, 1);
    press(WXK_PAGEDOWN);
    EXPECT_EQ(nCurrentPage, 2);
    press(WXK_PAGEDOWN); // the last sheet stays
    EXPECT_EQ(nCurrentPage, 2);
    press(WXK_PAGEUP);
    EXPECT_EQ(nCurrentPage, 1);
}
