/*
 * Builds the settings dialog from the LayoutFields table: after the unit choice and the export
 * folder, one caption and one filtered box per number. Edits go to a working copy of the layout
 * settings. Switching the unit converts that copy's lengths and rewrites every box. OK parses
 * every box and checks the bounds and the field rules. Only when all of these pass does it store
 * the copy and have the host convert the objects and recalculate. Each box's NumberField is told
 * of every edit, so OK can tell edited fields from untouched ones.
 */
#include "panels/SettingsDialog.h"

#include <wx/button.h>
#include <wx/icon.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "objects/LayoutSettings.h"
#include "panels/PanelRows.h"
#include "panels/logic/LayoutFields.h"
#include "panels/logic/LayoutHost.h"
#include "platform/Prompts.h"

namespace
{

// The arrays are sized by NumberCount and indexed through LayoutFields, so a table of another
// length fails to build instead of reading past an array.
static_assert(LayoutFieldCount == SettingsDialog::NumberCount, "one field of the dialog per number");

bool IsLength(const LayoutField& field)
{
    // A field whose length member pointer is set is a length; any other field is a count.
    return field.member.length != nullptr;
}

// Counts carry a colon; lengths their unit: "Label Width (mm):".
wxString Caption(const LayoutField& field, bool metric)
{
    wxString caption(field.name);
    if (IsLength(field))
        caption += metric ? L" (mm):" : L" (in):";
    else
        caption += L":";
    return caption;
}

// Lets only the characters of such numbers be typed.
wxTextValidator NumberFilter(bool length)
{
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST);
    // Counts get no decimal point. Signs may be typed in both kinds; the values are checked on OK.
    validator.SetCharIncludes(length ? wxT("0123456789.+-") : wxT("0123456789+-"));
    return validator;
}

} // namespace

