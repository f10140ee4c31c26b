/*
 * Checks how a PDF export splits into numbered part files and writes them: the base path without
 * its extension, fifty sheets to a part, the overwrite question, and WritePdfParts with its result
 * and message. WritePdfParts reads the record count and sheet layout from global settings. It
 * calls a drawing callback once per record with that cell's corner, so a test can collect records
 * and positions or throw to fail a part. Each PdfExportTest gets a temporary folder, removed
 * afterwards, and files are inspected through PdfPageCount and PdfInfo.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "app/logic/PdfExport.h"
#include "platform/PdfDocument.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"

namespace
{

// A private folder for the part files, removed afterwards.
class PdfExportTest : public ::testing::Test
{
  protected:
    PdfExportTest()
    {
        // m_guard is built before this body, so it saves the settings as they were and restores
        // them later, while SetStartValues gives every test the same starting layout.
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxString::FromUTF8(TemporaryPath("-pdf.parts"));
        wxMkdir(m_folder);
    }
    ~PdfExportTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }
    wxString Path(const wxString& name) const { return m_folder + wxT("/") + name; }

    LayoutSettingsGuard m_guard;
    wxString m_folder;
};

// Only the file name's extension goes: a dot in a folder stays, a name without extension stays whole.
TEST(PdfBasePath, StripsOnlyTheExtensionOfTheFileName)
{
    const struct {
        const char* chosen;
        const char* base;
    } cases[] = {
        {"/out/sheet.pdf", "/out/sheet"},
        {"/my.folder/labels", "/my.folder/labels"},
        {"/my.folder/labels.pdf", "/my.folder/labels"},
        {"labels", "labels"},
        {"a.b.pdf", "a.b"},
        {"/out/.pdf", "/out/.pdf"},
        {"/out/sheet.", "/out/sheet"},
    };
    // Only the file name's last dot counts: "a.b.pdf" loses ".pdf", a dot in a folder name is
    // kept, "/out/.pdf" stays whole because the name starts with its dot, and a trailing dot alone
    // is removed.
    for (const auto& c : cases)
        EXPECT_EQ(PdfBasePath(wxString::FromUTF8(c.chosen)), wxString::FromUTF8(c.base)) << c.chosen;
    EXPECT_EQ(PdfPartPath(wxT("/my.folder/labels"), 2), wxT("/my.folder/labels_2.pdf"));
}

TEST(PdfParts, FiftySheetsAFileNumberedFromOne)
{
    const struct {
        int sheets;
        std::vector<int> pages;
    } cases[] = {{0, {}}, {1, {1}}, {50, {50}}, {51, {50, 1}}, {105, {50, 50, 5}}};
    for (const auto& c : cases) {
        const std::vector<PdfPart> parts = PdfParts(wxT("/out/a"), c.sheets);
        ASSERT_EQ(parts.size(), c.pages.size()) << c.sheets;
        int first = 0;
        // Each part covers the half-open sheet range from firstSheet to endSheet and starts where
        // the previous one ended, so no sheet is skipped or repeated.
        for (size_t k = 0; k < parts.size(); ++k) {
            EXPECT_EQ(parts[k].number, static_cast<int>(k) + 1);
            EXPECT_EQ(parts[k].firstSheet, first);
            EXPECT_EQ(parts[k].endSheet - parts[k].firstSheet, c.pages[k]);
            EXPECT_EQ(parts[k].path, wxString::Format(wxT("/out/a_%d.pdf"), static_cast<int>(k) + 1));
            first = parts[k].endSheet;
        }
    }
}

TEST_F(PdfExportTest, OverwriteQuestionNamesTheFilesToBeReplaced)
{
    const std::vector<PdfPart> parts = PdfParts(Path(wxT("run")), 120);
    // Only the paths of the given parts are checked: 120 sheets make three parts, so run_7.pdf is
    // ignored and only run_2.pdf is reported.
    EXPECT_TRUE(ExistingPartFiles(parts).empty());
    PdfDocument(wxPORTRAIT, 1, 1, wxT("in")).SaveAsFile(Path(wxT("run_2.pdf")), nullptr);
    PdfDocument(wxPORTRAIT, 1, 1, wxT("in")).SaveAsFile(Path(wxT("run_7.pdf")), nullptr);
    const std::vector<wxString> existing = ExistingPartFiles(parts);
    ASSERT_EQ(existing.size(), 1u);
    EXPECT_EQ(existing[0], Path(wxT("run_2.pdf")));
    const wxString question = PdfOverwriteQuestion(PdfParts(Path(wxT("run")), 120), existing);
    EXPECT_EQ(question,
              wxString::Format(wxT("The export writes 3 files:\n%s\n%s\n%s\n\nThese files already exist and "
                                   "will be replaced:\n%s\n\nReplace them?"),
                               Path(wxT("run_1.pdf")), Path(wxT("run_2.pdf")), Path(wxT("run_3.pdf")),
                               Path(wxT("run_2.pdf"))));
    // 1000 sheets make 20 parts; the list of files stops after ten with "and 10 more", yet the
    // existing part 20 is still named among those to replace.
    const wxString longRun = PdfOverwriteQuestion(PdfParts(wxT("/out/a"), 1000), {wxT("/out/a_20.pdf")});
    EXPECT_NE(longRun.Find(wxT("/out/a_10.pdf\nand 10 more\n")), wxNOT_FOUND) << longRun;
    EXPECT_EQ(longRun.Find(wxT("/out/a_11.pdf")), wxNOT_FOUND);
    EXPECT_NE(longRun.Find(wxT("/out/a_20.pdf")), wxNOT_FOUND);
}

// 601 records of 12 a sheet in inches: 51 sheets in two files, pages of the sheet's size, creator
// "Quillon"; the second file holds record 600 in the first cell of its one page.
TEST_F(PdfExportTest, WritesPartsOfTheSheetSizeWithEveryRecordOnce)
{
    // At 12 labels a sheet, 601 records need 51 sheets, 50 in the first part and 1 in the second;
    // record 600 is on sheet 600 / 12 = 50 counted from zero, in its first cell.
    nTotalRecords = 601;
    std::vector<long long> records;
    double firstX = -1, firstY = -1;
    const PdfExportResult result =
        WritePdfParts(Path(wxT("sheet")), [&](PdfDocument& pdf, double x, double y, long long record) {
            if (record == 600) {
                firstX = x;
                firstY = y;
            }
            records.push_back(record);
            pdf.Rect(x, y, 0.5, 0.5);
        });
    EXPECT_TRUE(result.Completed());
    ASSERT_EQ(result.written.size(), 2u);
    ASSERT_EQ(records.size(), 601u);
    for (size_t k = 0; k < records.size(); ++k)
        ASSERT_EQ(records[k], static_cast<long long>(k));
    EXPECT_DOUBLE_EQ(firstX, 1.0);
    EXPECT_DOUBLE_EQ(firstY, 1.0);
    EXPECT_EQ(PdfPageCount(Path(wxT("sheet_1.pdf")).ToStdString()), 50);
    EXPECT_EQ(PdfPageCount(Path(wxT("sheet_2.pdf")).ToStdString()), 1);
    const std::string info = PdfInfo(Path(wxT("sheet_2.pdf")).ToStdString());
    EXPECT_NE(info.find("Creator:         Quillon"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       612 x 792 pts"), std::string::npos) << info;
    const ExportMessage message = PdfExportMessage(result);
    EXPECT_EQ(message.message, wxT("PDF export completed successfully."));
    EXPECT_EQ(message.caption, wxT("Export Done"));
}

// A landscape sheet in millimetres keeps its width across the page.
TEST_F(PdfExportTest, LandscapeSheetInMillimetres)
{
    bUseMetric = true;
    dSheetWidth = 100;
    dSheetHeight = 62;
    dLabelWidth = 90;
    dLabelHeight = 52;
    nLayoutColumn = nLayoutRow = 1;
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 5;
    nTotalRecords = 3;
    const PdfExportResult result =
        WritePdfParts(Path(wxT("wide.pdf")),
                      [](PdfDocument& pdf, double x, double y, long long) { pdf.Rect(x, y, 90, 52); });
    ASSERT_TRUE(result.Completed());
    // WritePdfParts uses the path as given, so the part is "wide.pdf_1.pdf"; stripping the
    // extension is PdfBasePath's job.
    const std::string info = PdfInfo(Path(wxT("wide.pdf_1.pdf")).ToStdString());
    // 100 mm and 62 mm at 72 / 25.4 points a millimetre give 283.465 and 175.748 points, width
    // first, and one label a sheet gives one page per record.
    EXPECT_NE(info.find("Page size:       283.465 x 175.748 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
}

// 1250 records of 12 a sheet make 105 sheets; a failure on record 700 (in part 2) loses that part alone:
// it is named in the result and the message, and part 3 keeps its number.
TEST_F(PdfExportTest, AFailedPartIsNamedAndLaterPartsKeepTheirNumbers)
{
    // 1250 records at 12 a sheet make 105 sheets in parts of 50, 50 and 5; record 700 is on sheet
    // 58 counted from zero, inside part 2.
    nTotalRecords = 1250;
    const PdfExportResult result =
        WritePdfParts(Path(wxT("run")), [](PdfDocument& pdf, double x, double y, long long record) {
            if (record == 700)
                throw std::runtime_error("column store could not be read");
            pdf.Rect(x, y, 0.1, 0.1);
        });
    EXPECT_FALSE(result.Completed());
    ASSERT_EQ(result.written.size(), 2u);
    EXPECT_EQ(result.written[0], Path(wxT("run_1.pdf")));
    EXPECT_EQ(result.written[1], Path(wxT("run_3.pdf")));
    // The failed part leaves no file behind, while part 3 keeps its number and its 5 pages.
    EXPECT_FALSE(wxFileExists(Path(wxT("run_2.pdf"))));
    EXPECT_EQ(PdfPageCount(Path(wxT("run_3.pdf")).ToStdString()), 5);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0],
              wxT("Cannot write the file '") + Path(wxT("run_2.pdf")) +
                  wxT("': error rendering item at index 700: column store could not be read."));
    const ExportMessage message = PdfExportMessage(result);
    EXPECT_NE(message.message.Find(wxT("run_2.pdf")), wxNOT_FOUND);
    EXPECT_NE(message.message, wxT("PDF export completed successfully."));
}

// A folder that does not exist: nothing can be saved, so nothing is reported as done.
TEST_F(PdfExportTest, UnsavedFilesAreFailuresAndNoRecordsSayNothing)
{
    // The folder "missing" does not exist, so saving fails and the failure line carries the system
    // error and a hint.
    const PdfExportResult unsaved =
        WritePdfParts(Path(wxT("missing/run")), [](PdfDocument&, double, double, long long) {});
    EXPECT_FALSE(unsaved.Completed());
    EXPECT_TRUE(unsaved.written.empty());
    ASSERT_EQ(unsaved.failures.size(), 1u);
    EXPECT_EQ(unsaved.failures[0], wxT("Cannot write the file '") + Path(wxT("missing/run_1.pdf")) +
                                       wxT("': No such file or directory. Choose a folder that exists."));

    // With no records the callback is never called and no part is written; the result is not
    // completed, yet its message is empty, so nothing is shown.
    nTotalRecords = 0;
    const PdfExportResult none =
        WritePdfParts(Path(wxT("none")),
                      [](PdfDocument&, double, double, long long) { ADD_FAILURE() << "no cell to draw"; });
    EXPECT_FALSE(none.Completed());
    EXPECT_TRUE(none.written.empty());
    EXPECT_FALSE(wxFileExists(Path(wxT("none_1.pdf"))));
    EXPECT_TRUE(PdfExportMessage(none).message.empty());
}

} // namespace
