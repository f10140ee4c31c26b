#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <wx/string.h>

#include "app/logic/PdfExport.h"

// Runs the PDF export (a writer of the part files, WritePdfParts at heart) on one worker thread. The owner,
// the main window, keeps the worker as a member: destroying it waits for a running export, so the worker
// never outlives the window, and a completion still queued then is dropped.
class PdfExportWorker
{
  public:
    PdfExportWorker() = default;
    ~PdfExportWorker();
    PdfExportWorker(const PdfExportWorker&) = delete;
    PdfExportWorker& operator=(const PdfExportWorker&) = delete;

    // Writes the part files of a base path and tells how far it got; runs on the worker.
    using PartsWriter = std::function<PdfExportResult(const wxString& basePath)>;

    // Starts writing the part files of basePath. When the export ends, onFinished runs on the GUI thread
    // (through the application's call-after queue) with the result, unless the worker is gone by then.
    // False with a message, and nothing started, when an export is still running or no thread could be
    // started.
    bool Start(const wxString& basePath, PartsWriter writeParts,
               std::function<void(const PdfExportResult&)> onFinished, wxString* error);
    bool Running() const { return m_running; }
    // Blocks until the running export, if any, has ended.
    void Wait();

  private:
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    // Read and written on the GUI thread only: by the queued completion and by the destructor.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
