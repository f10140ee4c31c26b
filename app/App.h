#pragma once

#include <memory>
#include <wx/app.h>
#include <wx/snglinst.h>

class wxCorvinaFrame;

// The application: one running copy per user, which builds and shows the main window.
class wxCorvinaApp : public wxApp
{
  public:
    ~wxCorvinaApp() override;
    // True when the main window is up; false (ending the program) when another copy runs.
    bool OnInit() override;
    int OnExit() override;

    wxCorvinaFrame* m_frame = nullptr; // the top-level window destroys itself
    std::unique_ptr<wxSingleInstanceChecker> m_checker;
};

// The running application once it has found no other copy; printing reaches the frame through it.
extern wxCorvinaApp* pApp;

// Takes the program's single-instance lock into `checker`; the lock lives in lockFolder, by default the
// home folder, so one copy runs per home folder. When another copy holds it, says so in a message box,
// leaves `checker` empty and returns false.
bool TakeSingleInstanceLock(std::unique_ptr<wxSingleInstanceChecker>& checker,
                            const wxString& lockFolder = wxString());
