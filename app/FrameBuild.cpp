// Construction and destruction of the main window and the page keys. The buttons' pictures, their hover
// looks and the clearing of the design belong to the toolbar and palette (FrameTools.cpp).
#include <algorithm>
#include <gtk/gtk.h>
#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Frame.h"
#include "app/PropertyArea.h"
#include "layout/SheetLayout.h"
#include "objects/InterfaceImages.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

namespace
{

struct ImageButtonSpec {
    wxBitmapButton* wxCorvinaFrame::*member;
    int id;
};

// The status strip's designed widths: the position box, the room after it and the message box.
constexpr int StatusPositionWidth = 500;
constexpr int StatusGap = 128;
constexpr int StatusInfoWidth = 700;

// Toolbar buttons, left to right.
const ImageButtonSpec ToolbarButtons[] = {
    {&wxCorvinaFrame::m_newButton, ID_NEW},
    {&wxCorvinaFrame::m_openButton, ID_OPEN_SETTINGS},
    {&wxCorvinaFrame::m_saveButton, ID_SAVE_SETTINGS},
    {&wxCorvinaFrame::m_pdfButton, ID_EXPORT_PDF},
    {&wxCorvinaFrame::m_exportImageButton, ID_EXPORT_IMAGES},
    {&wxCorvinaFrame::m_printButton, ID_PRINT},
    {&wxCorvinaFrame::m_undoButton, ID_UNDO},
    {&wxCorvinaFrame::m_redoButton, ID_REDO},
    {&wxCorvinaFrame::m_deleteButton, ID_DELETE},
    {&wxCorvinaFrame::m_settingsButton, ID_SETTINGS},
    {&wxCorvinaFrame::m_helpButton, ID_HELP},
};

struct PaletteSpec {
    int slot;
    wxBitmapButton* wxCorvinaFrame::*button;
    int id;
    wxStaticText* wxCorvinaFrame::*caption;
    const wxChar* captionText;
    int captionId;
};

// Palette buttons with their captions, top to bottom.
const PaletteSpec PaletteTools[] = {
    {1, &wxCorvinaFrame::m_selectButton, ID_SELECT_TOOL, &wxCorvinaFrame::m_selectCaption, wxT("Select"),
     ID_SELECT_CAPTION},
    {2, &wxCorvinaFrame::m_sheetButton, ID_SHEET_VIEW, &wxCorvinaFrame::m_sheetCaption, wxT("Sheet"),
     ID_SHEET_CAPTION},
    {3, &wxCorvinaFrame::m_labelButton, ID_LABEL_VIEW, &wxCorvinaFrame::m_labelCaption, wxT("Label"),
     ID_LABEL_CAPTION},
    {4, &wxCorvinaFrame::m_databaseButton, ID_DATABASE_TOOL, &wxCorvinaFrame::m_databaseCaption, wxT("Data"),
     ID_DATABASE_CAPTION},
    {5, &wxCorvinaFrame::m_imageButton, ID_IMAGE_TOOL, &wxCorvinaFrame::m_imageCaption, wxT("Image"),
     ID_IMAGE_CAPTION},
    {6, &wxCorvinaFrame::m_textButton, ID_TEXT_TOOL, &wxCorvinaFrame::m_textCaption, wxT("Text"),
     ID_TEXT_CAPTION},
    {7, &wxCorvinaFrame::m_barcodeButton, ID_BARCODE_TOOL, &wxCorvinaFrame::m_barcodeCaption, wxT("Barcode"),
     ID_BARCODE_CAPTION},
    {8, &wxCorvinaFrame::m_tableButton, ID_TABLE_TOOL, &wxCorvinaFrame::m_tableCaption, wxT("Table"),
     ID_TABLE_CAPTION},
};

wxPanel* MakePanel(wxWindow* parent, const wxColour& colour)
{
    auto panel =
        new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    panel->SetBackgroundColour(colour);
    return panel;
}

// A panel that scrolls down, and sideways too when `sideways`.
wxScrolledWindow* MakeScrolledPanel(wxWindow* parent, const wxColour& colour, bool sideways = false)
{
    auto panel = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxNO_BORDER | wxVSCROLL | (sideways ? wxHSCROLL : 0));
    panel->SetBackgroundColour(colour);
    panel->SetScrollRate(sideways ? 16 : 0, 16);
    return panel;
}

