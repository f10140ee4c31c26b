// The main window as GTK draws it, in a 1024 x 768 window: every toolbar and palette button shows its
// whole picture, every tool can be reached, and every control of every panel (each object kind, every
// symbology, the sheet, export, table and database panels, the settings dialog) has at least its best
// size inside the part of the window that shows it. A picture of each goes to build/screenshots.

#include <functional>
#include <gtk/gtk.h>
#include <utility>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "PanelTestHost.h"
#include "app/window/FrameFixture.h"
#include "data/DataTestSupport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "objects/SharedConstants.h"
#include "panels/LabelSheetPanel.h"
#include "panels/SettingsDialog.h"
#include "support/WindowPicture.h"

namespace
{

wxBitmapButton* wxCorvinaFrame::*const ImageButtons[] = {
    &wxCorvinaFrame::m_newButton,         &wxCorvinaFrame::m_openButton,
    &wxCorvinaFrame::m_saveButton,        &wxCorvinaFrame::m_pdfButton,
    &wxCorvinaFrame::m_exportImageButton, &wxCorvinaFrame::m_printButton,
    &wxCorvinaFrame::m_undoButton,        &wxCorvinaFrame::m_redoButton,
    &wxCorvinaFrame::m_deleteButton,      &wxCorvinaFrame::m_settingsButton,
    &wxCorvinaFrame::m_helpButton,        &wxCorvinaFrame::m_selectButton,
    &wxCorvinaFrame::m_sheetButton,       &wxCorvinaFrame::m_labelButton,
    &wxCorvinaFrame::m_databaseButton,    &wxCorvinaFrame::m_imageButton,
    &wxCorvinaFrame::m_textButton,        &wxCorvinaFrame::m_barcodeButton,
    &wxCorvinaFrame::m_tableButton,
};

const Symbology Symbologies[] = {
    SYMBOLOGY_CODE39,        SYMBOLOGY_CODE39_FULL_ASCII,
    SYMBOLOGY_CODE93,        SYMBOLOGY_UPCA,
    SYMBOLOGY_UPCE,          SYMBOLOGY_EAN13,
    SYMBOLOGY_EAN8,          SYMBOLOGY_BOOKLAND,
    SYMBOLOGY_CODE128,       SYMBOLOGY_GS1_128,
    SYMBOLOGY_CODABAR,       SYMBOLOGY_INTERLEAVED_2OF5,
    SYMBOLOGY_STANDARD_2OF5, SYMBOLOGY_CODE11,
    SYMBOLOGY_MSI_PLESSEY,   SYMBOLOGY_DATA_MATRIX,
    SYMBOLOGY_PDF417,        SYMBOLOGY_QR_CODE,
    SYMBOLOGY_AZTEC,
};

wxString Describe(wxWindow* control)
{
    return wxString::Format(wxT("%s \"%s\""), control->GetClassInfo()->GetClassName(), control->GetLabel());
}

// Every shown control below `root`, dialogs and other top-level windows left out.
void ShownControls(wxWindow* root, std::vector<wxWindow*>& found)
{
    for (wxWindow* child : root->GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        found.push_back(child);
        ShownControls(child, found);
    }
}

// The size a control needs to show its whole content: its best size; for a one-line text box, whose
// best size wxGTK estimates above what GTK draws it in once it is shown, its text with GTK's padding. A
// read-only box shows a path or a face name that may be longer than any width: it scrolls its text, and
// needs only room for a few letters of it.
wxSize NeededSize(wxWindow* control)
{
    // A read-only chooser shows one item at a time: the one chosen.
    if (auto* chooser = dynamic_cast<wxComboBox*>(control); chooser && chooser->HasFlag(wxCB_READONLY))
        return wxSize(chooser->GetSizeFromTextSize(chooser->GetTextExtent(chooser->GetValue()).x).x,
                      control->GetBestSize().y);
    auto* box = dynamic_cast<wxTextCtrl*>(control);
    if (!box || box->IsMultiLine())
        return control->GetBestSize();
    const wxString shown = box->IsEditable() ? box->GetValue() : box->GetValue().Left(8);
    const wxSize text = box->GetTextExtent(shown.empty() ? wxString(wxT("0")) : shown);
    return wxSize(text.x + 2 * 8, text.y + 2 * 4);
}

// Where GTK draws the control, in screen coordinates. (wxGTK reports a group box as if it began below
// its caption, where its controls begin.)
wxRect DrawnRect(wxWindow* control)
{
    wxWindow* top = wxGetTopLevelParent(control);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(control->GetHandle(), top->GetHandle(), 0, 0, &x, &y);
    return wxRect(top->GetScreenPosition() + wxPoint(x, y),
                  wxSize(gtk_widget_get_allocated_width(control->GetHandle()),
                         gtk_widget_get_allocated_height(control->GetHandle())));
}

// What keeps a person from reading the controls below `root`: a control smaller than its best size, or
// one that GTK does not draw wholly inside `visible` (screen coordinates; for a scrolled window the part
// that scrolling brings into view).
std::vector<wxString> Faults(wxWindow* root, const wxRect& visible)
{
    std::vector<wxString> faults;
    std::vector<wxWindow*> controls;
    ShownControls(root, controls);
    for (wxWindow* control : controls) {
        const wxSize size = control->GetSize();
        const wxSize best = NeededSize(control);
        if (size.x < best.x || size.y < best.y)
            faults.push_back(wxString::Format(
                wxT("%s is %dx%d, needs %dx%d, least %dx%d"), Describe(control), size.x, size.y, best.x,
                best.y, control->GetEffectiveMinSize().x, control->GetEffectiveMinSize().y));
        const wxRect rect = DrawnRect(control);
        if (!visible.Contains(rect))
            faults.push_back(wxString::Format(wxT("%s at (%d, %d) %dx%d is outside (%d, %d) %dx%d"),
                                              Describe(control), rect.x, rect.y, rect.width, rect.height,
                                              visible.x, visible.y, visible.width, visible.height));
    }
    return faults;
}

// The screen area a scrolled window shows its content in, stretched down (or right) over what scrolling
// brings into view.
wxRect ReachableArea(wxScrolledWindow* window)
{
    const wxPoint origin = window->ClientToScreen(window->CalcScrolledPosition(wxPoint(0, 0)));
    const wxSize client = window->GetClientSize();
    const wxSize content = window->GetVirtualSize();
    return wxRect(origin, wxSize(client.x, std::max(client.y, content.y)));
}

void Pump(int rounds = 20)
{
    for (int k = 0; k < rounds; ++k) {
        PumpEvents();
        wxTheApp->ProcessIdle();
        wxMilliSleep(5);
    }
}

// Saves the window as it shows now into build/screenshots/<name>.png.
void SavePictureOf(wxWindow* window, const wxString& name)
{
    window->Refresh();
    window->Update();
    Pump(30);
    EXPECT_TRUE(SaveScreenshot(window, name)) << name;
}

class WindowSizingTest : public FrameTest
{
  protected:
    WindowSizingTest()
    {
        Build();
        m_frame->SetSize(0, 0, 1024, 768);
        m_frame->Show();
        Pump();
        m_frame->SendSizeEvent();
        Pump();
    }

