// PDF export of a data-bound run: 10,000 labels, each with a Code 128, a QR Code and a text bound to the
// columns of an SQLite table, written as part files of 50 sheets. The peer draws the same rectangles and
// texts straight into cairo's PDF surface, 50 pages a file, in the same run.

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <pango/pangocairo.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>

#include "PeerRatio.h"
#include "app/logic/PdfExport.h"
#include "data/CBarcodeWithDataSource.h"
#include "data/CSQLiteDB.h"
#include "data/CStringMemoryPool.h"
#include "data/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "objects/linear/Code128.h"
#include "platform/PdfDocument.h"
#include "render/LinearPainters.h"

namespace
{

constexpr int Records = 10000;

// Resident memory of the process now, in kilobytes.
long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What the peer draws for one label: the bars and modules as rectangles in label units, and the text.
struct PeerLabel {
    std::vector<double> rects; // x, y, w, h, ...
    std::string text;
};

class PdfExportRun
{
  public:
    PdfExportRun()
    {
        m_folder = std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        MakeTable();
        LoadColumns();
        MakeDesign();
        nTotalRecords = Records; // 3 x 4 labels of 2 x 2 inches on letter sheets: 834 sheets, 17 files
        CheckSheetLayout();
        MakePeerLabels();
    }
    ~PdfExportRun() { std::filesystem::remove_all(m_folder); }

    bool ExportOurs()
    {
        const PdfExportResult result =
            WritePdfParts(wxString::FromUTF8((m_folder / "ours").string()),
                          [this](PdfDocument& pdf, double x, double y, long long record) {
                              const int r = static_cast<int>(record);
                              if (r == 1000)
                                  m_residentAt1000 = ResidentKilobytes();
                              if (r == Records - 1)
                                  m_residentAtEnd = ResidentKilobytes();
                              m_code->DrawRecordToPdf(&pdf, x, y, r);
                              m_qr->DrawRecordToPdf(&pdf, x, y, r);
                              m_text->SetRecordText(r);
                              m_text->PDFCharsGlyph(&pdf, x, y, 0, false);
                          });
        return result.Completed();
    }

    // The same pages: cairo's PDF surface in points, one rectangle and fill per bar, one layout per text.
    void ExportPeer()
    {
        const int cells = nLayoutColumn * nLayoutRow;
        const int sheets = (Records + cells - 1) / cells;
        for (int first = 0, part = 1; first < sheets; first += SheetsPerPdfFile, ++part) {
            const std::string path = (m_folder / ("peer_" + std::to_string(part) + ".pdf")).string();
            cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, 72, 72);
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
            pango_layout_set_font_description(layout, font);
            for (int sheet = first; sheet < std::min(sheets, first + SheetsPerPdfFile); ++sheet) {
                ForEachLabelCell(sheet, [&](const LabelCell& cell) {
                    if (cell.record >= Records)
                        return;
                    const PeerLabel& label = m_peerLabels[static_cast<size_t>(cell.record)];
                    for (size_t k = 0; k < label.rects.size(); k += 4) {
                        cairo_rectangle(cr, cell.x + label.rects[k], cell.y + label.rects[k + 1],
                                        label.rects[k + 2], label.rects[k + 3]);
                        cairo_fill(cr);
                    }
                    cairo_save(cr);
                    cairo_translate(cr, cell.x + 0.1, cell.y + 1.6);
                    cairo_scale(cr, 1.0 / 72, 1.0 / 72);
                    pango_cairo_update_layout(cr, layout);
                    pango_layout_set_text(layout, label.text.c_str(), -1);
                    pango_cairo_show_layout(cr, layout);
                    cairo_restore(cr);
                });
                cairo_show_page(cr);
            }
            pango_font_description_free(font);
            g_object_unref(layout);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        }
    }

    // Growth of resident memory from label 1,000 to the last one of the latest export: the documents of
    // finished parts are released, so it should not follow the pages written.
    long ResidentGrowthKilobytes() const { return m_residentAtEnd - m_residentAt1000; }

  private:
    std::string DbPath() const { return (m_folder / "labels.db").string(); }

