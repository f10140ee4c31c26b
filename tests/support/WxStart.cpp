#include "support/WxStart.h"

#include <chrono>
#include <gtk/gtk.h>
#include <thread>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{
// A refused X connection is tried again a few times. Only the display is opened here (GDK makes the
// first display it opens its default): wxWidgets then starts GTK itself, after telling it to leave the
// locale alone, which it must do before GTK starts.
bool DisplayOpened()
{
    constexpr int Attempts = 5;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (gdk_display_open(nullptr))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    }
    return false;
}
} // namespace

bool StartWxForTests(int& argc, char** argv)
{
    if (!DisplayOpened())
        return false;
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv))
        return false;
    // Logged messages go to the standard error stream: the window log target would keep them for a
    // message box that opens at exit and waits for a click that never comes.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    return true;
}
