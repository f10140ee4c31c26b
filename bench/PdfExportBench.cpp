// PDF export of a data-bound run: 10,000 labels, each with a Code 128, a QR Code and a text bound to the
// columns of an SQLite table, written as part files of 50 sheets through the frame's cell drawing. Two
// references write the same rectangles and texts, 50 pages a file, in the same run: "cairo" through
// cairo's PDF surface, and "floor" straight into PDF files. A second case exports the same labels with a
// 2000 x 1000 PNG logo on each and, in the same run, without it; a third with a complete table of wave
// lines on each and, in the same run, without it.

#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include "PdfFloorWriter.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/PdfExport.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "objects/linear/Code128.h"
#include "platform/PdfDocument.h"
#include "platform/ProcessMemory.h"
#include "render/BarTarget.h"
#include "render/LinearPainters.h"
#include "render/ModuleBlocks.h"
#include "support/LabelTable.h"
#include "support/LogoFile.h"
#include "support/WaveTable.h"

namespace
{

constexpr int Records = 10000;

// Resident memory of the process now, in kilobytes.
long ResidentKilobytes()
{
    return static_cast<long>(ResidentMemory() / 1024);
}

// What the peers draw for one label, in label units from the cell's corner: the rectangles our export
// fills (the Code 128's bars, the QR Code's module blocks) and each text it writes (the Code 128's letters
// one by one, spread as the program spreads them, and the bound name), by the top of its line.
struct PeerText {
    double x, y;
    std::string text;
};
struct PeerLabel {
    std::vector<BarRect> rects;
    std::vector<PeerText> texts;
};

// Takes down what a painter lays out, to hand the peers the same shapes.
class RecordingTarget : public BarTarget
{
  public:
    RecordingTarget(const CBarcode& barcode, PeerLabel& label) : BarTarget(barcode), m_label(label) {}
    void BeginTurned() override {}
    void Bar(double x, double y, double w, double h) override
    {
        m_label.rects.push_back(BarRect{x, y, w, h});
    }
    void Bars(const std::vector<BarRect>& bars) override
    {
        m_label.rects.insert(m_label.rects.end(), bars.begin(), bars.end());
    }
    void Text(const wxString& text, double x, double y, double spreadWidth, bool) override
    {
        const size_t n = text.length();
        const double advance = n > 1 ? 0.95 * spreadWidth / (n - 1) : 0.0;
        for (size_t i = 0; i < n; ++i)
            m_label.texts.push_back(PeerText{x + i * advance, y, wxString(text[i]).ToStdString(wxConvUTF8)});
    }

