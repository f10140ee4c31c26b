#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <wx/dialog.h>

#include "data/worker/LoadProgress.h"

class wxButton;
class wxGauge;
class wxStaticText;
class wxWindowDisabler;

// The window a data source's operation shows while it works on the source's thread (SourceWorker): what
// it does, the rows read so far and a Cancel button. It is told every few hundredths of a second; the
// program's windows repaint from the first call on, and once the work has lasted a moment the window
// appears and keeps every other window of the program disabled while it is up (clicks made before are
// kept and handled after the work). Cancel (or the window's close box) stops the work within a second,
// whatever the driver or the file does: a call that does not end is given up.
class LoadProgressDialog : public wxDialog, public LoadProgress
{
  public:
    // `totalRows`: the rows the work will read, 0 when it does not know (the counting run); without
    // `showsRows` (a connection) no rows are shown.
    LoadProgressDialog(wxWindow* parent, const wxString& what, std::uint64_t totalRows,
                       bool showsRows = true);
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
    bool m_bShowsRows;
    wxStaticText* m_rowsText = nullptr;
    wxGauge* m_gauge = nullptr;
    std::unique_ptr<wxWindowDisabler> m_pDisabler;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastShown;
    bool m_bCancelled = false;
};
