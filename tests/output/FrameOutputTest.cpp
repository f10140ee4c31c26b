// Printing, PDF and image export and the export panel through the main window: a design of data-bound
// barcodes over an SQLite table, the file and folder choosers and message boxes answered by the test.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>
#include <thread>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/regex.h>
#include <wx/textctrl.h>

#include "OutputTestSupport.h"
#include "PrintQueue.h"
#include "app/window/FrameFixture.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/sqlite/CSQLiteDB.h"
#include "data/stores/CStringMemoryPool.h"
#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "panels/ExportPanel.h"
#include "render/TableDraw.h"
#include "support/ImageFolders.h"
#include "support/PdfRender.h"
#include "support/Scan.h"

namespace
{

std::string Code128Text(long long record)
{
    return "R" + std::to_string(record);
}
std::string QrText(long long record)
{
    return "Record " + std::to_string(record);
}

class FrameOutputTest : public FrameTest
{
  protected:
    FrameOutputTest()
    {
        m_folder = wxString::FromUTF8(TemporaryPath("-frame-output"));
        wxMkdir(m_folder);
    }
    ~FrameOutputTest() override
    {
        SetFileChoiceHandler(FileChoiceHandler());
        SetFolderChoiceHandler(FolderChoiceHandler());
        InstallTablePrompt(nullptr);
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    // A table of `rows` records (code "R<k>", qr "Record <k>") loaded into the frame's bindings.
    void LoadTable(int rows)
    {
        const std::string path = (m_folder + wxT("/labels.db")).ToStdString();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        std::string sql = "CREATE TABLE labels (code TEXT, qr TEXT); BEGIN;";
        for (int k = 0; k < rows; ++k)
            sql += "INSERT INTO labels VALUES ('" + Code128Text(k) + "', '" + QrText(k) + "');";
        sql += "COMMIT;";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        CSQLiteDB source(wxString::FromUTF8(path));
        const wxString query = wxT("SELECT code, qr FROM labels");
        wxArrayString names;
        int rowCount = 0;
        std::vector<ColumnBinding> bindings;
        ASSERT_TRUE(source.GetSQLiteColumnNames(query, names, bindings, rowCount));
        ASSERT_EQ(rowCount, rows);
        for (ColumnBinding& binding : bindings) {
            binding.bSelected = true;
            binding.pPool = std::make_unique<CStringMemoryPool>(64 * rows, rows);
        }
        ASSERT_TRUE(source.GetSQLiteData(query, bindings));
        m_frame->m_columnBindings = std::move(bindings);
    }

    // A data-bound barcode of the symbology with the formula, placed by fractions of the label.
    CBarcodeWithDataSource* AddBoundBarcode(int symbology, const wxString& formula, double x, double width,
                                            double height)
    {
        auto barcode = MakeBarcodeWithDataSource(LabelPoint(x * dLabelWidth, 0.1 * dLabelHeight), {});
        barcode->m_symbology = symbology;
        barcode->m_width = width;
        barcode->m_height = height;
        barcode->m_fontSize = 8;
        m_frame->SetBarcodeFormula(*barcode, formula);
        CBarcodeWithDataSource* placed = barcode.get();
        m_frame->m_objects.push_back(std::move(barcode));
        return placed;
    }

    // The Code 128 of the code column and the QR Code of the qr column.
    void PlaceDesign()
    {
        AddBoundBarcode(SYMBOLOGY_CODE128, wxT("[code]"), 0.1, 0.46 * dLabelWidth, 0.5 * dLabelHeight);
        const double side = std::min(0.26 * dLabelWidth, 0.6 * dLabelHeight);
        AddBoundBarcode(SYMBOLOGY_QR_CODE, wxT("[qr]"), 0.66, side, side);
    }

    // Runs the application's pending calls until the frame is enabled again. The limit only ends a wait
    // for an export that never ends: a busy machine may stretch a quiet second tenfold and more.
    bool WaitUntilEnabled()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(200);
        while (!m_frame->IsEnabled() && std::chrono::steady_clock::now() < deadline) {
            wxTheApp->ProcessPendingEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_frame->IsEnabled();
    }

    std::vector<wxString> Pngs() const
    {
        wxArrayString files;
        wxDir::GetAllFiles(m_folder, &files, wxT("*.png"), wxDIR_FILES);
        return std::vector<wxString>(files.begin(), files.end());
    }

    // The record a PNG was named after: "_<record + 1>_<eight characters>.png".
    static long RecordOfPng(const wxString& file)
    {
        const wxRegEx name(wxT("^_([0-9]+)_[0-9A-Za-z]{8}\\.png$"));
        const wxString fileName = wxFileName(file).GetFullName();
        long number = 0;
        if (!name.Matches(fileName) || !name.GetMatch(fileName, 1).ToLong(&number))
            return -1;
        return number - 1;
    }

    wxString m_folder;
};

// Pixels of a page at the resolution for a position in label millimetres (the label 2 mm in from the
// sheet's corner).
int PagePixel(double labelMillimetres, int dotsPerInch)
{
    return static_cast<int>(std::lround((2 + labelMillimetres) * dotsPerInch / 25.4));
}

// The table of SetTable(table, {10, 30, 50}, {8, 28}) on a page of one label: every cross-section of its
// first cell's border meets ink within the band, and the inside of that cell stays blank.
void ExpectFirstCellOutlined(const GreyImage& page, int dotsPerInch)
{
    ASSERT_GT(page.height, 0);
    const int reach = dotsPerInch / 10; // the band is 0.1 inch thick: all of it each side, for slack
    const auto darkest = [&](int x0, int y0, int x1, int y1) {
        int least = 255;
        for (int y = std::max(0, y0); y <= std::min(page.height - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(page.width - 1, x1); ++x)
                least = std::min<int>(least, page.At(x, y));
        return least;
    };
    for (double along = 11; along <= 29; along += 1) {
        SCOPED_TRACE("at " + std::to_string(along) + " mm");
        const int a = PagePixel(along, dotsPerInch);
        for (double across : {8.0, 28.0}) // the top and bottom lines
            EXPECT_LT(
                darkest(a, PagePixel(across, dotsPerInch) - reach, a, PagePixel(across, dotsPerInch) + reach),
                128);
        if (along > 27)
            continue;
        for (double across : {10.0, 30.0}) // the left and right lines
            EXPECT_LT(
                darkest(PagePixel(across, dotsPerInch) - reach, a, PagePixel(across, dotsPerInch) + reach, a),
                128);
    }
    EXPECT_GT(darkest(PagePixel(14, dotsPerInch), PagePixel(12, dotsPerInch), PagePixel(26, dotsPerInch),
                      PagePixel(24, dotsPerInch)),
              200);
}

// 120 records, one a sheet, through the toolbar's PDF command: the frame is disabled while the worker
// writes, three files that qpdf accepts, pages of the sheet's size by "Quillon", record k's barcodes on
// sheet k, and the completion message once the frame is enabled again.
TEST_F(FrameOutputTest, PdfExportOfABoundRunWritesThreeFilesThatScan)
{
    Build();
    OneLabelSheets(120);
    LoadTable(120);
    PlaceDesign();
    const wxString chosen = m_folder + wxT("/run.pdf");
    SetFileChoiceHandler(
        [&](const wxString& message, const wxString&, const wxString&, const wxString& wildcard, long) {
            EXPECT_EQ(message, wxT("Export to PDF"));
            EXPECT_EQ(wildcard, wxT("PDF files (*.pdf)|*.pdf"));
            return chosen;
        });
    wxCommandEvent click(wxEVT_BUTTON, ID_EXPORT_PDF);
    m_frame->OnExportPdf(click);
    EXPECT_FALSE(m_frame->IsEnabled());
    ASSERT_TRUE(WaitUntilEnabled());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("PDF export completed successfully."));
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Export Done"));
    EXPECT_FALSE(wxFileExists(chosen));

    const int pages[] = {50, 50, 20};
    for (int part = 1; part <= 3; ++part) {
        const std::string path = (m_folder + wxString::Format(wxT("/run_%d.pdf"), part)).ToStdString();
        ExpectOneLabelSheetsPdf(path, pages[part - 1]);
    }
    for (const long long record : {0LL, 57LL, 100LL, 119LL}) {
        SCOPED_TRACE("record " + std::to_string(record));
        const std::string path =
            (m_folder + wxString::Format(wxT("/run_%lld.pdf"), record / 50 + 1)).ToStdString();
        const GreyImage page = RenderPdfPage(path, 300, static_cast<int>(record % 50) + 1);
        ASSERT_GT(page.height, 0);
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::Code128).text, Code128Text(record));
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::QRCode).text, QrText(record));
    }

    // A second export over the same files asks first, naming them; "No" writes nothing.
    m_messages.Answer(wxNO);
    const auto before = wxFileName(m_folder + wxT("/run_1.pdf")).GetModificationTime();
    m_frame->OnExportPdf(click);
    EXPECT_TRUE(m_frame->IsEnabled());
    ASSERT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_NE(m_messages.Messages()[1].text.Find(wxT("run_3.pdf")), wxNOT_FOUND);
    EXPECT_EQ(wxFileName(m_folder + wxT("/run_1.pdf")).GetModificationTime(), before);
}

