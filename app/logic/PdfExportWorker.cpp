/*
 * Runs one writer of PDF part files at a time on its own thread and hands the result to the GUI
 * thread through wxTheApp->CallAfter. m_running refuses a second start while one runs. m_alive is
 * shared with every queued completion and cleared by the destructor after the join, so a
 * completion still queued then skips onFinished.
 */
#include "app/logic/PdfExportWorker.h"

#include <system_error>
#include <wx/app.h>

PdfExportWorker::~PdfExportWorker()
{
    // Join before clearing the flag: the thread's lambda writes m_running through `this`, so the
    // object must outlive it.
    Wait();
    *m_alive = false;
}

void PdfExportWorker::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool PdfExportWorker::Start(const wxString& basePath, PartsWriter writeParts,
                            std::function<void(const PdfExportResult&)> onFinished, wxString* error)
{
    if (m_running) {
        *error = wxT("A PDF export is still running.");
        return false;
    }
    // Joins a thread that has finished but not yet been joined; assigning a new thread to a
    // joinable std::thread would call std::terminate.
    Wait();
    m_running = true;
    // wxString is not safe to share between threads: the worker gets its own copy of the path.
    const std::string path = basePath.utf8_string();
    const std::shared_ptr<bool> alive = m_alive;
    try {
        m_thread = std::thread(
            [this, path, writeParts = std::move(writeParts), onFinished = std::move(onFinished), alive] {
                PdfExportResult result = writeParts(wxString::FromUTF8(path));
                // Cleared before the completion is queued, so a Start made from onFinished is not
                // refused; its Wait then joins this thread.
                m_running = false;
                // With no application object no completion is queued and the result is dropped.
                if (wxTheApp)
                    wxTheApp->CallAfter([alive, onFinished, result] {
                        if (*alive)
                            onFinished(result);
                    });
            });
    } catch (const std::system_error& failure) {
        // std::thread throws std::system_error when no thread can be made; the flag set above is
        // reset so later starts are not refused.
        m_running = false;
        *error = wxString::Format(wxT("The PDF export could not be started: %s"), failure.what());
        return false;
    }
    return true;
}
