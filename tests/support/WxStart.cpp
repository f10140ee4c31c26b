#include "support/WxStart.h"

#include <X11/Xlib.h>
#include <chrono>
#include <thread>
#include <wx/app.h>
#include <wx/init.h>

namespace
{
// GTK cannot start again once it failed to open the display, so the display is tried first, a few
// times, before wxWidgets starts once.
bool DisplayAnswers()
{
    constexpr int Attempts = 5;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (Display* display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    }
    return false;
}
} // namespace

bool StartWxForTests(int& argc, char** argv)
{
    if (!DisplayAnswers())
        return false;
    wxApp::SetInstance(new wxApp());
    return wxEntryStart(argc, argv);
}
