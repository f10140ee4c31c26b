// The PDF export's worker: the result comes back on the GUI thread, one export at a time, and a worker
// destroyed while its completion is queued drops it.

#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <wx/app.h>
#include <wx/filename.h>

#include "app/logic/PdfExportWorker.h"
#include "objects/LayoutSettings.h"
#include "platform/PdfDocument.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{

class PdfExportWorkerTest : public ::testing::Test
{
  protected:
    PdfExportWorkerTest()
    {
        // Thirty records over the start layout make a run of several pages; the first test expects
        // three.
        LayoutSettingsGuard::SetStartValues();
        nTotalRecords = 30;
        m_folder = wxString::FromUTF8(TemporaryPath("-worker"));
        wxMkdir(m_folder);
    }
    ~PdfExportWorkerTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    LayoutSettingsGuard m_guard;
    wxString m_folder;
};

TEST_F(PdfExportWorkerTest, OneExportAtATimeWithItsResultOnTheGuiThread)
{
    // The shared future is the gate the drawing callback waits on. It holds the worker at its
    // first label, so the export is certainly still running when the second Start is tried.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::thread::id drawingThread;
    int finished = 0;
    std::thread::id finishingThread;
    PdfExportResult result;

    PdfExportWorker worker;
    wxString error;
    ASSERT_TRUE(worker.Start(
        m_folder + wxT("/run.pdf"),
        [&](const wxString& base) {
            return WritePdfParts(base, [&](PdfDocument& pdf, double x, double y, long long) {
                // This blocks the worker thread, not the test thread, until release.set_value().
                released.wait();
                drawingThread = std::this_thread::get_id();
                pdf.Rect(x, y, 1, 1);
            });
        },
        [&](const PdfExportResult& done) {
            ++finished;
            finishingThread = std::this_thread::get_id();
            result = done;
        },
        &error))
        << error;
    EXPECT_TRUE(worker.Running());
    // A second Start while one export runs is refused and explains why in error.
    EXPECT_FALSE(worker.Start(
        m_folder + wxT("/other"), [](const wxString&) { return PdfExportResult(); },
        [](const PdfExportResult&) {}, &error));
    EXPECT_EQ(error, wxT("A PDF export is still running."));

    release.set_value();
    // Wait joins the worker, but the completion is posted to the GUI event queue rather than
    // called. Hence finished stays 0 until ProcessPendingEvents runs it on this thread.
    worker.Wait();
    EXPECT_FALSE(worker.Running());
    EXPECT_EQ(finished, 0); // not before the GUI thread handles its queue
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(finishingThread, std::this_thread::get_id());
    EXPECT_NE(drawingThread, std::this_thread::get_id());
    EXPECT_TRUE(result.Completed());
    ASSERT_EQ(result.written.size(), 1u);
    // The worker writes the first part under the given path with "_1.pdf" appended.
    EXPECT_EQ(result.written[0], m_folder + wxT("/run.pdf_1.pdf"));
    EXPECT_EQ(PdfPageCount(result.written[0].ToStdString()), 3);
}

TEST_F(PdfExportWorkerTest, DestroyingTheWorkerWaitsAndDropsTheQueuedCompletion)
{
    int finished = 0;
    bool drewAll = false;
    {
        PdfExportWorker worker;
        wxString error;
        // The worker leaves scope while it is still drawing. Its destructor must wait for the
        // whole run, since drewAll becomes true only if record 29 is drawn last.
        ASSERT_TRUE(worker.Start(
            m_folder + wxT("/gone"),
            [&](const wxString& base) {
                return WritePdfParts(base, [&](PdfDocument&, double, double, long long record) {
                    // The 2 ms per label keeps the 30-record run going well past the end of the
                    // scope.
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    drewAll = record == 29;
                });
            },
            [&](const PdfExportResult&) { ++finished; }, &error));
    }
    EXPECT_TRUE(drewAll);
    // The completion queued during the run is handled here, and it must not call the callback of
    // the destroyed worker.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(finished, 0);
}

} // namespace