// A palette marker, or null (after a message when the file is missing).
wxStaticBitmap* MakeMarker(wxWindow* parent, const wxString& relativePath, const wxSize& size,
                           const wxPoint& position)
{
    const wxString path = InterfaceFilePath(relativePath);
    if (!wxFileExists(path)) {
        ShowMessage(wxString::Format(wxT("Image file does not exist at path: %s"), path), wxT("Message"),
                    wxOK);
        return nullptr;
    }
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG) || !image.IsOk())
        return nullptr;
    image.Rescale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
    return new wxStaticBitmap(parent, wxID_ANY, wxBitmap(image), position);
}

} // namespace

wxString ResolveIconPath(const wxString& relativePath)
{
    const wxString path = InterfaceFilePath(relativePath);
    if (wxFileExists(path))
        return path;
    ShowMessage(wxString::Format(wxT("Icon file does not exist at path: %s"), path), wxT("Message"), wxOK);
    return wxString();
}

void AddImageButton(wxWindow* parent, const wxString& relativePath, wxBitmapButton*& button,
                    const wxSize& size, const wxPoint& position)
{
    const wxString path = InterfaceFilePath(relativePath);
    if (!wxFileExists(path)) {
        ShowMessage(wxString::Format(wxT("Image file does not exist at path: %s"), path), wxT("Message"),
                    wxOK);
        return;
    }
    wxBitmap bitmap;
    bool loaded = false;
    {
        wxLogNull quiet; // the message below says it
        loaded = bitmap.LoadFile(path, wxBITMAP_TYPE_PNG) && bitmap.IsOk();
    }
    if (!loaded) {
        ShowMessage(wxT("Failed to load image."), wxT("Message"), wxOK);
        return;
    }
    const wxImage scaled =
        bitmap.ConvertToImage().Scale(size.GetWidth(), size.GetHeight(), wxIMAGE_QUALITY_HIGH);
    // The size is the picture's; the button takes what the toolkit needs around it (GTK pads a button's
    // content, so a button of the picture's own size would show only its middle).
    button = new wxBitmapButton(parent, wxID_ANY, wxBitmap(scaled), position, wxDefaultSize, wxBU_AUTODRAW,
                                wxDefaultValidator, wxT("button"));
}