    // The panel that `build` makes in the properties area, checked and saved as <name>.png.
    void CheckPanel(const wxString& name, const std::function<void()>& build)
    {
        build();
        Pump();
        wxScrolledWindow* area = m_frame->m_propertyScroller;
        EXPECT_FALSE(m_frame->m_propertyPanel->GetChildren().empty()) << name;
        // The area itself lies inside the frame, and its panel inside it.
        const wxRect frameArea(m_frame->GetClientAreaOrigin() + m_frame->GetScreenPosition(),
                               m_frame->GetClientSize());
        EXPECT_TRUE(frameArea.Contains(area->GetScreenRect())) << name;
        for (const wxString& fault : Faults(area, ReachableArea(area)))
            ADD_FAILURE() << name << ": " << fault;
        SavePictureOf(m_frame, wxT("window_") + name);
    }

    // Columns Name and City, both chosen.
    void AddColumns()
    {
        int index = 0;
        for (const wchar_t* name : {L"Name", L"City"}) {
            m_frame->m_columnBindings.emplace_back(index++, name, COLUMN_TEXT);
            m_frame->m_columnBindings.back().bSelected = true;
            m_frame->m_columnBindings.back().pPool = MakeTextStore({wxT("Ada"), wxT("Bob")});
        }
    }
    DataBoundStores Stores() const
    {
        DataBoundStores stores;
        for (const ColumnBinding& binding : m_frame->m_columnBindings)
            stores.push_back(std::make_unique<CStringMemoryPool>(*binding.pPool));
        return stores;
    }
};

} // namespace

