#pragma once

// Pictures of shown windows for a person to look at. GTK draws the window into an image of its own
// instead of reading the screen back: the tests share one display, and a window of another test that
// lies over this one would show in a picture read from the screen.

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

// Draws the shown `window` with everything in it (or only the part `area` of it, in the window's own
// coordinates) and saves it as a PNG at `path`; false when it could not be drawn or saved.
bool SaveWindowPicture(wxWindow* window, const wxString& path, const wxRect& area = wxRect());

// The same, into build/screenshots/<name>.png.
bool SaveScreenshot(wxWindow* window, const wxString& name, const wxRect& area = wxRect());
