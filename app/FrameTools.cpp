// Toolbar and palette: the buttons' pictures and hover looks, tool choice with its markers, New with the
// clearing of the design, Delete and the database fields.
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/clntdata.h>
#include <wx/filefn.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "app/AboutDialog.h"
#include "app/Frame.h"
#include "app/logic/BindingUpdate.h"
#include "app/logic/DarkenBitmap.h"
#include "dialogs/ButtonImages.h"
#include "dialogs/DBWizardDlg.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "panels/PanelRows.h"
#include "platform/Prompts.h"

namespace
{

// Palette slots of the tools whose choice moves the markers.
constexpr int SelectSlot = 1;
// Slot numbers give palette heights through PaletteSlotTop, e.g. the database slot 4 sits at 12 +
// 52 × 3 = 168.
constexpr int DatabaseSlot = 4;
constexpr int ImageSlot = 5;
constexpr int TextSlot = 6;
constexpr int BarcodeSlot = 7;
constexpr int TableSlot = 8;

// The palette slot of the tool a tool mode belongs to.
int SlotOfTool(int toolMode)
{
    // Both barcode modes share one slot and all three table modes share another; selecting,
    // dragging and any other mode map to the select slot.
    switch (toolMode) {
    case TOOL_PLACE_PICTURE:
        return ImageSlot;
    case TOOL_PLACE_TEXT:
        return TextSlot;
    case TOOL_PLACE_FIELD:
        return DatabaseSlot;
    case TOOL_PLACE_BARCODE:
    case TOOL_PLACE_BOUND_BARCODE:
        return BarcodeSlot;
    case TOOL_TABLE_OUTLINE:
    case TOOL_TABLE_OUTLINE_DRAGGED:
    case TOOL_TABLE_LINE:
        return TableSlot;
    default:
        return SelectSlot;
    }
}

// Ties a button id to its picture path under the interface folder and its tooltip.
struct ButtonLook {
    int id;
    const wxChar* image;
    const wxChar* tooltip;
};

// LookOf searches this table in order; ids missing from it get null, and the hover handlers leave
// those buttons as they are.
const ButtonLook ButtonLooks[] = {
    {ID_NEW, wxT("\\image\\new.png"), wxT("New design")},
    {ID_SAVE_SETTINGS, wxT("\\image\\save.png"), wxT("Save settings")},
    {ID_PRINT, wxT("\\image\\print.png"), wxT("Print the labels")},
    {ID_SHEET_VIEW, wxT("\\image\\sheet.png"), wxT("Sheet view")},
    {ID_IMAGE_TOOL, wxT("\\image\\image.png"), wxT("Place a picture")},
    {ID_TEXT_TOOL, wxT("\\image\\truetype.png"), wxT("Place a text")},
    {ID_BARCODE_TOOL, wxT("\\image\\qrcode.png"), wxT("Place a barcode")},
    {ID_TABLE_TOOL, wxT("\\image\\table.png"), wxT("Draw the table")},
    {ID_SELECT_TOOL, wxT("\\image\\select.png"), wxT("Select objects")},
    {ID_LABEL_VIEW, wxT("\\image\\label.png"), wxT("Label view")},
    {ID_DATABASE_TOOL, wxT("\\image\\database.png"), wxT("Database fields")},
    {ID_OPEN_SETTINGS, wxT("\\image\\open.png"), wxT("Open settings")},
    {ID_UNDO, wxT("\\image\\undo.png"), wxT("Undo")},
    {ID_REDO, wxT("\\image\\redo.png"), wxT("Redo")},
    {ID_DELETE, wxT("\\image\\delete.png"), wxT("Delete the selected object")},
    {ID_HELP, wxT("\\image\\help.png"), wxT("About Quillon")},
    {ID_SETTINGS, wxT("\\image\\settings.png"), wxT("Settings")},
    {ID_EXPORT_PDF, wxT("\\image\\pdf.png"), wxT("Export the labels as PDF")},
    {ID_EXPORT_IMAGES, wxT("\\image\\exportimage.png"), wxT("Export the labels as images")},
};

const ButtonLook* LookOf(int id)
{
    for (const ButtonLook& look : ButtonLooks)
        if (look.id == id)
            return &look;
    return nullptr;
}

// Client object of a database field button: the binding's column index.
class IntClientData : public wxClientData
{
  public:
    explicit IntClientData(int value) : m_value(value) {}
    int GetValue() const { return m_value; }

  private:
    int m_value;
};

} // namespace

int PaletteSlotTop(int slot)
{
    // Slot 1 starts at 12 pixels and each further slot is 52 lower, e.g. slot 8 at 376.
    return 12 + 52 * (slot - 1);
}

