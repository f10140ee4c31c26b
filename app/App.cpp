#include "app/App.h"

#include <csignal>
#include <wx/image.h>

#include "app/Frame.h"
#include "data/worker/SourceWorker.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

wxCorvinaApp* pApp = nullptr;

bool TakeSingleInstanceLock(std::unique_ptr<wxSingleInstanceChecker>& checker, const wxString& lockFolder)
{
    checker = std::make_unique<wxSingleInstanceChecker>(wxT("Quillon"), lockFolder);
    if (!checker->IsAnotherRunning())
        return true;
    ShowMessage(wxT("Another instance of this application is already running."), wxT("Single Instance"),
                wxOK | wxICON_INFORMATION);
    checker.reset();
    return false;
}

wxCorvinaApp::~wxCorvinaApp() = default;

bool wxCorvinaApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    if (!TakeSingleInstanceLock(m_checker))
        return false;
    // Past a file size limit (ulimit -f) an export's write then fails as on a full disk and is reported,
    // instead of the signal ending the program and the design with it.
    std::signal(SIGXFSZ, SIG_IGN);
    pApp = this;
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxBMPHandler);
    m_frame = new wxCorvinaFrame(wxT("Quillon Solvane"));
    bLabelView = false;
    m_frame->RecalcLayout();
    m_frame->Show();
    return true;
}

int wxCorvinaApp::OnExit()
{
    m_checker.reset();
    // Before the toolkit and the libraries are taken down under a data source's call that was given up.
    return SourceWorker::EndWithoutGivenUpWorkers(0);
}
