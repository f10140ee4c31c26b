#pragma once

#include <wx/arrstr.h>
#include <wx/log.h>

// While it lives, keeps what is logged at warning level and above (the wizard's words and the sources'
// causes) from the log's window, which shows a long text cut short; the wizard then shows it whole in
// one message of its own. Restores the previous log target when it ends.
class WizardStepLog : public wxLog
{
  public:
    WizardStepLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~WizardStepLog() override { wxLog::SetActiveTarget(m_previous); }
    WizardStepLog(const WizardStepLog&) = delete;
    WizardStepLog& operator=(const WizardStepLog&) = delete;

    // The message to show: the last failure first (the wizard's own words and cause), then the others
    // under "Details:", each whole; empty when nothing failed.
    wxString Message() const;

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;

  private:
    wxLog* m_previous;
    wxArrayString m_failures;
};
