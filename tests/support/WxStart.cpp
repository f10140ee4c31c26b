#include "support/WxStart.h"

#include <chrono>
#include <gtk/gtk.h>
#include <thread>
#include <wx/app.h>
#include <wx/init.h>

namespace
{
// GTK opens its display again on every call until it succeeds; wxWidgets, once failed, cannot start
// again. So GTK is brought up first, with a few tries, and wxWidgets then finds it running.
bool GtkStarted()
{
    constexpr int Attempts = 5;
    for (int attempt = 1; attempt <= Attempts; ++attempt) {
        if (gtk_init_check(nullptr, nullptr))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
    }
    return false;
}
} // namespace

bool StartWxForTests(int& argc, char** argv)
{
    if (!GtkStarted())
        return false;
    wxApp::SetInstance(new wxApp());
    return wxEntryStart(argc, argv);
}
