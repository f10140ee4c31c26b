// PDF export, image export and render_barcode on a disk that fills up while they write: each failure is
// reported, no half-written file is left, and a file the run would have replaced stays byte for byte.
// The full disk is a FileSizeLimit; render_barcode gets the same limit from the shell (ulimit -f), with
// the signal such a limit sends at its default action (ending the process): the tool must not die of it.

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "OutputTestSupport.h"
#include "app/logic/ImageExport.h"
#include "app/logic/PdfExport.h"
#include "objects/LayoutSettings.h"
#include "platform/PdfDocument.h"
#include "support/FileSizeLimit.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/RenderTool.h"

namespace
{

// Every output below is several kilobytes: a limit of 512 bytes lets each write start and fail part way.
constexpr rlim_t FullAfterBytes = 512;

std::string Contents(const wxString& path)
{
    std::ifstream file(path.fn_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FullDiskTest : public ::testing::Test
{
  protected:
    FullDiskTest()
    {
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxString::FromUTF8(TemporaryPath("-fulldisk"));
        wxMkdir(m_folder);
    }
    ~FullDiskTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // The names of the files in the folder, sorted: a left-over temporary file shows here.
    wxArrayString Files() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxEmptyString, wxDIR_FILES);
        files.Sort();
        return files;
    }

    LayoutSettingsGuard m_guard;
    wxString m_folder;
};

// A re-export of two parts fails on the full disk: both are reported, both earlier files are unchanged.
TEST_F(FullDiskTest, PdfExportFailsAndKeepsThePreviousFiles)
{
    OneLabelSheets(60);
    TestDesign design;
    const wxString base = PdfBasePath(m_folder + wxT("/labels.pdf"));
    const auto draw = [&](PdfDocument& pdf, double x, double y, long long record) {
        design.DrawToPdf(pdf, x, y, record);
    };
    ASSERT_TRUE(WritePdfParts(base, draw).Completed());
    const wxArrayString before = Files();
    ASSERT_EQ(before.size(), 2u);
    const std::string first = Contents(before[0]), second = Contents(before[1]);

    nTotalRecords = 55; // a different document, so a replaced file would show
    PdfExportResult result;
    {
        FileSizeLimit full(FullAfterBytes);
        ASSERT_TRUE(full.Active());
        result = WritePdfParts(base, draw);
    }
    EXPECT_FALSE(result.Completed());
    EXPECT_TRUE(result.written.empty());
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_NE(result.failures[0].Find(wxT("File too large")), wxNOT_FOUND) << result.failures[0];
    const ExportMessage message = PdfExportMessage(result);
    EXPECT_EQ(message.caption, wxT("Export Failed"));
    EXPECT_NE(message.message.Find(PdfPartPath(base, 2)), wxNOT_FOUND);

    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Contents(before[0]), first);
    EXPECT_EQ(Contents(before[1]), second);
    ExpectOneLabelSheetsPdf(before[0].ToStdString(), 50);
}

// A picture or a table whose temporary PNG could not be written throws from its drawing (see their
// tests): the part fails with that reason instead of leaving them out of a file that reads as complete,
// and the earlier file stays.
TEST_F(FullDiskTest, PdfPartWhoseDrawingFailsIsReportedAndKeepsThePreviousFile)
{
    OneLabelSheets(2);
    TestDesign design;
    const wxString base = PdfBasePath(m_folder + wxT("/labels.pdf"));
    ASSERT_TRUE(WritePdfParts(base, [&](PdfDocument& pdf, double x, double y, long long record) {
                    design.DrawToPdf(pdf, x, y, record);
                }).Completed());
    const std::string earlier = Contents(PdfPartPath(base, 1));

    const PdfExportResult result =
        WritePdfParts(base, [&](PdfDocument& pdf, double x, double y, long long record) {
            design.DrawToPdf(pdf, x, y, record);
            if (record == 1)
                throw std::runtime_error("the picture /x.png could not be placed in the PDF: File too large");
        });
    EXPECT_FALSE(result.Completed());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_NE(result.failures[0].Find(wxT("could not be placed in the PDF: File too large")), wxNOT_FOUND)
        << result.failures[0];
    EXPECT_EQ(PdfExportMessage(result).caption, wxT("Export Failed"));
    EXPECT_EQ(Contents(PdfPartPath(base, 1)), earlier);
    EXPECT_EQ(Files().size(), 1u);
}

