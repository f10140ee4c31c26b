/*
 * Builds and drives the sheet panel: one field row with "+" and "-" for each entry of SheetRows, a
 * preset chooser, a paper-size choice whose last entry reveals the sheet-size rows, and Confirm.
 * Values move between the fields and LayoutSettings as LayoutValues. A typed value or a preset is
 * stored only when StoreIfLayoutFits accepts the whole layout; Confirm stores every field at once,
 * or warns and stores nothing. Each field has a NumberField that formats its text and tracks
 * whether it was edited. After a successful Confirm, the whole panel is rebuilt once the click has
 * been handled.
 */
#include "panels/LabelSheetPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "objects/LayoutSettings.h"
#include "panels/PanelRows.h"
#include "panels/ReadOnlyChooser.h"
#include "panels/logic/LayoutHost.h"
#include "panels/logic/PaperSizes.h"
#include "platform/NumberText.h"
#include "platform/Prompts.h"

namespace
{
// Used on every value shown in a field, so a stored negative value appears as 0.
double NotNegative(double value)
{
    return std::max(value, 0.0);
}
} // namespace

LabelSheetPanel::LabelSheetPanel(wxWindow* propertyArea, LayoutHost& host)
    : wxPanel(propertyArea), m_host(host), m_presets(BuildPresetItems())
{
    // Each row's NumberField is made for its kind, count or length, before any field text is
    // formatted with it.
    for (int row = 0; row < SheetRowCount; ++row)
        m_numbers[row] = NumberField(SheetRows[row].kind);

    // A negative margin or gap, which no setter of the layout keeps, shows and counts as 0.
    LayoutValues values = ReadLayoutSettings();
    for (const SheetRow& row : SheetRows)
        SetMember(values, row.member, NotNegative(GetMember(values, row.member)));
    // If the clamped layout does not fit, LayoutSettings keeps its stored values. The fields still
    // show them clamped, since AddValueRow clamps as well.
    StoreIfLayoutFits(values);

    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(
        AtLeastBestSize(new wxStaticText(this, wxID_ANY, wxT("Label Sheet Properties")), wxSize(150, -1)), 0,
        wxEXPAND | wxALL, 6);

    wxStaticBoxSizer* presetBox = new wxStaticBoxSizer(wxVERTICAL, this, wxT("Predefined Label Layouts"));
    wxArrayString presetTexts;
    for (const PresetItem& item : m_presets)
        presetTexts.Add(item.text);
    m_presetList =
        new ReadOnlyChooser<wxComboBox>(presetBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                        wxDefaultSize, presetTexts, wxCB_READONLY);
    // Item 0 is selected at the start, and OnPresetLayoutSelected returns the chooser to it when a
    // caption item is chosen.
    m_presetList->SetSelection(0);
    // The chooser takes the width of the area, at least that of the group captions: the longest preset
    // names would make the area wider than the window. The opened list shows every name whole, and the
    // line below the chooser the chosen one.
    wxString widestCaption;
    // Only caption items, which have no preset, are measured, in the chooser's own font.
    for (const PresetItem& item : m_presets)
        if (!item.preset &&
            m_presetList->GetTextExtent(item.text).x > m_presetList->GetTextExtent(widestCaption).x)
            widestCaption = item.text;
    NarrowChooser(m_presetList, widestCaption);
    presetBox->Add(m_presetList, 0, wxEXPAND | wxALL, GroupInset);
    m_presetName = new wxStaticText(presetBox->GetStaticBox(), wxID_ANY, wxString());
    // Stays hidden until ShowPresetName shows it for a chosen preset.
    m_presetName->Hide();
    presetBox->Add(m_presetName, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, GroupInset);
    sizer->Add(presetBox, 0, wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* paperBox = new wxStaticBoxSizer(wxVERTICAL, this, wxT("Paper Size"));
    m_paperSize = new wxChoice(paperBox->GetStaticBox(), PaperSizeChoiceId, wxDefaultPosition, wxDefaultSize,
                               PaperSizeNames);
    m_paperSize->SetSelection(0);
    paperBox->Add(m_paperSize, 0, wxEXPAND | wxALL, GroupInset);
    sizer->Add(paperBox, 0, wxEXPAND | wxALL, 5);

    m_sheetSizePart = new wxPanel(this);
    wxBoxSizer* sheetSizeSizer = new wxBoxSizer(wxVERTICAL);
    // The first SheetSizeRowCount rows go into a part that is shown only for the custom paper
    // size; the remaining rows go straight into the panel.
    for (int row = 0; row < SheetSizeRowCount; ++row)
        AddValueRow(m_sheetSizePart, sheetSizeSizer, row, values.bUseMetric);
    m_sheetSizePart->SetSizer(sheetSizeSizer);
    m_sheetSizePart->Hide();
    sizer->Add(m_sheetSizePart, 0, wxEXPAND);
    for (int row = SheetSizeRowCount; row < SheetRowCount; ++row)
        AddValueRow(this, sizer, row, values.bUseMetric);

    wxStaticBoxSizer* confirmBox = new wxStaticBoxSizer(wxHORIZONTAL, this, wxString());
    confirmBox->AddStretchSpacer();
    m_confirm =
        AtLeastBestSize(new wxButton(confirmBox->GetStaticBox(), wxID_ANY, wxT("Confirm")), wxSize(80, -1));
    m_confirm->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnConfirmSheetLayout(); });
    confirmBox->Add(m_confirm, 0, wxALIGN_CENTER_VERTICAL | wxALL, GroupInset);
    sizer->Add(confirmBox, 0, wxEXPAND | wxALL, 5);

    m_presetList->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnPresetLayoutSelected(); });
    m_paperSize->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPaperSizeSelected(); });
    SetSizer(sizer);
}

