#pragma once

#include <functional>
#include <wx/string.h>

// The status line of the main window as the drawing code sees it. The frame installs a sink that sets
// its status control; until then (and in tests without a frame) messages go nowhere.
using StatusLineSink = std::function<void(const wxString&)>;

void InstallStatusLine(StatusLineSink sink);

// Shows the text in the status line. On the GUI thread the sink runs at once; from any other thread
// a copy of the text is posted to the GUI thread, so the control is only ever touched there.
void ShowStatusText(const wxString& text);
