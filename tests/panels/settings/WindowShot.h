#pragma once

// Saves what a shown window looks like as a PNG, for looking at the window work.

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "support/WindowPicture.h"

inline bool SaveWindowShot(wxWindow* window, const wxString& path)
{
    window->Update();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
    return SaveWindowPicture(window, path);
}