wxCorvinaFrame::wxCorvinaFrame(const wxString& title)
{
    Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(1000, 618), wxDEFAULT_FRAME_STYLE,
           wxT("frame"));
    wxInitAllImageHandlers();
    Maximize();

    ScreenPPI = wxClientDC(this).GetPPI();
    const wxRect display = wxDisplay().GetGeometry();
    m_displayWidth = display.GetWidth();
    m_displayHeight = display.GetHeight();

    FrameView view;
    view.displayWidth = m_displayWidth;
    view.displayHeight = m_displayHeight;
    view.captionHeight = std::max(0, wxSystemSettings::GetMetric(wxSYS_CAPTION_Y, this));
    view.zoom = m_zoom;
    const CanvasScale scale = ComputeCanvasScale(view);
    dLabelViewZoom = scale.labelViewZoom;
    m_fittedWidth = scale.fittedWidth;
    m_fittedHeight = scale.fittedHeight;

    m_columnBindings.clear();

    Bind(wxEVT_LEFT_DCLICK, &wxCorvinaFrame::OnFrameDoubleClick, this);
    Bind(wxEVT_SIZE, &wxCorvinaFrame::OnSize, this);
    wxAcceleratorEntry pageKeys[2];
    pageKeys[0].Set(wxACCEL_NORMAL, WXK_PAGEUP, ID_PREVIOUS_PAGE);
    pageKeys[1].Set(wxACCEL_NORMAL, WXK_PAGEDOWN, ID_NEXT_PAGE);
    SetAcceleratorTable(wxAcceleratorTable(2, pageKeys));
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnNextPage, this, ID_NEXT_PAGE);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnPreviousPage, this, ID_PREVIOUS_PAGE);

    const wxString iconPath = ResolveIconPath(wxT("\\image\\qor.ico"));
    if (!iconPath.empty()) {
        wxIcon icon(iconPath, wxBITMAP_TYPE_ICO);
        if (icon.IsOk())
            SetIcon(icon);
    }

    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    BuildToolbar();
    BuildPalette();
    BuildCanvas();
    BuildPropertyArea();
    BuildStatusStrip();
    SetSizer(m_mainSizer);

    InstallStatusLine([this](const wxString& text) {
        if (m_infoText)
            m_infoText->ChangeValue(text);
    });
    m_table = MakeDefaultTable();
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown() && !m_propertyAreaSized)
            SizePropertyArea();
        event.Skip();
    });
}

wxCorvinaFrame::~wxCorvinaFrame()
{
    m_pdfWorker.Wait(); // a running export still draws the design cleared below
    InstallStatusLine(StatusLineSink());
    EmptyPropertyPanel(); // its handlers hold objects of the design
    ClearDesign();
    m_columnBindings.clear();
    m_table.reset();
    m_redoStack.clear();
    m_undoStack.clear();
    m_objects.clear();
}

void wxCorvinaFrame::BuildToolbar()
{
    m_toolbarPanel = MakePanel(this, ColourTan);
    m_toolbarPanel->SetMinSize(wxSize(-1, 120));
    m_toolbarSizer = new wxBoxSizer(wxHORIZONTAL);
    m_toolbarPanel->SetSizer(m_toolbarSizer);
    m_mainSizer->Add(m_toolbarPanel, 0, wxEXPAND, 0);

    for (size_t k = 0; k < WXSIZEOF(ToolbarButtons); ++k) {
        const ImageButtonSpec& spec = ToolbarButtons[k];
        wxBitmapButton*& button = this->*spec.member;
        AddImageButton(m_toolbarPanel, ButtonImagePath(spec.id), button, ButtonIconSize,
                       wxPoint(128 + static_cast<int>(2 * k) * ButtonIconSize.GetWidth(), 10));
        if (!button)
            continue;
        button->SetId(spec.id);
        button->Bind(wxEVT_ENTER_WINDOW, &wxCorvinaFrame::OnButtonEnter, this);
        button->Bind(wxEVT_LEAVE_WINDOW, &wxCorvinaFrame::OnButtonLeave, this);
    }
    auto bindButton = [](wxBitmapButton* button, auto handler, wxCorvinaFrame* frame) {
        if (button)
            button->Bind(wxEVT_BUTTON, handler, frame);
    };
    bindButton(m_newButton, &wxCorvinaFrame::OnNew, this);
    bindButton(m_openButton, &wxCorvinaFrame::OnLoadSettings, this);
    bindButton(m_saveButton, &wxCorvinaFrame::OnSaveSettings, this);
    bindButton(m_pdfButton, &wxCorvinaFrame::OnExportPdf, this);
    bindButton(m_exportImageButton, &wxCorvinaFrame::OnExportImages, this);
    bindButton(m_printButton, &wxCorvinaFrame::OnPrint, this);
    bindButton(m_undoButton, &wxCorvinaFrame::OnUndo, this);
    bindButton(m_redoButton, &wxCorvinaFrame::OnRedo, this);
    bindButton(m_deleteButton, &wxCorvinaFrame::OnDeleteButton, this);
    bindButton(m_settingsButton, &wxCorvinaFrame::OnSettings, this);
    bindButton(m_helpButton, &wxCorvinaFrame::OnAbout, this);
}