// The toolbar's image export: one PNG per record, each scanning to its record. A barcode that cannot be
// made from a record's data (here an EAN-13 of a column the data source lacks) is named with its
// record in the message instead of a success.
TEST_F(FrameOutputTest, ImageExportWritesOnePngPerRecordAndNamesRecordsWithoutASymbol)
{
    Build();
    OneLabelSheets(12);
    ExportFolder = m_folder;
    LoadTable(12);
    PlaceDesign();
    CBarcodeWithDataSource* ean = AddBoundBarcode(SYMBOLOGY_EAN13, wxT("[missing]"), 0.1, 20, 8);
    ean->m_position.y = 0.7 * dLabelHeight;

    wxCommandEvent click(wxEVT_BUTTON, ID_EXPORT_IMAGES);
    m_frame->OnExportImages(click);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    const wxString message = m_messages.Messages()[0].text;
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Export Incomplete"));
    EXPECT_NE(message.Find(wxT("Label 1 (record index 0): no data to encode")), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find(wxT("Label 10 (record index 9): ")), wxNOT_FOUND) << message;
    EXPECT_NE(message.Find(wxT("and 2 more.")), wxNOT_FOUND) << message;

    const std::vector<wxString> files = Pngs();
    ASSERT_EQ(files.size(), 12u);
    std::map<long, int> seen;
    for (const wxString& file : files) {
        const long record = RecordOfPng(file);
        ASSERT_GE(record, 0) << file;
        ++seen[record];
        if (record % 4 != 1)
            continue; // a few records are enough to show each file holds its own
        const GreyImage image = LoadPngAsGrey(file.ToStdString());
        EXPECT_EQ(image.width, 685); // 58 mm at 300 pixels per inch
        EXPECT_EQ(
            Decode(Crop(image, 0, 0, image.width, image.height / 2), ZXing::BarcodeFormat::Code128).text,
            Code128Text(record));
        EXPECT_EQ(Decode(image, ZXing::BarcodeFormat::QRCode).text, QrText(record));
    }
    EXPECT_EQ(seen.size(), 12u);
}