const wxChar* ButtonImagePath(int id)
{
    const ButtonLook* look = LookOf(id);
    // An id without a look gets an empty path, not null.
    return look ? look->image : wxT("");
}

void wxCorvinaFrame::SetButtonImage(const wxString& relativePath, wxBitmapButton* button)
{
    ::SetButtonImage(relativePath, button);
}

void wxCorvinaFrame::SetButtonImageBrightened(const wxString& relativePath, wxBitmapButton* button)
{
    ::SetButtonImageBrightened(relativePath, button);
}

void wxCorvinaFrame::SetButtonImageDarkened(const wxString& relativePath, wxBitmapButton* button)
{
    // The normal picture is loaded first and then darkened; when it failed to load, the darkening
    // is skipped.
    SetButtonImage(relativePath, button);
    if (button && button->GetBitmapLabel().IsOk())
        button->SetBitmapLabel(DarkenBitmap(button->GetBitmapLabel()));
}

void wxCorvinaFrame::OnButtonEnter(wxMouseEvent& event)
{
    auto button = dynamic_cast<wxBitmapButton*>(event.GetEventObject());
    if (!button)
        return;
    const ButtonLook* look = LookOf(button->GetId());
    if (!look)
        return;
    // The select tool gets a darkened picture on a dark grey background, every other button a
    // brightened one; the tooltip is set again on each entry.
    if (look->id == ID_SELECT_TOOL) {
        SetButtonImageDarkened(look->image, button);
        button->SetBackgroundColour(wxColour(40, 40, 40));
    } else {
        SetButtonImageBrightened(look->image, button);
    }
    button->SetToolTip(look->tooltip);
}

void wxCorvinaFrame::OnButtonLeave(wxMouseEvent& event)
{
    auto button = dynamic_cast<wxBitmapButton*>(event.GetEventObject());
    if (!button)
        return;
    // Leaving puts back the plain picture; the background colour set on entry is not reset here.
    if (const ButtonLook* look = LookOf(button->GetId()))
        SetButtonImage(look->image, button);
}

void wxCorvinaFrame::OnCaptionEnter(wxMouseEvent& event)
{
    if (auto caption = dynamic_cast<wxStaticText*>(event.GetEventObject())) {
        caption->SetForegroundColour(ColourLightGold);
        caption->Refresh();
    }
}

void wxCorvinaFrame::OnCaptionLeave(wxMouseEvent& event)
{
    if (auto caption = dynamic_cast<wxStaticText*>(event.GetEventObject())) {
        caption->SetForegroundColour(ColourCharcoal);
        caption->Refresh();
    }
}

void wxCorvinaFrame::TrackCaptionHover(wxStaticText* caption)
{
    // The enter and leave handlers are reused with a plain mouse event carrying only the caption,
    // so the old caption is uncoloured before the new one is coloured; passing null just clears
    // the hover, and the same caption twice does nothing.
    if (caption == m_hoveredCaption)
        return;
    wxMouseEvent event;
    if (m_hoveredCaption) {
        event.SetEventObject(m_hoveredCaption);
        OnCaptionLeave(event);
    }
    m_hoveredCaption = caption;
    if (caption) {
        event.SetEventObject(caption);
        OnCaptionEnter(event);
    }
}

void wxCorvinaFrame::OnCaptionClick(wxMouseEvent& event)
{
    auto caption = dynamic_cast<wxStaticText*>(event.GetEventObject());
    if (!caption)
        return;
    // A caption takes no focus from the box being typed in, as a button does: what was typed is applied
    // before the tool or view changes.
    ApplyPendingEdits(m_propertyPanel);
    switch (caption->GetId()) {
    case ID_SELECT_CAPTION:
        ReturnToSelectTool();
        break;
    case ID_SHEET_CAPTION:
    case ID_LABEL_CAPTION:
        // The view flag is set and the layout recomputed before the tool goes back to select.
        bLabelView = caption->GetId() == ID_LABEL_CAPTION;
        RecalcLayout();
        ReturnToSelectTool();
        break;
    case ID_DATABASE_CAPTION:
        SelectDatabaseTool();
        break;
    case ID_IMAGE_CAPTION:
        SelectImageTool();
        break;
    case ID_TEXT_CAPTION:
        SelectTextTool();
        break;
    case ID_BARCODE_CAPTION:
        SelectBarcodeTool();
        break;
    case ID_TABLE_CAPTION:
        SelectTableTool();
        break;
    }
    Refresh();
}