void wxCorvinaFrame::BuildPalette()
{
    m_middleSizer = new wxBoxSizer(wxHORIZONTAL);
    m_mainSizer->Add(m_middleSizer, 1, wxEXPAND, 0);
    // The palette scrolls when the window is too low for all its tools.
    m_palettePanel = MakeScrolledPanel(this, ColourTeal);
    m_middleSizer->Add(m_palettePanel, 0, wxEXPAND);
    // GTK's overlay scroll bar shows only while the pointer moves over it: the palette keeps a bar of its
    // own, so that a low window shows that there are tools below.
    if (GtkWidget* scrolled = m_palettePanel->GetHandle(); GTK_IS_SCROLLED_WINDOW(scrolled))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scrolled), FALSE);

    const int icon = ButtonIconSize.GetHeight();
    m_toolArrow = MakeMarker(m_palettePanel, wxT("\\image\\arrow1.png"), wxSize(18, 18), wxPoint(3, 0));
    m_toolSeparator =
        MakeMarker(m_palettePanel, wxT("\\image\\separator.png"), wxSize(128, 6), wxPoint(3, 0));

    const wxFont captionFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                             wxString());
    for (const PaletteSpec& spec : PaletteTools) {
        wxBitmapButton*& button = this->*spec.button;
        const int top = PaletteSlotTop(spec.slot);
        AddImageButton(m_palettePanel, ButtonImagePath(spec.id), button, ButtonIconSize, wxPoint(21, top));
        if (button) {
            button->SetId(spec.id);
            button->Bind(wxEVT_ENTER_WINDOW, &wxCorvinaFrame::OnButtonEnter, this);
            button->Bind(wxEVT_LEAVE_WINDOW, &wxCorvinaFrame::OnButtonLeave, this);
        }
        wxStaticText*& caption = this->*spec.caption;
        caption = new wxStaticText(m_palettePanel, spec.captionId, spec.captionText,
                                   wxPoint(icon + 42, top + icon / 2));
        caption->SetForegroundColour(ColourCharcoal);
        caption->SetFont(captionFont);
        caption->Bind(wxEVT_LEFT_DOWN, &wxCorvinaFrame::OnCaptionClick, this);
        caption->Bind(wxEVT_ENTER_WINDOW, &wxCorvinaFrame::OnCaptionEnter, this);
        caption->Bind(wxEVT_LEAVE_WINDOW, &wxCorvinaFrame::OnCaptionLeave, this);
        // GTK's static texts have no window of their own: they get the pointer's motion but no enter
        // or leave, so the palette follows the pointer to give them their hover look.
        caption->Bind(wxEVT_MOTION, [this, caption](wxMouseEvent& event) {
            TrackCaptionHover(caption);
            event.Skip();
        });
        if (button)
            button->Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& event) {
                TrackCaptionHover(nullptr);
                event.Skip();
            });
    }
    for (int type : {wxEVT_MOTION, wxEVT_LEAVE_WINDOW})
        m_palettePanel->Bind(wxEventTypeTag<wxMouseEvent>(type), [this](wxMouseEvent& event) {
            TrackCaptionHover(nullptr);
            event.Skip();
        });
    FitPalette();
    // Built unscrolled: every control stands at its home.
    for (wxWindow* control : m_palettePanel->GetChildren())
        m_paletteHomes.emplace_back(control, control->GetPosition());
    ReturnToSelectTool(); // the markers beside the select tool
    m_palettePanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Once the toolkit has fitted the scrolling to the new size.
        CallAfter([this] { PlacePaletteContent(); });
    });
    if (m_selectButton)
        m_selectButton->Bind(wxEVT_BUTTON, &wxCorvinaFrame::OnSelectTool, this);
    if (m_sheetButton)
        m_sheetButton->Bind(wxEVT_BUTTON, &wxCorvinaFrame::OnSheetView, this);
    if (m_labelButton)
        m_labelButton->Bind(wxEVT_BUTTON, &wxCorvinaFrame::OnLabelView, this);
    if (m_databaseButton)
        m_databaseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectDatabaseTool(); });
    if (m_imageButton)
        m_imageButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectImageTool(); });
    if (m_textButton)
        m_textButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectTextTool(); });
    if (m_barcodeButton)
        m_barcodeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectBarcodeTool(); });
    if (m_tableButton)
        m_tableButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectTableTool(); });
}