// Each toolbar and palette button is at least as large as GTK needs to draw its whole 32 x 32 picture
// with the theme's padding, and every one of them can be brought into view.
TEST_F(WindowSizingTest, EveryButtonShowsItsWholePictureAndEveryToolCanBeReached)
{
    for (auto member : ImageButtons) {
        wxBitmapButton* button = m_frame->*member;
        ASSERT_NE(button, nullptr);
        const wxSize picture = button->GetBitmapLabel().GetSize();
        EXPECT_EQ(picture, wxSize(32, 32)) << button->GetId();
        const wxSize best = button->GetBestSize();
        EXPECT_GT(best.x, picture.x) << button->GetId(); // the picture and the padding around it
        EXPECT_GT(best.y, picture.y) << button->GetId();
        EXPECT_GE(button->GetSize().x, best.x) << button->GetId();
        EXPECT_GE(button->GetSize().y, best.y) << button->GetId();
        EXPECT_GE(button->GetClientSize().x, picture.x) << button->GetId();
        EXPECT_GE(button->GetClientSize().y, picture.y) << button->GetId();
    }
    const wxRect toolbar = m_frame->m_toolbarPanel->GetScreenRect();
    for (wxWindow* control : m_frame->m_toolbarPanel->GetChildren())
        EXPECT_TRUE(toolbar.Contains(control->GetScreenRect())) << Describe(control);
    for (const wxString& fault : Faults(m_frame->m_palettePanel, ReachableArea(m_frame->m_palettePanel)))
        ADD_FAILURE() << "palette: " << fault;
    SavePictureOf(m_frame, wxT("window_1024x768"));

    // At the program's starting size, 1000 x 618, every tool shows without scrolling.
    m_frame->SetSize(0, 0, 1000, 618);
    Pump();
    wxScrolledWindow* palette = m_frame->m_palettePanel;
    const wxRect whole(palette->GetScreenPosition(), palette->GetClientSize());
    for (wxWindow* control : m_frame->m_palettePanel->GetChildren())
        EXPECT_TRUE(whole.Contains(DrawnRect(control))) << Describe(control);
    SavePictureOf(m_frame, wxT("window_1000x618"));

    // In a lower window the palette shows a scroll bar, which brings the last tool into view.
    m_frame->SetSize(0, 0, 1000, 450);
    Pump();
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(palette->GetHandle()));
    EXPECT_FALSE(gtk_scrolled_window_get_overlay_scrolling(GTK_SCROLLED_WINDOW(palette->GetHandle())));
    EXPECT_TRUE(gtk_widget_get_mapped(bar));
    EXPECT_GT(gtk_widget_get_allocated_width(bar), 1);
    palette->Scroll(0, palette->GetVirtualSize().y);
    Pump();
    const wxRect shown(palette->GetScreenPosition(), palette->GetClientSize());
    EXPECT_TRUE(shown.Contains(m_frame->m_tableButton->GetScreenRect()));
    EXPECT_TRUE(shown.Contains(m_frame->m_tableCaption->GetScreenRect()));
    SavePictureOf(m_frame, wxT("window_1000x450_palette_scrolled"));
    // A tool chosen while the palette is scrolled puts its markers beside it.
    m_frame->SelectTextTool();
    EXPECT_EQ(m_frame->m_toolArrow->GetPosition().y - m_frame->m_textButton->GetPosition().y, 8);
    palette->Scroll(0, 0);
    Pump();
    EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), wxPoint(3, 280));
}