// The export panel: the count steps and snaps back, the folder comes from the chooser, and "Export
// Image" writes the label the label view shows.
TEST_F(FrameOutputTest, ExportPanelEditsTheRunAndExportsTheCurrentLabel)
{
    Build();
    OneLabelSheets(1);
    m_frame->BuildExportPanel();
    ExportPanel* panel = nullptr;
    for (wxWindow* child : m_frame->m_propertyPanel->GetChildren())
        if (auto* found = dynamic_cast<ExportPanel*>(child))
            panel = found;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CountField()->GetId(), 6136);
    EXPECT_EQ(panel->CountField()->GetValue(), wxT("1"));

    const auto click = [](wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    click(panel->MinusButton());
    EXPECT_EQ(nTotalRecords, 1);
    panel->CountField()->SetValue(wxT("0"));
    EXPECT_EQ(panel->CountField()->GetValue(), wxT("1"));
    panel->CountField()->SetValue(wxT("12"));
    EXPECT_EQ(nTotalRecords, 12);
    click(panel->PlusButton());
    EXPECT_EQ(nTotalRecords, 13);
    EXPECT_EQ(panel->CountField()->GetValue(), wxT("13"));
    panel->CountField()->SetValue(wxT("5 "));
    EXPECT_EQ(panel->CountField()->GetValue(), wxT("13"));
    panel->CountField()->SetValue(wxT(" +5"));
    EXPECT_EQ(nTotalRecords, 5);

    SetFolderChoiceHandler([&](const wxString& message, const wxString&) {
        EXPECT_EQ(message, wxT("Choose export folder"));
        return m_folder;
    });
    click(panel->BrowseButton());
    EXPECT_EQ(ExportFolder, m_folder);
    EXPECT_EQ(panel->FolderField()->GetValue(), m_folder);

    // An empty design: nothing written, and the user is told.
    click(panel->ExportImageButton());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("No data to export."));
    EXPECT_EQ(m_messages.Messages()[0].caption, wxT("Export Unfinished"));
    EXPECT_TRUE(Pngs().empty());

    // Two labels a sheet, the second sheet shown, its second cell: record 3.
    dSheetWidth = 124;
    nLayoutColumn = 2;
    nTotalRecords = 6;
    nCurrentPage = 1;
    m_frame->m_currentRecord = 1;
    LoadTable(6);
    PlaceDesign();
    click(panel->ExportImageButton());
    ASSERT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_EQ(m_messages.Messages()[1].text, wxT("Image export completed successfully."));
    const std::vector<wxString> files = Pngs();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(RecordOfPng(files[0]), 3);
    EXPECT_EQ(Decode(LoadPngAsGrey(files[0].ToStdString()), ZXing::BarcodeFormat::Code128).text,
              Code128Text(3));
}

