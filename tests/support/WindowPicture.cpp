#include "support/WindowPicture.h"

#include <cairo.h>
#include <gtk/gtk.h>
#include <wx/filename.h>
#include <wx/toplevel.h>
#include <wx/window.h>

bool SaveWindowPicture(wxWindow* window, const wxString& path, const wxRect& area)
{
    GtkWidget* widget = window->GetHandle();
    if (!widget || !gtk_widget_get_realized(widget))
        return false;
    // The window that holds it is drawn, so that the picture shows the backgrounds behind the window too.
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0;
    if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y))
        return false;
    // GTK draws nothing while a size change waits for the next frame: lay the window out now.
    if (GTK_IS_CONTAINER(top))
        gtk_container_check_resize(GTK_CONTAINER(top));
    const wxRect whole(0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget));
    const wxRect part = area.IsEmpty() ? whole : area.Intersect(whole);
    if (part.IsEmpty())
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.width, part.height);
    cairo_t* cr = cairo_create(surface);
    // Where no control draws, the window's own colour, which wxGTK leaves to the screen.
    const wxColour background = wxGetTopLevelParent(window)->GetBackgroundColour();
    cairo_set_source_rgb(cr, background.Red() / 255.0, background.Green() / 255.0, background.Blue() / 255.0);
    cairo_paint(cr);
    cairo_translate(cr, -(x + part.x), -(y + part.y));
    gtk_widget_draw(top, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool saved = cairo_surface_write_to_png(surface, path.utf8_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return saved;
}

bool SaveScreenshot(wxWindow* window, const wxString& name, const wxRect& area)
{
    const wxString folder = wxString::FromUTF8(QUILLON_BUILD_DIR "/screenshots");
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return SaveWindowPicture(window, folder + wxT("/") + name + wxT(".png"), area);
}
