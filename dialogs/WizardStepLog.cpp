/*
 * Gathers the warnings and errors logged while one wizard step runs and joins them into a single
 * message; messages below warning level go on to the previous log target.
 */
#include "dialogs/WizardStepLog.h"

void WizardStepLog::DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&)
{
    if (level <= wxLOG_Warning)
        m_failures.Add(message);
    else if (m_previous)
        m_previous->LogTextAtLevel(level, message);
}

wxString WizardStepLog::Message() const
{
    if (m_failures.empty())
        return wxString();
    const wxString& last = m_failures.Last();
    wxString details;
    // Earlier failures whose text already appears inside the last one are skipped, so a cause the
    // wizard's own words repeat shows once.
    for (size_t i = 0; i + 1 < m_failures.size(); ++i)
        if (!last.Contains(m_failures[i]))
            details += wxT("\n") + m_failures[i];
    return details.empty() ? last : last + wxT("\n\nDetails:") + details;
}