    void MakeTable()
    {
        sqlite3* db = nullptr;
        sqlite3_open(DbPath().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE labels (id INTEGER, code TEXT, name TEXT); BEGIN;", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO labels VALUES (?, ?, ?)", -1, &insert, nullptr);
        for (int k = 0; k < Records; ++k) {
            const std::string code = "QS-" + std::to_string(100000 + k);
            const std::string name = "Item " + std::to_string(k) + " of the spring batch";
            sqlite3_bind_int(insert, 1, k);
            sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 3, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    void LoadColumns()
    {
        CSQLiteDB source(wxString::FromUTF8(DbPath()));
        const wxString query = wxT("SELECT * FROM labels");
        wxArrayString names;
        int rows = 0;
        source.GetSQLiteColumnNames(query, names, m_bindings, rows);
        for (ColumnBinding& binding : m_bindings) {
            binding.bSelected = true;
            binding.pPool = std::make_unique<CStringMemoryPool>(48 * rows + 1, rows);
        }
        source.GetSQLiteData(query, m_bindings);
    }

    void MakeDesign()
    {
        m_code = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.1), DataBoundStores());
        m_code->m_formula = wxT("[code]");
        m_code->m_symbology = SYMBOLOGY_CODE128;
        m_code->m_width = 1.8;
        m_code->m_height = 0.7;
        m_code->GetMPfromFormula(m_bindings);
        m_qr = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.9), DataBoundStores());
        m_qr->m_formula = wxT("[name]-[id]");
        m_qr->m_symbology = SYMBOLOGY_QR_CODE;
        m_qr->m_width = m_qr->m_height = 0.6;
        m_qr->GetMPfromFormula(m_bindings);
        DataBoundStores names;
        for (const ColumnBinding& binding : m_bindings)
            if (binding.strColumnName == wxT("name"))
                names.push_back(std::make_unique<CStringMemoryPool>(
                    *static_cast<CStringMemoryPool*>(binding.pPool.get())));
        m_text = MakeTTFWithDatasource(LabelPoint(0.1, 1.6), std::move(names));
        m_text->m_formula = wxT("[name]");
    }

    // The rectangles of each record's symbols, built once outside the timing from the same data.
    void MakePeerLabels()
    {
        m_peerLabels.resize(Records);
        std::unique_ptr<PdfDocument> scratch;
        for (int r = 0; r < Records; ++r) {
            if (r % 500 == 0) {
                scratch = std::make_unique<PdfDocument>(wxPORTRAIT, 8.5, 11, wxT("in"));
                scratch->AddPage();
            }
            PeerLabel& label = m_peerLabels[static_cast<size_t>(r)];
            m_code->SetRecordData(r);
            wxString data = m_code->m_data, text;
            double x = 0.1;
            bool bar = true;
            const std::vector<double> elements = ElementsOfWidthPattern(EncodeCode128B(data, text));
            const double module = 1.8 / ElementsWidth(elements);
            for (double width : elements) {
                if (bar)
                    label.rects.insert(label.rects.end(), {x, 0.1, width * module, 0.5});
                x += width * module;
                bar = !bar;
            }
            m_qr->DrawRecordToPdf(scratch.get(), 0, 0, r);
            const double side = m_qr->m_moduleWidth;
            for (int row = 0; row < m_qr->m_rows; ++row)
                for (int column = 0; column < m_qr->m_columns; ++column)
                    if (m_qr->m_moduleMatrix[row][column])
                        label.rects.insert(label.rects.end(),
                                           {0.1 + column * side, 0.9 + row * side, side, side});
            m_text->SetRecordText(r);
            label.text = m_text->m_text.ToStdString(wxConvUTF8);
        }
    }

    std::filesystem::path m_folder;
    std::vector<ColumnBinding> m_bindings;
    std::unique_ptr<CBarcodeWithDataSource> m_code;
    std::unique_ptr<CBarcodeWithDataSource> m_qr;
    std::unique_ptr<CTTFWithDatasource> m_text;
    std::vector<PeerLabel> m_peerLabels;
    long m_residentAt1000 = 0;
    long m_residentAtEnd = 0;
};

// Text objects measure themselves with the toolkit when they are made, which needs wxGTK and a display.
bool StartToolkit()
{
    static const bool started = [] {
        static char name[] = "quillon_bench";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        return wxEntryStart(argc, argv);
    }();
    return started;
}

void BM_PdfExportTenThousandLabels(benchmark::State& state)
{
    if (!StartToolkit()) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    PdfExportRun run;
    bool completed = true;
    MeasureAgainstPeer(
        state, "cairo", [&] { completed = run.ExportOurs() && completed; }, [&] { run.ExportPeer(); });
    if (!completed)
        state.SkipWithError("the export did not complete");
    const double oursMicroseconds = state.counters["ours_us"].value;
    state.counters["labels_per_s"] = oursMicroseconds > 0 ? Records / (oursMicroseconds / 1e6) : 0.0;
    state.counters["rss_growth_kb"] = static_cast<double>(run.ResidentGrowthKilobytes());
}
BENCHMARK(BM_PdfExportTenThousandLabels)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
