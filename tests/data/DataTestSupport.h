#pragma once

// Shared pieces of the data tests: text stores made from values, a store's values read back, a log
// target that collects what the code under test logs, and a progress that stops a run.

#include <cstdint>
#include <memory>
#include <vector>
#include <wx/arrstr.h>
#include <wx/log.h>

#include "data/ColumnBinding.h"
#include "data/stores/CStringMemoryPool.h"
#include "data/worker/LoadProgress.h"

// A text store holding the values in order, written as the data sources write them.
inline std::unique_ptr<CStringMemoryPool> MakeTextStore(const std::vector<wxString>& values)
{
    auto store = std::make_unique<CStringMemoryPool>(4096, static_cast<int>(values.size()), UINT64_MAX);
    for (const wxString& value : values) {
        const wxScopedCharBuffer utf8 = value.utf8_str();
        store->Append(utf8.data(), utf8.length() + 1);
    }
    return store;
}

// Every value of a binding's store, in order.
inline std::vector<wxString> Values(const ColumnBinding& binding)
{
    const wxArrayString values = binding.pPool->GetStrings(0, 0);
    return std::vector<wxString>(values.begin(), values.end());
}

// Collects the log's messages (with their levels) while it lives, then restores the previous target.
class LogCollector : public wxLog
{
  public:
    LogCollector() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~LogCollector() override { wxLog::SetActiveTarget(m_previous); }

    bool Holds(wxLogLevel level, const wxString& part) const
    {
        for (size_t i = 0; i < messages.size(); ++i)
            if (levels[i] == level && messages[i].Contains(part))
                return true;
        return false;
    }

    wxArrayString messages;
    std::vector<wxLogLevel> levels;

  protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& message) override
    {
        levels.push_back(level);
        messages.Add(message);
    }

  private:
    wxLog* m_previous;
};

// Stops the run at its `stopAt`-th call and counts the calls, those after the stop too.
struct StoppingProgress : LoadProgress {
    explicit StoppingProgress(int stopAt) : stopAt(stopAt) {}
    bool Continue(std::uint64_t) override { return ++calls < stopAt; }
    int stopAt;
    int calls = 0;
};