// A palette scrolled down in a low window, then a window that grows: every tool is reachable again (the
// select tool at the top of the palette) and the marker stands beside its tool.
TEST_F(WindowSizingTest, ThePaletteScrollStaysValidWhenTheWindowGrows)
{
    wxScrolledWindow* palette = m_frame->m_palettePanel;
    for (const wxSize grown : {wxSize(1400, 900), wxSize(1000, 700)}) {
        SCOPED_TRACE(wxString::Format(wxT("%dx%d"), grown.x, grown.y));
        m_frame->SetSize(0, 0, 1000, 450);
        Pump();
        m_frame->SelectTextTool();
        palette->Scroll(0, palette->GetVirtualSize().y);
        Pump();
        m_frame->SetSize(0, 0, grown.x, grown.y);
        Pump();
        // The palette shows its content from where its scrolling says it stands; one with room for all
        // its tools shows them all.
        const wxPoint origin = palette->CalcScrolledPosition(wxPoint(0, 0));
        if (palette->GetClientSize().y >= palette->GetVirtualSize().y) {
            EXPECT_EQ(origin, wxPoint(0, 0));
            EXPECT_TRUE(wxRect(palette->GetScreenPosition(), palette->GetClientSize())
                            .Contains(m_frame->m_selectButton->GetScreenRect()));
        }
        EXPECT_EQ(m_frame->m_selectButton->GetPosition(), origin + wxPoint(21, 12));
        EXPECT_EQ(m_frame->m_toolArrow->GetPosition().y - m_frame->m_textButton->GetPosition().y, 8);
        palette->Scroll(0, 0);
        Pump();
        const wxRect shown(palette->GetScreenPosition(), palette->GetClientSize());
        EXPECT_TRUE(shown.Contains(m_frame->m_selectButton->GetScreenRect()));
        EXPECT_EQ(m_frame->m_toolArrow->GetPosition(), wxPoint(3, 280));
        SavePictureOf(m_frame,
                      wxString::Format(wxT("window_palette_after_growing_to_%dx%d"), grown.x, grown.y));
    }
}

// The status strip's two boxes lie inside the window at 1000 pixels wide and wider, at their designed
// 500 and 700 pixels where the window has room for them.
TEST_F(WindowSizingTest, TheStatusBoxesFitTheWindow)
{
    for (const int width : {1000, 1024, 1400}) {
        SCOPED_TRACE(width);
        m_frame->SetSize(0, 0, width, 768);
        Pump();
        const wxRect strip = m_frame->m_statusPanel->GetScreenRect();
        EXPECT_LE(strip.GetRight(), m_frame->GetScreenRect().GetRight());
        for (wxTextCtrl* box : {m_frame->m_positionText, m_frame->m_infoText})
            EXPECT_TRUE(strip.Contains(DrawnRect(box))) << box->GetScreenRect().GetRight();
        SavePictureOf(m_frame, wxString::Format(wxT("window_status_%d"), width));
    }
    m_frame->SetSize(0, 0, 1400, 768);
    Pump();
    EXPECT_EQ(m_frame->m_positionText->GetSize().x, 500);
    EXPECT_EQ(m_frame->m_infoText->GetSize().x, 700);
}

