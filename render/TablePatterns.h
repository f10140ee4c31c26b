#pragma once

#include <functional>
#include <memory>
#include <string>
#include <wx/image.h>
#include <wx/string.h>

// A table pattern picture scaled for one band thickness. The image is shared read-only between the canvas,
// the outputs and the PDF export's worker, so it is passed on by reference, never copied (wxImage counts
// its references without a lock). The key names its contents (file, its stamp and the size) for the PDF.
struct ScaledPattern {
    std::shared_ptr<const wxImage> image; // null when there is no picture to draw
    std::string key;
};

// The table's pattern picture at the relative path ("\image\wave.png", under the working directory),
// scaled with high quality to whole part of (factor * height) pixels high, keeping its aspect. The file is
// decoded once and each size scaled once, and kept until the file changes on disk; the canvas, the outputs
// and the PDF reuse them for every cell. A missing, unreadable or unscalable picture is reported through
// the table prompt and gives no image. Usable on any thread.
ScaledPattern LoadScaledImage(const wxString& relativePath, double height, int factor);

// Where the table's pattern-picture failures go. By default a message box with the caption "Message"
// on the GUI thread, and the status line from the PDF worker, where no message box may open; the same
// message is not repeated on every paint until a pattern loads again. Tests install their own; an empty
// prompt restores the default.
using TablePrompt = std::function<void(const wxString& message)>;
void InstallTablePrompt(TablePrompt prompt);