  private:
    PeerLabel& m_label;
};

// Baseline of a 12 point text below the top of its line, in inches (the peers' face's ascent).
constexpr double PeerBaseline = 0.8 * 12 / 72;

class PdfExportRun
{
  public:
    PdfExportRun()
    {
        m_folder = std::filesystem::temp_directory_path() / ("quillon-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        MakeLabelTable(DbPath(), Records);
        LoadLabelColumns(DbPath(), m_bindings);
        MakeDesign();
        nTotalRecords = Records; // 3 x 4 labels of 2 x 2 inches on letter sheets: 834 sheets, 17 files
        CheckSheetLayout();
        MakePeerLabels();
    }
    ~PdfExportRun() { std::filesystem::remove_all(m_folder); }

    // Puts the logo on the label, beside the QR Code; false when it could not be written or loaded.
    bool AddLogo()
    {
        auto logo = LogoPicture((m_folder / "logo.png").string(), 0.8, 0.9, 1.1, 0.55);
        if (!logo)
            return false;
        m_design.push_back(std::move(logo));
        return true;
    }
    void RemoveLogo() { m_design.pop_back(); }

    // Puts a complete table (the label's outline in the default wave lines) on every label, or takes it
    // away.
    void SetTable(bool on) { m_table = on ? OutlineTable(dLabelWidth, dLabelHeight, 0.05) : nullptr; }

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
                              DrawLabelCellToPdf(&pdf, m_design, m_table.get(), x, y, r, 72);
                          });
        m_oursBytes = FolderBytes("ours_");
        return result.Completed();
    }

    // The same pages through cairo's PDF surface, the fastest straightforward way: each label's rectangles
    // as one path filled once, each text through one reused layout.
    void ExportCairo()
    {
        ForEachPart("cairo_", [&](const std::string& path, int first, int end) {
            cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
            cairo_t* cr = cairo_create(surface);
            cairo_scale(cr, 72, 72);
            PangoLayout* layout = pango_cairo_create_layout(cr);
            PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 12");
            pango_layout_set_font_description(layout, font);
            for (int sheet = first; sheet < end; ++sheet) {
                ForEachLabelCell(sheet, [&](const LabelCell& cell) {
                    if (cell.record >= Records)
                        return;
                    const PeerLabel& label = m_peerLabels[static_cast<size_t>(cell.record)];
                    for (const BarRect& rect : label.rects)
                        cairo_rectangle(cr, cell.x + rect.x, cell.y + rect.y, rect.w, rect.h);
                    cairo_fill(cr);
                    for (const PeerText& text : label.texts) {
                        cairo_save(cr);
                        cairo_translate(cr, cell.x + text.x, cell.y + text.y);
                        cairo_scale(cr, 1.0 / 72, 1.0 / 72);
                        pango_cairo_update_layout(cr, layout);
                        pango_layout_set_text(layout, text.text.c_str(), -1);
                        pango_cairo_show_layout(cr, layout);
                        cairo_restore(cr);
                    }
                });
                cairo_show_page(cr);
            }
            pango_font_description_free(font);
            g_object_unref(layout);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
        });
    }

    // The floor: the same pages written straight into PDF files, one "re" per rectangle and one fill per
    // label, each text in a standard font that needs no embedding, numbers formatted directly, every
    // page's content compressed by zlib at cairo's level.
    void ExportFloor()
    {
        ForEachPart("floor_", [&](const std::string& path, int first, int end) {
            FloorPdf pdf(path, 612, 792);
            std::string content;
            for (int sheet = first; sheet < end; ++sheet) {
                content.clear();
                content += "1 0 0 -1 0 792 cm\n";
                ForEachLabelCell(sheet, [&](const LabelCell& cell) {
                    if (cell.record >= Records)
                        return;
                    const PeerLabel& label = m_peerLabels[static_cast<size_t>(cell.record)];
                    for (const BarRect& rect : label.rects) {
                        AppendNumber(content, 72 * (cell.x + rect.x));
                        AppendNumber(content, 72 * (cell.y + rect.y));
                        AppendNumber(content, 72 * rect.w);
                        AppendNumber(content, 72 * rect.h);
                        content += "re\n";
                    }
                    content += "f\nBT /F1 12 Tf\n";
                    for (const PeerText& text : label.texts) {
                        content += "1 0 0 -1 ";
                        AppendNumber(content, 72 * (cell.x + text.x));
                        AppendNumber(content, 72 * (cell.y + text.y + PeerBaseline));
                        content += "Tm ";
                        AppendPdfString(content, text.text);
                        content += " Tj\n";
                    }
                    content += "ET\n";
                });
                pdf.AddPage(content);
            }
            pdf.Finish();
        });
        m_floorBytes = FolderBytes("floor_");
    }

    // Growth of resident memory from label 1,000 to the last one of the latest export: the documents of
    // finished parts are released, so it should not follow the pages written.
    long ResidentGrowthKilobytes() const { return m_residentAtEnd - m_residentAt1000; }
    // Bytes of the part files of the latest export of each kind.
    long long OursBytes() const { return m_oursBytes; }
    long long FloorBytes() const { return m_floorBytes; }

  private:
    // Runs write(path, first sheet, end sheet) for each part file of the run, 50 sheets each.
    template <typename Write> void ForEachPart(const std::string& prefix, Write write)
    {
        const int cells = nLayoutColumn * nLayoutRow;
        const int sheets = (Records + cells - 1) / cells;
        for (int first = 0, part = 1; first < sheets; first += SheetsPerPdfFile, ++part)
            write((m_folder / (prefix + std::to_string(part) + ".pdf")).string(), first,
                  std::min(sheets, first + SheetsPerPdfFile));
    }

    long long FolderBytes(const std::string& prefix) const
    {
        long long bytes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            if (entry.path().filename().string().rfind(prefix, 0) == 0)
                bytes += static_cast<long long>(entry.file_size());
        return bytes;
    }

    std::string DbPath() const { return (m_folder / "labels.db").string(); }

    void MakeDesign()
    {
        auto code = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.1), DataBoundStores());
        code->m_formula = wxT("[code]");
        code->m_symbology = SYMBOLOGY_CODE128;
        code->m_width = 1.8;
        code->m_height = 0.7;
        code->GetMPfromFormula(m_bindings);
        auto qr = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.9), DataBoundStores());
        qr->m_formula = wxT("[name]-[id]");
        qr->m_symbology = SYMBOLOGY_QR_CODE;
        qr->m_width = qr->m_height = 0.6;
        qr->GetMPfromFormula(m_bindings);
        auto text = MakeTTFWithDatasource(LabelPoint(0.1, 1.6), ColumnStores(m_bindings, wxT("name")));
        text->m_formula = wxT("[name]");
        m_code = code.get();
        m_qr = qr.get();
        m_text = text.get();
        m_design.push_back(std::move(code));
        m_design.push_back(std::move(qr));
        m_design.push_back(std::move(text));
    }

    // The shapes and texts of each record's label, laid out once outside the timing by the program's own
    // painters from the same data.
    void MakePeerLabels()
    {
        m_peerLabels.resize(Records);
        PdfDocument scratch(wxPORTRAIT, 8.5, 11, wxT("in"));
        scratch.AddPage();
        for (int r = 0; r < Records; ++r) {
            PeerLabel& label = m_peerLabels[static_cast<size_t>(r)];
            m_code->SetRecordData(r);
            wxString text;
            const wxString pattern = EncodeCode128B(m_code->m_data, text);
            m_code->m_text = text;
            const double h = TextBandHeight(*m_code, m_code->m_text);
            const std::vector<double> elements = ElementsOfWidthPattern(pattern);
            m_code->m_moduleWidth = LinearModuleWidth(*m_code, ElementsWidth(elements), h);
            RecordingTarget codeTarget(*m_code, label);
            PaintLinearPattern(*m_code, codeTarget, elements, h);

            m_qr->SetRecordData(r);
            m_qr->DrawToPdf(&scratch, 0, 0);
            const double side = m_qr->m_moduleWidth;
            for (const ModuleBlock& block :
                 DarkModuleBlocks(m_qr->m_moduleMatrix, m_qr->m_rows, m_qr->m_columns))
                label.rects.push_back(BarRect{m_qr->m_origin.x + block.column * side,
                                              m_qr->m_origin.y + block.row * side, block.columns * side,
                                              block.rows * side});
            m_text->SetRecordText(r);
            label.texts.push_back(PeerText{0.1, 1.6, m_text->m_text.ToStdString(wxConvUTF8)});
        }
    }

    std::filesystem::path m_folder;
    std::vector<ColumnBinding> m_bindings;
    DesignObjects m_design;
    std::unique_ptr<CTable> m_table;
    CBarcodeWithDataSource* m_code = nullptr;
    CBarcodeWithDataSource* m_qr = nullptr;
    CTTFWithDatasource* m_text = nullptr;
    std::vector<PeerLabel> m_peerLabels;
    long long m_oursBytes = 0;
    long long m_floorBytes = 0;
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
        if (!wxEntryStart(argc, argv))
            return false;
        wxImage::AddHandler(new wxPNGHandler); // the logo's, as the program registers it
        return true;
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
    // Ours and both references in turn within each iteration, so all three see the same machine load.
    using Clock = std::chrono::steady_clock;
    double ours = 0, cairo = 0, floor = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        completed = run.ExportOurs() && completed;
        const auto afterOurs = Clock::now();
        run.ExportCairo();
        const auto afterCairo = Clock::now();
        run.ExportFloor();
        const auto end = Clock::now();
        ours += std::chrono::duration<double, std::micro>(afterOurs - start).count();
        cairo += std::chrono::duration<double, std::micro>(afterCairo - afterOurs).count();
        floor += std::chrono::duration<double, std::micro>(end - afterCairo).count();
    }
    if (!completed)
        state.SkipWithError("the export did not complete");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / iterations;
    state.counters["cairo_us"] = cairo / iterations;
    state.counters["floor_us"] = floor / iterations;
    state.counters["ratio_cairo"] = cairo > 0 ? ours / cairo : 0.0;
    state.counters["ratio_floor"] = floor > 0 ? ours / floor : 0.0;
    state.counters["labels_per_s"] = ours > 0 ? Records / (ours / iterations / 1e6) : 0.0;
    state.counters["ours_MB"] = static_cast<double>(run.OursBytes()) / 1e6;
    state.counters["floor_MB"] = static_cast<double>(run.FloorBytes()) / 1e6;
    state.counters["rss_growth_kb"] = static_cast<double>(run.ResidentGrowthKilobytes());
}
BENCHMARK(BM_PdfExportTenThousandLabels)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The export with a logo on every label against the same export without it, at the screen scale the
// canvas of a full-HD display gives an inch.
void BM_PdfExportWithLogo(benchmark::State& state)
{
    if (!StartToolkit()) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    const double screenPixelsPerUnit = dScreenPixelsPerUnit;
    dScreenPixelsPerUnit = 96.0;
    PdfExportRun run;
    bool ok = true;
    using Clock = std::chrono::steady_clock;
    double with = 0, without = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ok = run.ExportOurs() && ok;
        const auto afterWithout = Clock::now();
        ok = run.AddLogo() && ok;
        ok = run.ExportOurs() && ok;
        const auto end = Clock::now();
        run.RemoveLogo();
        without += std::chrono::duration<double>(afterWithout - start).count();
        with += std::chrono::duration<double>(end - afterWithout).count();
    }
    dScreenPixelsPerUnit = screenPixelsPerUnit;
    if (!ok)
        state.SkipWithError("the export or the logo failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["logo_labels_per_s"] = with > 0 ? Records * n / with : 0.0;
    state.counters["no_logo_labels_per_s"] = without > 0 ? Records * n / without : 0.0;
    state.counters["logo_rate_ratio"] = with > 0 ? without / with : 0.0;
    state.counters["logo_MB"] = static_cast<double>(run.OursBytes()) / 1e6;
}
BENCHMARK(BM_PdfExportWithLogo)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The export with a complete table on every label against the same export without it.
void BM_PdfExportWithTable(benchmark::State& state)
{
    if (!StartToolkit()) {
        state.SkipWithError("needs an X display (run under xvfb-run)");
        return;
    }
    const TablePatternFolder patterns;
    PdfExportRun run;
    bool ok = true;
    using Clock = std::chrono::steady_clock;
    double with = 0, without = 0;
    long long withBytes = 0, withoutBytes = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ok = run.ExportOurs() && ok;
        const auto afterWithout = Clock::now();
        withoutBytes = run.OursBytes();
        run.SetTable(true);
        ok = run.ExportOurs() && ok;
        const auto end = Clock::now();
        withBytes = run.OursBytes();
        run.SetTable(false);
        without += std::chrono::duration<double>(afterWithout - start).count();
        with += std::chrono::duration<double>(end - afterWithout).count();
    }
    if (!ok || !patterns.Failure().empty())
        state.SkipWithError("the export or the table's pattern failed");
    const double n = static_cast<double>(state.iterations());
    state.counters["table_labels_per_s"] = with > 0 ? Records * n / with : 0.0;
    state.counters["no_table_labels_per_s"] = without > 0 ? Records * n / without : 0.0;
    state.counters["table_rate_ratio"] = with > 0 ? without / with : 0.0;
    state.counters["table_MB"] = static_cast<double>(withBytes) / 1e6;
    state.counters["no_table_MB"] = static_cast<double>(withoutBytes) / 1e6;
}
BENCHMARK(BM_PdfExportWithTable)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