void wxCorvinaFrame::MoveToolMarkers(int slot)
{
    // Markers sit a quarter and five quarters of an icon below the slot top; e.g. a 32-pixel icon
    // at slot 5 (top 220) puts the arrow at 228 and the separator at 260.
    const int icon = ButtonIconSize.GetHeight();
    const int top = PaletteSlotTop(slot);
    // Places on the palette as a whole; the window positions of its children follow its scrolling.
    if (m_toolArrow)
        PlaceOnPalette(m_toolArrow, wxPoint(3, top + icon / 4));
    if (m_toolSeparator)
        PlaceOnPalette(m_toolSeparator, wxPoint(3, top + icon * 5 / 4));
}

void wxCorvinaFrame::ReturnToSelectTool()
{
    // Changes only the mode and markers; selection state and the properties area are left as they
    // are.
    m_toolMode = TOOL_SELECT;
    MoveToolMarkers(SelectSlot);
}

void wxCorvinaFrame::ClearObjectFlag()
{
    for (auto& object : m_objects)
        object->m_state = STATE_IDLE;
}

void wxCorvinaFrame::OnSelectTool(wxCommandEvent&)
{
    // Unlike returning to select after other commands, the button also deselects every object and
    // empties the area.
    ReturnToSelectTool();
    ClearObjectFlag();
    EmptyPropertyPanel();
    Refresh();
}

void wxCorvinaFrame::OnSheetView(wxCommandEvent&)
{
    bLabelView = false;
    RecalcLayout();
    ReturnToSelectTool();
    // The sheet view shows the sheet panel, while the label view shows the export panel.
    BuildSheetPanel();
    Refresh();
}

void wxCorvinaFrame::OnLabelView(wxCommandEvent&)
{
    bLabelView = true;
    RecalcLayout();
    ReturnToSelectTool();
    BuildExportPanel();
    Refresh();
}

void wxCorvinaFrame::SelectImageTool()
{
    // The image, text and barcode tools share one order: move markers, recompute layout, deselect
    // every object, then set the mode.
    MoveToolMarkers(ImageSlot);
    RecalcLayout();
    ClearObjectFlag();
    m_toolMode = TOOL_PLACE_PICTURE;
    Refresh();
}

void wxCorvinaFrame::SelectTextTool()
{
    MoveToolMarkers(TextSlot);
    RecalcLayout();
    ClearObjectFlag();
    m_toolMode = TOOL_PLACE_TEXT;
    Refresh();
}

void wxCorvinaFrame::SelectBarcodeTool()
{
    MoveToolMarkers(BarcodeSlot);
    RecalcLayout();
    ClearObjectFlag();
    m_toolMode = TOOL_PLACE_BARCODE;
    Refresh();
}

void wxCorvinaFrame::SelectTableTool()
{
    MoveToolMarkers(TableSlot);
    const LabelPoint unset(-1.0, -1.0);
    // At least two lines in each set count as a finished table and go to line adding; anything
    // less, e.g. 2 and 1, is cleared and the outline restarts in cell 0, 0.
    if (m_table->m_lines1.size() >= 2 && m_table->m_lines2.size() >= 2) {
        m_lineStart = m_lineEnd = unset;
        m_newLineKind = 0;
        m_toolMode = TOOL_TABLE_LINE;
    } else {
        m_table->ClearLines();
        m_rubberRow = m_rubberColumn = 0;
        m_toolMode = TOOL_TABLE_OUTLINE;
    }
    m_rubberStart = m_rubberEnd = unset;
    ShowTableProperties();
    Refresh(true); // an incomplete table's lines are gone
}

int wxCorvinaFrame::RunDatabaseWizard()
{
    // The wizard edits the bindings vector that ReplaceBindingsThroughWizard hands it, and its
    // modal result is passed back unchanged.
    const int result =
        ReplaceBindingsThroughWizard(m_columnBindings, [this](std::vector<ColumnBinding>& bindings) {
            DBWizardDlg wizard(this, bindings);
            return wizard.ShowModal();
        });
    // The labels bound to the fields show the new records, and the record count may have changed.
    if (result == DBWIZARD_FIELDS_LOADED)
        RepaintCanvas();
    return result;
}

void wxCorvinaFrame::SelectDatabaseTool()
{
    MoveToolMarkers(DatabaseSlot);
    ClearObjectFlag();
    Refresh(true); // no object shows selected any more
    // Existing bindings go straight to the fields panel without the wizard.
    if (!m_columnBindings.empty()) {
        ShowDbFieldsPanel();
        return;
    }
    if (RunDatabaseWizard() == DBWIZARD_FIELDS_LOADED)
        ShowDbFieldsPanel();
    else
        MoveToolMarkers(SlotOfTool(m_toolMode)); // no fields: the tool in use stays, and its marker
}