// A label saved over an earlier PNG, and a batch into an empty folder: every label fails and says so.
TEST_F(FullDiskTest, ImageExportFailsAndKeepsThePreviousFile)
{
    const auto drawSomething = [](wxGraphicsContext* gc, long long record) {
        gc->SetBrush(*wxBLACK_BRUSH);
        gc->DrawRectangle(10 + 5 * record, 10, 100, 100);
        gc->DrawRectangle(200, 10 + 7 * record, 50, 300);
        return true;
    };
    const wxString path = m_folder + wxT("/label.png");
    wxString error;
    ASSERT_EQ(RenderLabelToBitmap(path, 0, drawSomething, &error), ImageResult::Written) << error;
    const std::string earlier = Contents(path);
    ASSERT_GT(earlier.size(), FullAfterBytes);

    ImageResult single;
    ImageBatchResult batch;
    {
        FileSizeLimit full(FullAfterBytes);
        ASSERT_TRUE(full.Active());
        single = RenderLabelToBitmap(path, 1, drawSomething, &error);
        wxMkdir(m_folder + wxT("/batch"));
        ExportFolder = m_folder + wxT("/batch");
        nTotalRecords = 12;
        batch = ExportImages(drawSomething);
    }
    EXPECT_EQ(single, ImageResult::NotSaved);
    EXPECT_NE(error.Find(path), wxNOT_FOUND) << error;
    EXPECT_NE(error.Find(wxT("File too large")), wxNOT_FOUND) << error;
    const ExportMessage singleMessage = CurrentLabelImageMessage(single, error);
    EXPECT_EQ(singleMessage.caption, wxT("Export Failed"));
    EXPECT_EQ(Contents(path), earlier);
    EXPECT_EQ(Files(), wxArrayString(1, &path));

    EXPECT_EQ(batch.written, 0);
    EXPECT_EQ(batch.failures.size(), 12u);
    const ExportMessage batchMessage = ImageBatchMessage(batch);
    EXPECT_EQ(batchMessage.caption, wxT("Export Failed"));
    EXPECT_NE(batchMessage.message.Find(wxT("12 of 12")), wxNOT_FOUND) << batchMessage.message;
    wxArrayString written;
    EXPECT_EQ(wxDir::GetAllFiles(m_folder + wxT("/batch"), &written), 0u);
}

// render_barcode writes a PNG and a PDF over earlier files on a full disk: status 1, one message with the
// file and the reason on its error output, the earlier files unchanged and nothing else in the folder.
TEST_F(FullDiskTest, RenderToolFailsAndKeepsThePreviousFiles)
{
    for (const char* ending : {".png", ".pdf"}) {
        SCOPED_TRACE(ending);
        const std::string output = (m_folder + wxT("/code")).ToStdString() + ending;
        const std::string errors = (m_folder + wxT("/errors.txt")).ToStdString();
        const std::string run = RenderTool + " 8 'First' '" + output + "' 2>'" + errors + "'";
        ASSERT_EQ(std::system(run.c_str()), 0);
        const std::string earlier = Contents(output);
        ASSERT_GT(earlier.size(), 1024u);

        // The error file is opened before the limit falls, so its messages still fit.
        const std::string fullRun = "bash -c \"exec 2>'" + errors + "'; trap - XFSZ; ulimit -f 1; " +
                                    RenderTool + " 8 'Second' '" + output + "'\"";
        const int status = std::system(fullRun.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        EXPECT_EQ(Contents(errors), "render_barcode: Cannot write the file '" + output +
                                        "': File too large for the size limit the program runs under "
                                        "(ulimit -f). Start the program under a higher limit.\n");
        EXPECT_EQ(Contents(output), earlier);
        wxRemoveFile(errors);
        EXPECT_EQ(Files().size(), 1u);
        wxRemoveFile(output);
    }
}

} // namespace
