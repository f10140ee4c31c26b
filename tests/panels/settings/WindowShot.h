#pragma once

// Saves what a shown window looks like on the X display as a PNG, for looking at the window work.

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

inline bool SaveWindowShot(wxWindow* window, const wxString& path)
{
    window->Update();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
    GdkWindow* gdk = gtk_widget_get_window(window->GetHandle());
    if (!gdk)
        return false;
    const wxSize size = window->GetSize();
    GdkPixbuf* pixels = gdk_pixbuf_get_from_window(gdk, 0, 0, size.x, size.y);
    if (!pixels)
        return false;
    const bool saved = gdk_pixbuf_save(pixels, path.utf8_str(), "png", nullptr, nullptr);
    g_object_unref(pixels);
    return saved;
}