void wxCorvinaFrame::ShowDbFieldsPanel()
{
    EmptyPropertyPanel();
    AddDbFieldButtons(m_propertyPanel);
    // The bindings vector's address marks the subject, so the area scrolls to the top when it
    // showed something else.
    PropertyPanelShown(&m_columnBindings);
    m_propertySizer->Layout();
}

void wxCorvinaFrame::AddDbFieldButtons(wxWindow* area)
{
    // An update button comes first, then one button per selected binding, each at least 150 by 32
    // pixels.
    auto update = AtLeastBestSize(new wxButton(area, wxID_ANY, wxT("Update DB Fields"), wxDefaultPosition,
                                               wxDefaultSize, 0, wxDefaultValidator, wxT("button")),
                                  wxSize(150, 32));
    area->GetSizer()->Add(update, 0, wxALL | wxEXPAND, 6);
    update->Bind(wxEVT_BUTTON, &wxCorvinaFrame::OnUpdateDbFields, this);
    for (const ColumnBinding& binding : m_columnBindings) {
        if (!binding.bSelected)
            continue;
        auto field = AtLeastBestSize(new wxButton(area, wxID_ANY, binding.strColumnName, wxDefaultPosition,
                                                  wxDefaultSize, 0, wxDefaultValidator, wxT("button")),
                                     wxSize(150, 32));
        // The button owns its client object, which holds the binding's column index.
        field->SetClientObject(new IntClientData(binding.nColumnIndex));
        area->GetSizer()->Add(field, 0, wxALL | wxEXPAND, 6);
        field->Bind(wxEVT_BUTTON, &wxCorvinaFrame::OnDbFieldButton, this);
    }
}

void wxCorvinaFrame::OnDbFieldButton(wxCommandEvent& event)
{
    auto button = dynamic_cast<wxButton*>(event.GetEventObject());
    if (!button)
        return;
    auto data = dynamic_cast<IntClientData*>(button->GetClientObject());
    // The stored column index must lie within the count of bindings, otherwise the click is
    // ignored.
    if (!data || data->GetValue() < 0 || data->GetValue() >= static_cast<int>(m_columnBindings.size()))
        return;
    m_pendingFieldIndex = data->GetValue();
    m_toolMode = TOOL_PLACE_FIELD;
    Refresh();
}

void wxCorvinaFrame::OnUpdateDbFields(wxCommandEvent&)
{
    if (ShowMessage(wxT("Are you sure you want to update data?"), wxT("Confirm Update"),
                    wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // Leaves field placing first, since the column it named may not survive the new load.
    if (m_toolMode == TOOL_PLACE_FIELD)
        ReturnToSelectTool();
    // The loaded bindings stay until the wizard has loaded new ones.
    if (RunDatabaseWizard() == DBWIZARD_FIELDS_LOADED)
        ShowDbFieldsPanel();
}

void wxCorvinaFrame::OnDeleteButton(wxCommandEvent&)
{
    // An index outside the object list is reported instead of asking for confirmation.
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_objects.size())) {
        ShowMessage(wxT("No object selected or invalid selection!"), wxT("Deletion Error"),
                    wxOK | wxICON_EXCLAMATION);
        return;
    }
    if (ShowMessage(wxT("Are you sure you want to delete selected object?"), wxT("Confirm Deletion"),
                    wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    // The undo entry is pushed before the object leaves the list.
    PushUndo();
    ReplaceObject(m_objects[m_selectedIndex].get(), nullptr);
    m_selectedIndex = -1;
    ReturnToSelectTool();
    Refresh();
}

void wxCorvinaFrame::ClearDesign()
{
    // Objects and bindings are cleared, each binding's pool released first; the table is left as
    // it is.
    m_objects.clear();
    for (ColumnBinding& binding : m_columnBindings)
        binding.pPool.reset();
    m_columnBindings.clear();
}

void wxCorvinaFrame::OnNew(wxCommandEvent&)
{
    // The area is emptied before ClearDesign so that no panel handler still holds an object that
    // is about to be destroyed.
    EmptyPropertyPanel();
    ClearDesign();
    m_selectedIndex = -1;
    if (m_toolMode == TOOL_PLACE_FIELD)
        ReturnToSelectTool(); // the column it named is gone
    Refresh();
}

void wxCorvinaFrame::OnAbout(wxCommandEvent&)
{
    AboutDialog about(this);
    // Only an OK close of the dialog repaints the frame.
    if (about.ShowModal() == wxID_OK)
        Refresh();
}