// GTK tells a static text of the pointer's motion but not of its coming and going: the palette follows
// the pointer to give the caption under it the hover colour, and takes it back when it leaves.
TEST_F(WindowSizingTest, PaletteCaptionsTakeTheHoverColourUnderThePointer)
{
    auto move = [](wxWindow* window) {
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetEventObject(window);
        window->HandleWindowEvent(motion);
    };
    move(m_frame->m_textCaption);
    EXPECT_EQ(m_frame->m_textCaption->GetForegroundColour(), ColourLightGold);
    move(m_frame->m_barcodeCaption);
    EXPECT_EQ(m_frame->m_textCaption->GetForegroundColour(), ColourCharcoal);
    EXPECT_EQ(m_frame->m_barcodeCaption->GetForegroundColour(), ColourLightGold);
    move(m_frame->m_palettePanel);
    EXPECT_EQ(m_frame->m_barcodeCaption->GetForegroundColour(), ColourCharcoal);
    move(m_frame->m_sheetCaption);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(m_frame->m_palettePanel);
    m_frame->m_palettePanel->HandleWindowEvent(leave);
    EXPECT_EQ(m_frame->m_sheetCaption->GetForegroundColour(), ColourCharcoal);
}

TEST_F(WindowSizingTest, EveryObjectPanelShowsEveryControlWhole)
{
    CheckPanel(wxT("picture"),
               [this] { SelectOnly(std::make_unique<CPicture>(LabelPoint(0.5, 0.5), 1.0, 0.5)); });
    CheckPanel(wxT("text"), [this] {
        SelectOnly(
            std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.3), wxT("DejaVu Sans"), 12, wxT("plain")));
    });
    AddColumns();
    CheckPanel(wxT("bound_text"), [this] {
        auto text = MakeTTFWithDatasource(LabelPoint(0.4, 0.6), Stores());
        text->m_formula = wxT("[Name]-[City]");
        SelectOnly(std::move(text));
    });
    CheckPanel(wxT("bound_barcode"), [this] {
        auto barcode = MakeBarcodeWithDataSource(LabelPoint(0.2, 0.2), Stores());
        barcode->m_formula = wxT("[Name]");
        SelectOnly(std::move(barcode));
    });
    for (Symbology symbology : Symbologies)
        CheckPanel(wxString::Format(wxT("barcode_%d"), static_cast<int>(symbology)), [this, symbology] {
            SelectOnly(std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), symbology, wxT("12345670")));
        });
}

TEST_F(WindowSizingTest, SheetExportTableAndDatabasePanelsShowEveryControlWhole)
{
    CheckPanel(wxT("sheet"), [this] { m_frame->BuildSheetPanel(); });
    CheckPanel(wxT("export"), [this] { m_frame->BuildExportPanel(); });
    CheckPanel(wxT("table"), [this] { m_frame->ShowTableProperties(); });
    AddColumns();
    CheckPanel(wxT("database_fields"), [this] { m_frame->ShowDbFieldsPanel(); });
}

