// The program's entry: quiet toolkit assertions, informative logging, the locale the database drivers
// would set, and a plain word when there is no display to open the window on.
#include <cstdio>
#include <cstdlib>
#include <wx/log.h>

#include "app/App.h"
#include "data/odbc/DriverLocale.h"

wxIMPLEMENT_APP_NO_MAIN(wxCorvinaApp);

int main(int argc, char** argv)
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "Quillon Solvane needs a graphical display: run it on a desktop session, or "
                             "under a virtual one with xvfb-run ./run.sh\n");
        return 1;
    }
    // Before the toolkit starts a thread of its own, and before any data source's thread.
    SetLocaleForDrivers();
    wxSetAssertHandler(nullptr);
    wxLog::SetLogLevel(wxLOG_Info);
    return wxEntry(argc, argv);
}
