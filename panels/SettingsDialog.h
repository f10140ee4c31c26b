#pragma once

#include <array>

#include <wx/dialog.h>

#include "panels/logic/LayoutValues.h"
#include "panels/logic/NumberField.h"

class LayoutHost;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// "Quillon Settings": all of LayoutSettings at once, on a working copy. Switching the unit converts the
// copy's lengths; OK stores the copy, converts the design when the unit changed and recalculates the
// layout through the host. Browse stores the export folder at once.
class SettingsDialog : public wxDialog
{
  public:
    static constexpr int NumberCount = 13; // total records, ten lengths, columns and rows
    static constexpr int LengthCount = 10;

    SettingsDialog(wxWindow* parent, LayoutHost& host);
    ~SettingsDialog() override;

    void OnUnitChanged(wxCommandEvent& event);
    // Writes the thirteen numbers of the working copy into their fields.
    void RefreshValues();
    void OnBrowseExportFolder(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    // The controls, for tests.
    wxRadioButton* MetricButton() const { return m_metric; }
    wxRadioButton* ImperialButton() const { return m_imperial; }
    wxTextCtrl* FolderField() const { return m_folder; }
    wxTextCtrl* NumberFieldAt(int index) const { return m_fields[index]; }
    wxStaticText* CaptionAt(int index) const { return m_captions[index]; }
    wxWindow* BrowseButton() const { return m_browse; }
    const LayoutValues& WorkingCopy() const { return m_settings; }

  private:
    void UpdateCaptions(bool metric);
    // Keeps the dialog open: shows problem (unless empty) and puts the focus on field (unless -1).
    void Refuse(int field, const wxString& problem);

    LayoutHost& m_host;
    LayoutValues m_settings;
    bool m_bMetricAtOpen;
    wxRadioButton* m_metric = nullptr;
    wxRadioButton* m_imperial = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxWindow* m_browse = nullptr;
    std::array<wxTextCtrl*, NumberCount> m_fields{};
    std::array<wxStaticText*, NumberCount> m_captions{};
    std::array<NumberField, NumberCount> m_numbers;
};

// The toolbar's settings button: shows the dialog modally over the main window and repaints the canvas
// after OK. Returns true after OK, so that the caller can show the new values in an open sheet panel.
bool RunSettingsDialog(wxWindow* mainWindow, LayoutHost& host);