// Whatever the properties area shows (each kind of object, several symbologies, the sheet, export,
// table and field panels, nothing), in the sheet view and in the label view, the canvas keeps its place
// and size, and the sheet or the label its place and scale on it: what was just clicked stays under the
// pointer.
TEST_F(WindowSizingTest, TheCanvasKeepsItsPlaceAndScaleWhateverTheAreaShows)
{
    AddColumns();
    auto barcode = [this](Symbology symbology) {
        return [this, symbology] {
            SelectOnly(std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), symbology, wxT("12345670")));
        };
    };
    wxCommandEvent click(wxEVT_BUTTON);
    const std::pair<const char*, std::function<void()>> panels[] = {
        {"picture", [this] { SelectOnly(std::make_unique<CPicture>(LabelPoint(0.5, 0.5), 1.0, 0.5)); }},
        {"text",
         [this] {
             SelectOnly(
                 std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.3), wxT("DejaVu Sans"), 12, wxT("a")));
         }},
        {"bound text", [this] { SelectOnly(MakeTTFWithDatasource(LabelPoint(0.4, 0.6), Stores())); }},
        {"bound barcode",
         [this] {
             auto bound = MakeBarcodeWithDataSource(LabelPoint(0.2, 0.2), Stores());
             bound->m_formula = wxT("[Name]");
             SelectOnly(std::move(bound));
         }},
        {"Code 39", barcode(SYMBOLOGY_CODE39)},
        {"Code 128", barcode(SYMBOLOGY_CODE128)},
        {"GS1-128", barcode(SYMBOLOGY_GS1_128)},
        {"EAN-13", barcode(SYMBOLOGY_EAN13)},
        {"QR Code", barcode(SYMBOLOGY_QR_CODE)},
        {"Data Matrix", barcode(SYMBOLOGY_DATA_MATRIX)},
        {"PDF417", barcode(SYMBOLOGY_PDF417)},
        {"Aztec", barcode(SYMBOLOGY_AZTEC)},
        {"sheet", [this] { m_frame->BuildSheetPanel(); }},
        {"export", [this] { m_frame->BuildExportPanel(); }},
        {"table tool", [this] { m_frame->SelectTableTool(); }},
        {"fields", [this] { m_frame->ShowDbFieldsPanel(); }},
        {"text tool", [this] { m_frame->SelectTextTool(); }},
        {"barcode tool", [this] { m_frame->SelectBarcodeTool(); }},
        {"select tool", [this, &click] { m_frame->OnSelectTool(click); }},
    };
    for (bool labelView : {false, true}) {
        if (labelView)
            m_frame->OnLabelView(click);
        else
            m_frame->OnSheetView(click);
        Pump();
        const wxRect canvas = m_frame->m_canvas->GetScreenRect();
        const double scale = dScreenPixelsPerUnit;
        const wxPoint origin(static_cast<int>(dCanvasOriginX), static_cast<int>(dCanvasOriginY));
        const int areaWidth = m_frame->m_propertyScroller->GetSize().x;
        for (const auto& [name, show] : panels) {
            show();
            Pump();
            const wxString view = labelView ? wxT("label view, ") : wxT("sheet view, ");
            EXPECT_EQ(m_frame->m_canvas->GetScreenRect(), canvas) << view << name;
            EXPECT_EQ(dScreenPixelsPerUnit, scale) << view << name;
            EXPECT_EQ(wxPoint(static_cast<int>(dCanvasOriginX), static_cast<int>(dCanvasOriginY)), origin)
                << view << name;
            EXPECT_EQ(m_frame->m_propertyScroller->GetSize().x, areaWidth) << view << name;
        }
    }
}

// A panel newly shown starts at its top, however far the area was scrolled: the sheet panel after a
// barcode panel scrolled to its end shows its first rows. The panel of the same object built again (a
// press on it) keeps the place the user scrolled to.
TEST_F(WindowSizingTest, ANewlyShownPanelStartsAtItsTop)
{
    wxScrolledWindow* area = m_frame->m_propertyScroller;
    auto scrolled = [area] {
        int y = 0;
        area->GetViewStart(nullptr, &y);
        return y;
    };
    SelectOnly(std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("12345670")));
    Pump();
    area->Scroll(0, area->GetVirtualSize().y);
    Pump();
    const int end = scrolled();
    ASSERT_GT(end, 0);
    m_frame->ShowObjectPanel(m_frame->m_objects[0].get());
    Pump();
    EXPECT_EQ(scrolled(), end);

    wxCommandEvent click(wxEVT_BUTTON);
    m_frame->OnSheetView(click);
    Pump();
    EXPECT_EQ(scrolled(), 0);
    area->Scroll(0, area->GetVirtualSize().y);
    Pump();
    ASSERT_GT(scrolled(), 0);
    m_frame->SelectTableTool();
    Pump();
    EXPECT_EQ(scrolled(), 0);
    SavePictureOf(m_frame, wxT("window_table_after_scrolled_sheet"));
}