void LabelSheetPanel::AddValueRow(wxWindow* parent, wxSizer* sizer, int row, bool metric)
{
    const SheetRow& def = SheetRows[row];
    wxStaticBoxSizer* box = new wxStaticBoxSizer(wxHORIZONTAL, parent, SheetRowCaption(def, metric));
    wxWindow* boxWindow = box->GetStaticBox();
    // Each row reads LayoutSettings afresh, so it shows what the constructor's clamp stored.
    const double value = GetMember(ReadLayoutSettings(), def.member);
    m_fields[row] = AtLeastBestSize(
        new wxTextCtrl(boxWindow, def.textId, m_numbers[row].Show(NotNegative(value))), wxSize(90, -1));
    m_plus[row] = AtLeastBestSize(
        new wxButton(boxWindow, def.plusId, wxT("+"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(30, -1));
    m_minus[row] = AtLeastBestSize(
        new wxButton(boxWindow, def.minusId, wxT("-"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT),
        wxSize(30, -1));
    wxBoxSizer* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(m_fields[row], 1, wxEXPAND);
    controls->Add(m_plus[row], 0, wxLEFT, 5);
    controls->Add(m_minus[row], 0, wxLEFT, 5);
    box->Add(controls, 1, wxEXPAND | wxALL, GroupInset);
    m_plus[row]->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { OnSheetValueIncrement(row); });
    m_minus[row]->Bind(wxEVT_BUTTON, [this, row](wxCommandEvent&) { OnSheetValueDecrement(row); });
    // Only user typing reaches OnSheetValueEdited, because ShowRowValue writes with ChangeValue.
    m_fields[row]->Bind(wxEVT_TEXT, [this, row](wxCommandEvent&) { OnSheetValueEdited(row); });
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
}

void LabelSheetPanel::ShowRowValue(int row, double value)
{
    m_fields[row]->ChangeValue(m_numbers[row].Show(value)); // sends no text event
}

void LabelSheetPanel::ShowChangedValues(const LayoutValues& before)
{
    const LayoutValues after = ReadLayoutSettings();
    for (int row = 0; row < SheetRowCount; ++row) {
        const double value = GetMember(after, SheetRows[row].member);
        // Only rows whose stored value changed are rewritten; every other field keeps its text as
        // typed.
        if (value != GetMember(before, SheetRows[row].member))
            ShowRowValue(row, NotNegative(value));
    }
}

double LabelSheetPanel::FieldValue(int row) const
{
    double value = 0.0;
    return m_numbers[row].Leading(m_fields[row]->GetValue(), value) ? value : 0.0;
}

void LabelSheetPanel::Step(int row, int direction)
{
    // The step changes only the text; Confirm applies it.
    const double value = SteppedValue(SheetRows[row], FieldValue(row), direction);
    // The field is rewritten only when StepRewritesText asks for it. The canvas is repainted
    // either way, even though nothing is stored.
    if (StepRewritesText(SheetRows[row], m_fields[row]->GetValue(), value))
        ShowRowValue(row, value);
    m_host.RepaintCanvas();
}

void LabelSheetPanel::OnSheetValueIncrement(int row)
{
    Step(row, 1);
}

void LabelSheetPanel::OnSheetValueDecrement(int row)
{
    Step(row, -1);
}

void LabelSheetPanel::OnSheetValueEdited(int row)
{
    const SheetRow& def = SheetRows[row];
    // The field is marked as edited before parsing. This way FieldValue stops using the held value
    // even when the new text does not parse.
    m_numbers[row].Edited();
    const wxString text = m_fields[row]->GetValue();
    double typed = 0.0;
    int count = 0;
    // Count rows parse a whole count and the other rows a length. A text that does not parse
    // stores nothing and stays in the field as typed.
    if (def.kind == NumberField::Count ? !ParseCount(text, count) : !ParseLength(text, typed))
        return;
    if (def.kind == NumberField::Count)
        typed = count;

    // A value is stored only while the layout it makes fits the sheet; the rest waits for Confirm.
    LayoutValues values = ReadLayoutSettings();
    SetMember(values, def.member, typed);
    double whole = 0.0;
    // The canvas repaints only after a stored value, only for rows with typingRepaints, and only
    // when Whole accepts the text.
    if (StoreIfLayoutFits(values) && def.typingRepaints && m_numbers[row].Whole(text, whole))
        m_host.RepaintCanvas();
}

void LabelSheetPanel::ShowPresetName(int item)
{
    // An index outside the list, or a caption item, counts as no preset and hides the line.
    const bool isPreset = item >= 0 && item < static_cast<int>(m_presets.size()) && m_presets[item].preset;
    if (isPreset) {
        // The name is trimmed and wrapped to the chooser's width, so a long preset name cannot
        // widen the area.
        m_presetName->SetLabel(m_presets[item].text.Strip(wxString::both));
        m_presetName->Wrap(m_presetList->GetSize().x);
    }
    m_presetName->Show(isPreset);
    // Showing or hiding the line changes the panel's height, so both the area and the panel are
    // laid out again.
    GetParent()->Layout();
    Layout();
}

void LabelSheetPanel::OnPresetLayoutSelected()
{
    const int item = m_presetList->GetSelection();
    ShowPresetName(item);
    // Choosing a caption puts the chooser back on item 0 and changes no value.
    if (item < 0 || item >= static_cast<int>(m_presets.size()) || !m_presets[item].preset) {
        m_presetList->SetSelection(0);
        return;
    }
    const LayoutValues before = ReadLayoutSettings();
    const LayoutValues values = WithPreset(before, *m_presets[item].preset);
    // Every field shows the preset's values, clamped, whether or not they are stored below.
    for (int row = 0; row < SheetRowCount; ++row)
        ShowRowValue(row, NotNegative(GetMember(values, SheetRows[row].member)));

    // A preset whose labels don't fit its sheet stays in the fields only, where Confirm refuses it.
    if (StoreIfLayoutFits(values)) {
        m_host.RecalcLayout();
        // RecalcLayout may adjust the stored preset, so only the fields whose value differs from
        // the preset are rewritten.
        ShowChangedValues(values);
        m_host.RepaintCanvas();
    }
}

void LabelSheetPanel::OnPaperSizeSelected()
{
    const int item = m_paperSize->GetSelection();
    const int custom = static_cast<int>(PaperSizeNames.size()) - 1;
    // The last paper size is the custom one, and only it shows the sheet width and height rows.
    m_sheetSizePart->Show(item == custom);
    GetParent()->Layout();
    Layout();

    const LayoutValues before = ReadLayoutSettings();
    double width = 0.0;
    double height = 0.0;
    // The sheet size is given in the current unit. It is written directly, without the fit check,
    // and shown in rows 0 and 1. When PaperSheetSize fails, the sheet size stays as it was stored.
    if (PaperSheetSize(item, bUseMetric, width, height)) {
        dSheetWidth = width;
        dSheetHeight = height;
        ShowRowValue(0, width);
        ShowRowValue(1, height);
    }
    m_host.RecalcLayout(); // the shared rule repairs a layout the new paper can't hold
    // before was read before the new size was written, so any changed row, other than rows 0 and
    // 1, is rewritten: the new size and any repair.
    ShowChangedValues(before);
    m_host.RepaintCanvas();
}

void LabelSheetPanel::OnConfirmSheetLayout()
{
    LayoutValues values = ReadLayoutSettings();
    for (int row = 0; row < SheetRowCount; ++row)
        SetMember(values, SheetRows[row].member, FieldValue(row));
    if (!LayoutFitsSheet(values)) {
        // The fields keep what the user entered; a value out of bounds is named.
        const wxString problem = LayoutBoundsProblemOf(values);
        // An empty problem text refuses the layout without a message.
        if (!problem.empty())
            ShowMessage(problem + wxT(" Correct it and press Confirm again."), wxT("Warning"),
                        wxOK | wxICON_WARNING, this);
        return;
    }

    StoreLayoutSettings(values);
    m_host.RecalcLayout();
    m_host.RepaintCanvas();
    // The rebuild destroys this button, so it waits until the click has been handled.
    wxWindow* area = GetParent();
    LayoutHost& host = m_host;
    // The handler captures only the area and the host, not this panel, which BuildSheetPanel
    // destroys.
    area->CallAfter([area, &host] { BuildSheetPanel(area, host); });
}

LabelSheetPanel* BuildSheetPanel(wxWindow* propertyArea, LayoutHost& host)
{
    wxSizer* sizer = propertyArea->GetSizer();
    if (!sizer) {
        sizer = new wxBoxSizer(wxVERTICAL);
        propertyArea->SetSizer(sizer);
    }
    // Clear(true) deletes the windows held by the sizer, and DestroyChildren removes any other
    // child, so the new panel is the only child left.
    sizer->Clear(true);
    propertyArea->DestroyChildren();
    LabelSheetPanel* panel = new LabelSheetPanel(propertyArea, host);
    sizer->Add(panel, 0, wxEXPAND);
    propertyArea->Layout();
    return panel;
}

bool RefreshSheetPanel(wxWindow* propertyArea, LayoutHost& host)
{
    for (wxWindow* child : propertyArea->GetChildren())
        if (dynamic_cast<LabelSheetPanel*>(child) && !child->IsBeingDeleted()) {
            BuildSheetPanel(propertyArea, host);
            return true;
        }
    return false;
}
