/*
 * One process-wide sink lives in a function-local static; InstallStatusLine replaces it and
 * ShowStatusText copies it on each call. Off the GUI thread with no application object, the text
 * is dropped.
 */
#include "objects/StatusLine.h"

#include <wx/app.h>
#include <wx/thread.h>

namespace
{
StatusLineSink& Sink()
{
    static StatusLineSink sink;
    return sink;
}
} // namespace

void InstallStatusLine(StatusLineSink sink)
{
    Sink() = std::move(sink);
}

void ShowStatusText(const wxString& text)
{
    const StatusLineSink sink = Sink();
    if (!sink)
        return;
    if (wxThread::IsMain()) {
        sink(text);
    } else if (wxTheApp) {
        const wxString copy = text.Clone();
        wxTheApp->CallAfter([sink, copy] { sink(copy); });
    }
}