void wxCorvinaFrame::FitPalette()
{
    // 128 pixels at least: GTK's buttons and the caption font may reach further, and the scroll bar that
    // a low window shows takes its width from the palette.
    wxSize needed(128, 0);
    for (wxWindow* child : m_palettePanel->GetChildren()) {
        const wxRect rect(child->GetPosition(), child->GetBestSize());
        needed.x = std::max(needed.x, rect.GetRight() + 1 + 6);
        needed.y = std::max(needed.y, rect.GetBottom() + 1 + 6);
    }
    const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_palettePanel));
    m_palettePanel->SetMinSize(wxSize(needed.x + scrollBar, -1));
    m_palettePanel->SetVirtualSize(needed.x, needed.y);
}

void wxCorvinaFrame::PlaceOnPalette(wxWindow* control, const wxPoint& home)
{
    for (auto& [placed, placedHome] : m_paletteHomes)
        if (placed == control)
            placedHome = home;
    control->Move(m_palettePanel->CalcScrolledPosition(home));
}

void wxCorvinaFrame::PlacePaletteContent()
{
    for (const auto& [control, home] : m_paletteHomes) {
        const wxPoint shown = m_palettePanel->CalcScrolledPosition(home);
        if (control->GetPosition() != shown)
            control->Move(shown);
    }
}

void wxCorvinaFrame::BuildCanvas()
{
    m_canvas =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(m_displayWidth - 128, m_displayHeight - 120),
                    wxTAB_TRAVERSAL | wxNO_BORDER);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->SetBackgroundColour(ColourTeal);
    m_middleSizer->Add(m_canvas, 1, wxEXPAND);
    m_canvas->Bind(wxEVT_PAINT, &wxCorvinaFrame::OnCanvasPaint, this);
    m_canvas->Bind(wxEVT_MOTION, &wxCorvinaFrame::OnCanvasMotion, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, &wxCorvinaFrame::F35, this);
    m_canvas->Bind(wxEVT_LEFT_UP, &wxCorvinaFrame::OnCanvasLeftUp, this);
    m_canvas->Bind(wxEVT_LEFT_DCLICK, &wxCorvinaFrame::OnCanvasLeftDClick, this);
    m_canvas->Bind(wxEVT_RIGHT_DOWN, &wxCorvinaFrame::OnCanvasRightDown, this);
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, &wxCorvinaFrame::OnCanvasCaptureLost, this);
    m_canvas->Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    BindCommands();
}

void wxCorvinaFrame::BindCommands()
{
    // Toolbar and palette commands also arrive as menu commands of their ids.
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnNew, this, ID_NEW);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnUndo, this, ID_UNDO);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnRedo, this, ID_REDO);
    Bind(wxEVT_MENU, &wxCorvinaFrame::OnDeleteButton, this, ID_DELETE);
    BindContextCommands();
}

