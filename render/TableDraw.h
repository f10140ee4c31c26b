#pragma once

#include <functional>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

class wxGraphicsContext;

// The table's pattern picture at the relative path ("\image\wave.png", under the working directory),
// scaled with high quality to whole part of (factor * height) pixels high, keeping its aspect. A missing,
// unreadable or unscalable picture is reported through the table prompt and gives an empty image.
// Returns an image rather than a bitmap, so the PDF worker can use it too.
wxImage LoadScaledImage(const wxString& relativePath, double height, int factor);

// Repeats the pattern along the line from start to end (whole pixels), turned to its direction and
// stretched to the thickness in pixels; the last tile is squeezed into what is left of the line.
void TileBitmapAlongLine(wxGraphicsContext* gc, const wxImage& pattern, const wxPoint& start,
                         const wxPoint& end, double thickness);

// Where the table's pattern-picture failures go. By default a message box with the caption "Message"
// on the GUI thread, and the status line from the PDF worker, where no message box may open; the same
// message is not repeated on every paint until a pattern loads again. Tests install their own; an empty
// prompt restores the default.
using TablePrompt = std::function<void(const wxString& message)>;
void InstallTablePrompt(TablePrompt prompt);