// The sheet panel with the sheet size rows shown ("Custom" paper) and a preset of a long name chosen:
// every control lies inside its group box, clear of its frame line, and inside the area, at its best
// size; the chosen preset's whole name shows on the line below the chooser.
TEST_F(WindowSizingTest, EveryControlOfTheSheetPanelLiesInsideItsGroup)
{
    m_frame->BuildSheetPanel();
    Pump();
    LabelSheetPanel* panel = nullptr;
    for (wxWindow* child : m_frame->m_propertyPanel->GetChildren())
        if (auto* sheet = dynamic_cast<LabelSheetPanel*>(child))
            panel = sheet;
    ASSERT_NE(panel, nullptr);

    wxChoice* paper = panel->PaperSizeChoice();
    paper->SetSelection(paper->GetCount() - 1);
    wxCommandEvent custom(wxEVT_CHOICE, paper->GetId());
    custom.SetEventObject(paper);
    custom.SetInt(paper->GetSelection());
    paper->HandleWindowEvent(custom);
    wxComboBox* presets = panel->PresetList();
    const int longName = presets->FindString(wxT("   2100-I Post-it\u00AE File Folder 15/16\" x 3 7/16\""));
    ASSERT_GT(longName, 0);
    presets->SetSelection(longName);
    wxCommandEvent chosen(wxEVT_COMBOBOX, presets->GetId());
    chosen.SetEventObject(presets);
    chosen.SetInt(longName);
    presets->HandleWindowEvent(chosen);
    Pump();
    ASSERT_TRUE(panel->SheetSizePart()->IsShown());

    wxStaticText* name = panel->PresetName();
    ASSERT_TRUE(name->IsShown());
    wxString shownName = name->GetLabel();
    shownName.Replace(wxT("\n"), wxT(" "));
    EXPECT_EQ(shownName, wxT("2100-I Post-it\u00AE File Folder 15/16\" x 3 7/16\""));

    // The chooser itself shows the start of the name: the line below it shows the rest.
    wxScrolledWindow* area = m_frame->m_propertyScroller;
    for (const wxString& fault : Faults(area, ReachableArea(area)))
        if (!fault.StartsWith(Describe(presets) + wxT(" is ")))
            ADD_FAILURE() << fault;
    // Where GTK draws each group box and its controls, in the frame: wxGTK reports the controls of a
    // group box as if they started at the box's top, above its caption.
    auto drawn = [this](GtkWidget* widget) {
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, m_frame->GetHandle(), 0, 0, &x, &y);
        return wxRect(x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    };
    std::vector<wxWindow*> controls;
    ShownControls(panel, controls);
    int groups = 0;
    for (wxWindow* control : controls) {
        auto* group = dynamic_cast<wxStaticBox*>(control);
        if (!group)
            continue;
        ++groups;
        // Clear of the frame line, a pixel wide, on each side, and below the caption.
        const wxRect box = drawn(group->GetHandle());
        int top = box.y + 2;
        if (GtkWidget* caption = gtk_frame_get_label_widget(GTK_FRAME(group->GetHandle())))
            top = std::max(top, drawn(caption).GetBottom() + 1);
        const wxRect inside(box.x + 2, top, box.width - 4, box.GetBottom() - 1 - top);
        for (wxWindow* member : group->GetChildren()) {
            if (!member->IsShown())
                continue;
            const wxRect rect = drawn(member->GetHandle());
            EXPECT_TRUE(inside.Contains(rect))
                << Describe(member) << " in \"" << group->GetLabel() << "\" at (" << rect.x << ", " << rect.y
                << ") " << rect.width << "x" << rect.height << ", inside is (" << inside.x << ", " << inside.y
                << ") " << inside.width << "x" << inside.height;
        }
    }
    EXPECT_EQ(groups, 2 + SheetRowCount + 1); // the preset, the paper, the rows, Confirm
    SavePictureOf(m_frame, wxT("window_sheet_custom_preset"));
}

TEST_F(WindowSizingTest, SettingsDialogShowsEveryControlWhole)
{
    SettingsDialog dialog(m_frame, *m_frame);
    dialog.Show();
    Pump();
    const wxRect client(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
    for (const wxString& fault : Faults(&dialog, client))
        ADD_FAILURE() << "settings: " << fault;
    SavePictureOf(&dialog, wxT("window_settings_dialog"));
    dialog.Hide();
}