void wxCorvinaFrame::BuildPropertyArea()
{
    // As wide as the widest panel it shows needs (SizePropertyArea, once the frame is shown), at least
    // 240 pixels; it scrolls when a panel is taller than the window, or wider than the area. The panel
    // builders fill one panel inside it, so that scrolling moves that one panel alone: GTK complains of
    // every hidden row it would otherwise move.
    m_propertyScroller = MakeScrolledPanel(this, ColourTeal, true);
    m_propertyScroller->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_middleSizer->Add(m_propertyScroller, 0, wxEXPAND);
    m_propertyPanel = new PropertyContent(m_propertyScroller, [this] { FitPropertyArea(); });
    m_propertyPanel->SetBackgroundColour(ColourTeal);
    m_propertySizer = new wxBoxSizer(wxVERTICAL);
    m_propertySizer->SetMinSize(wxSize(PropertyAreaMinWidth, -1));
    m_propertyPanel->SetSizer(m_propertySizer);
    m_propertyScroller->GetSizer()->Add(m_propertyPanel, 0, wxEXPAND);
    // Room for the narrowest panel and a scroll bar beside it until the window is shown: GTK complains
    // of a scroll bar given less room than it needs.
    const int scrollBar = std::max(0, wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_propertyScroller));
    m_propertyScroller->SetMinSize(wxSize(PropertyAreaMinWidth + scrollBar, -1));
    FitPropertyArea();
}

void wxCorvinaFrame::BuildStatusStrip()
{
    m_statusPanel = MakePanel(this, ColourTan);
    m_statusPanel->SetMinSize(wxSize(-1, 30));
    m_mainSizer->Add(m_statusPanel, 0, wxEXPAND);
    // The toolkit's own height: GTK's text boxes need more than 24 pixels to show their text.
    m_positionText = new wxTextCtrl(m_statusPanel, wxID_ANY, wxString(), wxDefaultPosition,
                                    wxSize(StatusPositionWidth, -1), wxTE_READONLY);
    m_infoText = new wxTextCtrl(m_statusPanel, wxID_ANY, wxString(), wxDefaultPosition,
                                wxSize(StatusInfoWidth, -1), wxTE_READONLY);
    m_statusSizer = new wxBoxSizer(wxHORIZONTAL);
    m_statusSizer->Add(m_positionText, 0);
    m_statusSizer->AddSpacer(StatusGap);
    m_statusSizer->Add(m_infoText);
    auto centring = new wxBoxSizer(wxVERTICAL);
    centring->AddStretchSpacer();
    centring->Add(m_statusSizer, 0); // the stretch spacers centre the row vertically
    centring->AddStretchSpacer();
    m_statusPanel->SetSizer(centring);
    m_statusPanel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        FitStatusStrip();
        event.Skip();
    });
}

void wxCorvinaFrame::FitStatusStrip()
{
    // The designed widths where the strip has room for them, all narrowed alike where it has not (a
    // window less than 1328 pixels wide), so that the right box ends within the window.
    const int designed = StatusPositionWidth + StatusGap + StatusInfoWidth;
    const int width = m_statusPanel->GetClientSize().x;
    auto fitted = [width, designed](int w) {
        return width >= designed ? w : std::max(0, w * width / designed);
    };
    m_positionText->SetMinSize(wxSize(fitted(StatusPositionWidth), -1));
    m_statusSizer->GetItem(static_cast<size_t>(1))->SetMinSize(wxSize(fitted(StatusGap), 0));
    m_infoText->SetMinSize(wxSize(fitted(StatusInfoWidth), -1));
}

void wxCorvinaFrame::RepaintCanvas()
{
    if (m_canvas && m_canvas->IsShown()) {
        m_canvas->Refresh(true);
        m_canvas->Update();
    }
}

void wxCorvinaFrame::OnPreviousPage(wxCommandEvent&)
{
    if (nCurrentPage > 0)
        --nCurrentPage;
    RepaintCanvas();
}

void wxCorvinaFrame::OnNextPage(wxCommandEvent&)
{
    const long long next = nCurrentPage + 1LL;
    if (next * nLayoutRow * nLayoutColumn < nTotalRecords)
        nCurrentPage = static_cast<int>(next);
    RepaintCanvas();
}
