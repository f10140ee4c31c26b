/*
 * Runs a nested toolkit event loop until a one-shot timer exits it.
 */
#include "support/EventLoop.h"

#include <wx/evtloop.h>
#include <wx/timer.h>

void RunEventLoop(int milliseconds)
{
    wxGUIEventLoop loop;
    wxTimer end;
    end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    end.StartOnce(milliseconds);
    loop.Run();
}
