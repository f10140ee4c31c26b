// The printer chosen in the print dialog goes away while the dialog is open, and Print is pressed: GTK
// closes the dialog as if printing went ahead, but makes no job. The frame must say so.
//
// A second queue of the private print server (scripts/test-printer.sh) is made the default, so the
// dialog opens on it; it is deleted with lpadmin while the dialog shows, and once the dialog has
// noticed, Print is pressed through GTK. The test's own queue is the default again afterwards.

#include <cstdlib>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <set>
#include <string>

#include "OutputTestSupport.h"
#include "PrintQueue.h"
#include "app/window/FrameFixture.h"
#include "objects/LayoutSettings.h"
#include "support/PdfRender.h"

namespace
{

const char* const VanishingQueue = "QuillonVanishing";
// Polls of the dialog, 100 ms apart: GTK's print backend sees a queue go within a few seconds.
constexpr int MaxPolls = 600;

// Removes the queue once the dialog shows it chosen, then presses Print once no printer is chosen.
struct DialogDriver {
    int polls = 0;
    bool removed = false;
    bool pressed = false;
};

GtkPrintUnixDialog* OpenPrintDialog()
{
    GList* windows = gtk_window_list_toplevels();
    GtkPrintUnixDialog* dialog = nullptr;
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            dialog = GTK_PRINT_UNIX_DIALOG(w->data);
    g_list_free(windows);
    return dialog;
}

gboolean DriveDialog(gpointer data)
{
    auto* driver = static_cast<DialogDriver*>(data);
    GtkPrintUnixDialog* dialog = OpenPrintDialog();
    if (++driver->polls > MaxPolls) { // the steps did not come about: close the dialog, the test fails
        if (dialog)
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }
    if (!dialog)
        return G_SOURCE_CONTINUE;
    GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(dialog);
    if (!driver->removed) {
        if (chosen && std::string(gtk_printer_get_name(chosen)) == VanishingQueue) {
            driver->removed = std::system((std::string("lpadmin -x ") + VanishingQueue).c_str()) == 0;
        }
        return G_SOURCE_CONTINUE;
    }
    if (chosen)
        return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    driver->pressed = true;
    return G_SOURCE_REMOVE;
}

class VanishedPrinterTest : public FrameTest
{
};

} // namespace

TEST_F(VanishedPrinterTest, PrintToAPrinterThatWentAwayIsReported)
{
    const std::string output = PrintOutputFolder();
    if (output.empty())
        GTEST_SKIP() << "No private print queue: run the tests through scripts/test-printer.sh (./test.sh).";
    const std::string folder = TemporaryPath("-vanishing-queue");
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    ASSERT_EQ(std::system((std::string("lpadmin -p ") + VanishingQueue + " -E -v 'quillonpdf:" + folder +
                           "' -m raw 2>/dev/null && lpadmin -d " + VanishingQueue)
                              .c_str()),
              0);
    Build();
    OneLabelSheets(2);
    m_frame->m_showPrintDialog = true;
    const std::set<std::string> before = PrintedFiles(output);

    DialogDriver driver;
    const guint source = g_timeout_add(100, DriveDialog, &driver);
    wxCommandEvent click(wxEVT_BUTTON, ID_PRINT);
    EXPECT_TRUE(WithinPrintTimeout([&] {
        m_frame->OnPrint(click);
        return true;
    }));
    if (!driver.pressed)
        g_source_remove(source);
    const char* testQueue = std::getenv("QUILLON_TEST_PRINTER");
    std::system((std::string("lpadmin -d ") + (testQueue ? testQueue : "QuillonTestPdf")).c_str());
    std::system((std::string("lpadmin -x ") + VanishingQueue + " 2>/dev/null").c_str());
    std::system(("rm -rf '" + folder + "'").c_str());

    ASSERT_TRUE(driver.removed);
    ASSERT_TRUE(driver.pressed);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Printing Failed"));
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("Nothing was printed: the printer is no longer available. "
                                                 "Choose an available printer and print again."));
    EXPECT_EQ(PrintedFiles(output), before);
}