// The toolbar's Print straight to the private queue: one page per sheet of the sheet's size, each
// record's barcodes on its sheet.
TEST_F(FrameOutputTest, PrintOfABoundRunGivesOnePagePerSheetThatScans)
{
    const std::string output = PrintOutputFolder();
    if (output.empty())
        GTEST_SKIP() << "No private print queue: run the tests through scripts/test-printer.sh (./test.sh).";
    Build();
    OneLabelSheets(3);
    LoadTable(3);
    PlaceDesign();
    m_frame->m_showPrintDialog = false;
    const std::set<std::string> before = PrintedFiles(output);
    wxCommandEvent click(wxEVT_BUTTON, ID_PRINT);
    EXPECT_TRUE(WithinPrintTimeout([&] {
        m_frame->OnPrint(click);
        return true;
    }));
    EXPECT_TRUE(m_messages.Messages().empty());
    const std::string printed = WaitForPrintedFile(output, before);
    ASSERT_FALSE(printed.empty()) << "no printed file";
    EXPECT_EQ(PdfPageCount(printed), 3);
    const std::string info = PdfInfo(printed);
    double width = 0, height = 0;
    const size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height), 2) << info;
    EXPECT_NEAR(width, 62 * 72 / 25.4, 0.5);
    EXPECT_NEAR(height, 40 * 72 / 25.4, 0.5);
    for (int record = 0; record < 3; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        const GreyImage page = RenderPdfPage(printed, 300, record + 1);
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::Code128).text, Code128Text(record));
        EXPECT_EQ(Decode(page, ZXing::BarcodeFormat::QRCode).text, QrText(record));
    }
}

// A table of three vertical and two horizontal lines comes out in the PDF export and in the printout:
// its wave bands along the lines, and nothing inside the cells.
TEST_F(FrameOutputTest, TableLinesComeOutInThePdfAndThePrintout)
{
    ImageFolders folders; // the pattern pictures are found under the working folder
    std::vector<wxString> prompts;
    InstallTablePrompt([&prompts](const wxString& message) { prompts.push_back(message); });
    Build();
    OneLabelSheets(1);
    SetTable(*m_frame->m_table, {10, 30, 50}, {8, 28}); // label millimetres
    // An empty design is not exported: a small barcode below the table.
    LoadTable(1);
    AddBoundBarcode(SYMBOLOGY_CODE128, wxT("[code]"), 0.1, 20, 4)->m_position.y = 30.5;
    ASSERT_EQ(m_frame->m_table->m_lineStyle, TABLE_WAVE);

    const wxString chosen = m_folder + wxT("/table.pdf");
    SetFileChoiceHandler(
        [&](const wxString&, const wxString&, const wxString&, const wxString&, long) { return chosen; });
    wxCommandEvent exportClick(wxEVT_BUTTON, ID_EXPORT_PDF);
    m_frame->OnExportPdf(exportClick);
    ASSERT_TRUE(WaitUntilEnabled());
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].text, wxT("PDF export completed successfully."));
    {
        SCOPED_TRACE("PDF");
        ExpectFirstCellOutlined(RenderPdfPage((m_folder + wxT("/table_1.pdf")).ToStdString(), 150), 150);
    }
    EXPECT_EQ(folders.TemporaryPictures(), 0u);

    const std::string output = PrintOutputFolder();
    if (output.empty())
        GTEST_SKIP() << "No private print queue: run the tests through scripts/test-printer.sh (./test.sh).";
    m_frame->m_showPrintDialog = false;
    const std::set<std::string> before = PrintedFiles(output);
    wxCommandEvent printClick(wxEVT_BUTTON, ID_PRINT);
    EXPECT_TRUE(WithinPrintTimeout([&] {
        m_frame->OnPrint(printClick);
        return true;
    }));
    const std::string printed = WaitForPrintedFile(output, before);
    ASSERT_FALSE(printed.empty()) << "no printed file";
    {
        SCOPED_TRACE("printout");
        ExpectFirstCellOutlined(RenderPdfPage(printed, 150), 150);
    }
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_TRUE(prompts.empty());
}

} // namespace