SettingsDialog::SettingsDialog(wxWindow* parent, LayoutHost& host)
    : wxDialog(parent, wxID_ANY, wxT("Quillon Settings"), wxDefaultPosition, wxSize(600, 600),
               wxDEFAULT_DIALOG_STYLE),
      m_host(host), m_settings(ReadLayoutSettings()), m_bMetricAtOpen(m_settings.bUseMetric)
{
    // Two columns, a caption and a box per row. The unit row's second cell and the cell before
    // Browse are filled with empty spacers.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 5, 5);

    wxBoxSizer* unitRow = new wxBoxSizer(wxHORIZONTAL);
    unitRow->Add(new wxStaticText(this, wxID_ANY, wxT("Unit System:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
                 10);
    m_metric =
        new wxRadioButton(this, wxID_ANY, wxT("Metric (mm)"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_imperial = new wxRadioButton(this, wxID_ANY, wxT("Imperial (in)"));
    unitRow->Add(m_metric, 0, wxRIGHT, 10);
    unitRow->Add(m_imperial);
    (m_settings.bUseMetric ? m_metric : m_imperial)->SetValue(true);
    grid->Add(unitRow, 0, wxBOTTOM, 10);
    grid->AddSpacer(0);

    grid->Add(new wxStaticText(this, wxID_ANY, wxT("Export Folder:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              10);
    // Read-only: only Browse changes the folder.
    m_folder = AtLeastBestSize(
        new wxTextCtrl(this, wxID_ANY, ExportFolder, wxDefaultPosition, wxDefaultSize, wxTE_READONLY),
        wxSize(400, -1));
    grid->Add(m_folder, 0, wxEXPAND | wxBOTTOM, 5);
    grid->AddSpacer(0);
    m_browse = new wxButton(this, wxID_ANY, wxT("Browse..."));
    grid->Add(m_browse, 0, wxBOTTOM, 10);

    for (int i = 0; i < NumberCount; ++i) {
        const bool length = IsLength(LayoutFields[i]);
        m_numbers[i] = NumberField(length ? NumberField::Length : NumberField::Count);
        m_captions[i] = new wxStaticText(this, wxID_ANY, Caption(LayoutFields[i], m_settings.bUseMetric));
        // Created empty; RefreshValues fills every box after the loop.
        m_fields[i] = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                     NumberFilter(length));
        // RefreshValues uses ChangeValue, which sends no wxEVT_TEXT, so only the user's typing
        // reaches Edited.
        m_fields[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { m_numbers[i].Edited(); });
        grid->Add(m_captions[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_fields[i], 0, wxEXPAND);
    }
    RefreshValues();

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_CENTER | wxTOP | wxBOTTOM, 10);

    m_metric->Bind(wxEVT_RADIOBUTTON, &SettingsDialog::OnUnitChanged, this);
    m_imperial->Bind(wxEVT_RADIOBUTTON, &SettingsDialog::OnUnitChanged, this);
    m_browse->Bind(wxEVT_BUTTON, &SettingsDialog::OnBrowseExportFolder, this);
    // Bound on the dialog and never skipped, so the default OK handling, which would close the
    // dialog, does not run. OnOK closes it only when every check passes.
    Bind(wxEVT_BUTTON, &SettingsDialog::OnOK, this, wxID_OK);

    // The dialog is fitted to its contents, replacing the 600 by 600 size it was created with.
    SetSizerAndFit(top);
    CentreOnParent(wxBOTH);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::UpdateCaptions(bool metric)
{
    for (int i = 0; i < NumberCount; ++i)
        m_captions[i]->SetLabel(Caption(LayoutFields[i], metric));
}

void SettingsDialog::OnUnitChanged(wxCommandEvent&)
{
    // Both buttons share this handler; the metric button's state tells which one is on.
    const bool metric = m_metric->GetValue();
    UpdateCaptions(metric);
    // The working copy is converted, not what was typed into the fields.
    ConvertLengths(m_settings, metric);
    // Text typed into a box but not yet confirmed with OK is replaced by the copy's converted
    // value.
    RefreshValues();
    // The captions change between "(mm):" and "(in):", so the dialog is laid out and fitted again.
    Layout();
    Fit();
}

void SettingsDialog::RefreshValues()
{
    for (int i = 0; i < NumberCount; ++i)
        m_fields[i]->ChangeValue(m_numbers[i].Show(GetMember(m_settings, LayoutFields[i].member)));
}

void SettingsDialog::OnBrowseExportFolder(wxCommandEvent&)
{
    // An empty result means the chooser was cancelled.
    const wxString folder = ChooseFolder(wxT("Choose export folder"), ExportFolder, this);
    if (folder.empty())
        return;
    // Stored at once: Cancel does not undo a folder chosen here.
    ExportFolder = folder;
    m_folder->ChangeValue(folder);
}

void SettingsDialog::Refuse(int field, const wxString& problem)
{
    // With an empty problem no message is shown, but the field still receives the focus.
    if (!problem.empty())
        ShowMessage(problem + wxT(" Correct it and press OK again."), wxT("Warning"), wxOK | wxICON_WARNING,
                    this);
    if (field >= 0) {
        // Focus plus a full selection lets the user type over the refused value.
        m_fields[field]->SetFocus();
        m_fields[field]->SelectAll();
    }
}

void SettingsDialog::OnOK(wxCommandEvent&)
{
    // Fields the user didn't edit keep the working copy's full precision.
    LayoutValues values = m_settings;
    // Boxes are read in order. The first one Whole refuses ends OK with the focus on it, and
    // `values` is dropped, so the working copy stays as it was.
    for (int i = 0; i < NumberCount; ++i) {
        double value = 0.0;
        if (!m_numbers[i].Whole(m_fields[i]->GetValue(), value))
            return Refuse(i, wxString()); // the dialog stays open on the field to correct
        SetMember(values, LayoutFields[i].member, value);
    }
    values.bUseMetric = m_metric->GetValue();
    // The dialog keeps nothing a settings file would refuse: every layout it stores saves to a file that
    // opens again.
    const wxString outOfBounds = LayoutBoundsProblemOf(values);
    if (!outOfBounds.empty())
        return Refuse(-1, outOfBounds);
    // The field rules are checked only after the bounds have passed.
    const int broken = FirstBrokenField(values);
    if (broken >= 0)
        return Refuse(broken, BrokenFieldMessage(values, broken));

    // Only after every check has passed is the working copy replaced.
    m_settings = values;
    StoreLayoutSettings(m_settings);
    if (m_settings.bUseMetric != m_bMetricAtOpen)
        m_host.ConvertObjectUnits(!m_settings.bUseMetric);
    m_host.RecalcLayout(); // the shared sheet rule repairs what doesn't fit
    EndDialog(wxID_OK);
}

bool RunSettingsDialog(wxWindow* mainWindow, LayoutHost& host)
{
    SettingsDialog dialog(mainWindow, host);
    // Cancel returns false without repainting.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    host.RepaintCanvas();
    return true;
}
