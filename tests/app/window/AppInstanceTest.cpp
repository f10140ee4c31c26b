#include <cstdlib>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "app/App.h"
#include "app/window/FrameFixture.h"
#include "layout/SheetLayout.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "support/WindowPicture.h"

namespace
{

// The lock file the program's single-instance check keeps in the home folder, with the holder's id.
bool LockHeldBy(const wxString& home, long pid)
{
    const wxString path = home + wxT("/Quillon");
    if (!wxFileExists(path))
        return false;
    wxFFile lock(path, wxT("rb"));
    char content[32] = {};
    return lock.IsOpened() && lock.Read(content, sizeof content - 1) > 0 && std::atol(content) == pid;
}

void Wait(int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        wxYield();
        wxMilliSleep(20);
    }
}

// A home folder of the test's own: the copies of the program the test starts take their lock there,
// never meeting a copy the user (or another test run) has open. The test's own process keeps its home.
class PrivateHome
{
  public:
    PrivateHome()
    {
        m_folder = wxFileName::CreateTempFileName(wxT("quillon-home"));
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
    }
    ~PrivateHome() { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    const wxString& Folder() const { return m_folder; }

  private:
    wxString m_folder;
};

// Ends the copy of the program a test started, however the test ends: a failed check must not leave it
// running, holding the test run until its time limit.
class StartedCopy
{
  public:
    explicit StartedCopy(long pid) : m_pid(pid) {}
    ~StartedCopy()
    {
        if (m_pid <= 0 || !wxProcess::Exists(m_pid))
            return;
        wxKill(m_pid, wxSIGKILL);
        for (int waited = 0; waited < 5000 && wxProcess::Exists(m_pid); waited += 100)
            Wait(100);
    }
    StartedCopy(const StartedCopy&) = delete;
    StartedCopy& operator=(const StartedCopy&) = delete;

  private:
    long m_pid;
};

} // namespace

// A second copy started while one runs says so and ends; the first copy keeps running, and once it has
// ended a new copy starts normally. All of it in a home folder of its own, so a copy of the program the
// user has open changes nothing.
TEST(AppInstanceTest, ASecondCopyIsTurnedAwayWhileTheFirstRuns)
{
    PrivateHome home;
    MessageRecorder messages;
    // Notes of the toolkit (a stale lock removed, the ended child) go to the test's output, not to a log
    // window that would wait for a click when the program ends.
    struct StderrLog {
        wxLogStderr target;
        wxLog* previous = wxLog::SetActiveTarget(&target);
        ~StderrLog() { wxLog::SetActiveTarget(previous); }
    } log;
    wxExecuteEnv environment;
    environment.cwd = RepositoryFolder();
    wxGetEnvMap(&environment.env);
    environment.env[wxT("HOME")] = home.Folder();
    const wxString program = wxString::FromUTF8(QUILLON_BUILD_DIR "/app/quillon");
    ASSERT_TRUE(wxFileExists(program));
    auto process = new wxProcess(); // deletes itself when the program ends, since it is detached
    process->Detach();
    const long first = wxExecute(program, wxEXEC_ASYNC, process, &environment);
    ASSERT_GT(first, 0);
    StartedCopy started(first);
    for (int waited = 0; waited < 30000 && !LockHeldBy(home.Folder(), first); waited += 100)
        Wait(100);
    ASSERT_TRUE(LockHeldBy(home.Folder(), first)) << "the program did not start";

    std::unique_ptr<wxSingleInstanceChecker> checker;
    EXPECT_FALSE(TakeSingleInstanceLock(checker, home.Folder()));
    EXPECT_EQ(checker, nullptr);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, wxT("Another instance of this application is already running."));
    EXPECT_EQ(messages.Messages()[0].caption, wxT("Single Instance"));
    Wait(500);
    EXPECT_TRUE(wxProcess::Exists(first));

    wxKill(first, wxSIGTERM);
    for (int waited = 0; waited < 10000 && wxProcess::Exists(first); waited += 100)
        Wait(100);
    // The killed copy left its lock behind, which the check removes with a note.
    EXPECT_TRUE(TakeSingleInstanceLock(checker, home.Folder()));
    EXPECT_EQ(messages.Messages().size(), 1u);
}

// The main window with a small design and its QR Code selected by a click, shown on the screen and saved
// as a picture for a person to look at (build/screenshots/main_window.png, which
// scripts/update-readme-picture.sh copies to docs/main_window.png for the README); the test itself checks
// that the canvas shows the sheet and that the click selected the QR Code.
TEST_F(FrameTest, ScreenshotOfTheMainWindowWithASmallDesign)
{
    Build();
    auto code128 = std::make_unique<CBarcode>(LabelPoint(0.15, 0.15), SYMBOLOGY_CODE128, wxT("QS-1024"));
    code128->m_width = 1.7;
    m_frame->m_objects.push_back(std::move(code128));
    auto qr =
        std::make_unique<CBarcode>(LabelPoint(0.15, 1.1), SYMBOLOGY_QR_CODE, wxT("https://example.org/q"));
    qr->m_width = 0.75;
    qr->m_height = 0.75;
    m_frame->m_objects.push_back(std::move(qr));
    m_frame->m_objects.push_back(
        std::make_unique<CTruetypeFont>(LabelPoint(1.0, 1.15), wxT("DejaVu Sans"), 12, wxT("Aisle 4B")));
    auto picture = std::make_unique<CPicture>(LabelPoint(1.2, 1.4), 0.5, 0.5);
    picture->SetImagePath(wxT("\\image\\logo.png"));
    m_frame->m_objects.push_back(std::move(picture));

    m_frame->SetSize(0, 0, 1600, 1000);
    m_frame->Show();
    Wait(1000);

    // A click on the middle of the QR Code in the first label, as a user selects it.
    double cellX = 0, cellY = 0;
    ForEachLabelCell(0, [&](const LabelCell& cell) {
        if (cell.column == 0 && cell.row == 0) {
            cellX = cell.x;
            cellY = cell.y;
        }
    });
    const wxPoint onQr(static_cast<int>(dCanvasOriginX + (cellX + 0.15 + 0.375) * dScreenPixelsPerUnit),
                       static_cast<int>(dCanvasOriginY + (cellY + 1.1 + 0.375) * dScreenPixelsPerUnit));
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetPosition(onQr);
        event.SetEventObject(m_frame->m_canvas);
        m_frame->m_canvas->HandleWindowEvent(event);
    }
    EXPECT_EQ(m_frame->m_selectedIndex, 1);
    Wait(1000);

    ASSERT_TRUE(SaveScreenshot(m_frame, wxT("main_window")));

    // The white sheet stands in the middle of the canvas.
    const wxImage image = Paint();
    const int x = static_cast<int>(dCanvasOriginX + 0.5 * dScreenPixelsPerUnit);
    const int y = static_cast<int>(dCanvasOriginY + 0.5 * dScreenPixelsPerUnit);
    EXPECT_GT(image.GetRed(x, y), 240);
    EXPECT_GT(image.GetBlue(x, y), 240);
}
