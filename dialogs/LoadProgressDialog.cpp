#include "dialogs/LoadProgressDialog.h"

#include <algorithm>
#include <string>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace
{
// Work shorter than this shows no window at all.
constexpr std::chrono::milliseconds ShowAfter(250);
// How often the window is brought up to date and the user's clicks are taken: often enough that a
// Cancel is answered at once, seldom enough that the work hardly notices.
constexpr std::chrono::milliseconds UpdateEvery(100);
constexpr int GaugeRange = 1000;

// Rows in the C locale, whatever the user's: digits only.
wxString RowText(std::uint64_t rows)
{
    return wxString::FromUTF8(std::to_string(static_cast<unsigned long long>(rows)));
}
} // namespace

LoadProgressDialog::LoadProgressDialog(wxWindow* parent, const wxString& what, std::uint64_t totalRows,
                                       bool showsRows)
    : wxDialog(parent, wxID_ANY, wxT("Database Connection Wizard"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX),
      m_strWhat(what), m_nTotalRows(totalRows), m_bShowsRows(showsRows),
      m_started(std::chrono::steady_clock::now())
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* whatText = new wxStaticText(this, wxID_ANY, what);
    m_rowsText = new wxStaticText(this, wxID_ANY, wxString());
    m_gauge = new wxGauge(this, wxID_ANY, GaugeRange);
    m_cancelButton = new wxButton(this, wxID_CANCEL, wxT("Cancel"));
    sizer->Add(whatText, 0, wxALL | wxEXPAND, 10);
    sizer->Add(m_rowsText, 0, wxLEFT | wxRIGHT | wxEXPAND, 10);
    sizer->Add(m_gauge, 0, wxALL | wxEXPAND, 10);
    sizer->Add(m_cancelButton, 0, wxALL | wxALIGN_RIGHT, 10);
    ShowRows(0);
    SetSizerAndFit(sizer);
    // Room for the longest row count, so the window does not grow as the count does.
    SetMinClientSize(wxSize(GetClientSize().x + GetTextExtent(wxT("000000000000")).x, -1));
    Fit();
    CentreOnParent();
    m_cancelButton->Bind(wxEVT_BUTTON, &LoadProgressDialog::OnCancel, this);
    Bind(wxEVT_CLOSE_WINDOW, &LoadProgressDialog::OnCloseBox, this);
}

LoadProgressDialog::~LoadProgressDialog() = default;

bool LoadProgressDialog::Continue(std::uint64_t rowsSoFar)
{
    const wxEventLoopGuarantor loop;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_started < ShowAfter) {
        // The windows repaint; a click waits in the queue, handled once the work is done.
        wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI);
        return !m_bCancelled;
    }
    if (!IsShown()) {
        Show();
        // Only this window takes clicks while the work runs: the wizard cannot be used, nor closed.
        m_pDisabler = std::make_unique<wxWindowDisabler>(this);
    }
    if (now - m_lastShown >= UpdateEvery) {
        m_lastShown = now;
        ShowRows(rowsSoFar);
        Update();
    }
    // Also after a Cancel, while the work ends: the window keeps repainting.
    wxEventLoopBase::GetActive()->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    return !m_bCancelled;
}

void LoadProgressDialog::ShowRows(std::uint64_t rowsSoFar)
{
    if (!m_bShowsRows) {
        m_gauge->Pulse();
        return;
    }
    if (m_nTotalRows > 0) {
        m_rowsText->SetLabel(RowText(rowsSoFar) + wxT(" of ") + RowText(m_nTotalRows) + wxT(" records read"));
        m_gauge->SetValue(
            static_cast<int>(std::min<std::uint64_t>(rowsSoFar, m_nTotalRows) * GaugeRange / m_nTotalRows));
    } else {
        m_rowsText->SetLabel(RowText(rowsSoFar) + wxT(" records so far"));
        m_gauge->Pulse();
    }
}

void LoadProgressDialog::OnCancel(wxCommandEvent&)
{
    m_bCancelled = true;
    m_cancelButton->Disable();
}

void LoadProgressDialog::OnCloseBox(wxCloseEvent&)
{
    m_bCancelled = true;
}
