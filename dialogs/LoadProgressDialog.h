#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <wx/dialog.h>

#include "data/LoadProgress.h"

class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

// The window a data source's counting run or load shows while it works: the rows read so far and a
// Cancel button. It appears once the work has lasted a moment, and keeps every other window of the
// program disabled while it is up. Cancel (or the window's close box) is heard at the next call, a fraction
// of a second later, and the work ends there for an SQLite file or a server whose driver cancels the call
// it is in (PostgreSQL's and MariaDB's do); MDBTools' driver (Access files) ends no call, so the work ends
// only once that call returns.
class LoadProgressDialog : public wxDialog, public LoadProgress
{
  public:
    // `totalRows`: the rows the work will read, 0 when it does not know (the counting run).
    LoadProgressDialog(wxWindow* parent, const wxString& what, std::uint64_t totalRows);
    ~LoadProgressDialog() override;

    bool Continue(std::uint64_t rowsSoFar) override;
    // True once the user pressed Cancel.
    bool Cancelled() const { return m_bCancelled; }

    wxButton* m_cancelButton = nullptr;

  private:
    void OnCancel(wxCommandEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    void ShowRows(std::uint64_t rowsSoFar);

    wxString m_strWhat;
    std::uint64_t m_nTotalRows;
    wxStaticText* m_rowsText = nullptr;
    wxGauge* m_gauge = nullptr;
    std::unique_ptr<wxWindowDisabler> m_pDisabler;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastShown;
    bool m_bCancelled = false;
};
