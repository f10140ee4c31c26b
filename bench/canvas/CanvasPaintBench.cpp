// The sheet view of a 3 x 10 sheet whose thirty labels each show a data-bound Code 128, QR Code and text
// read from an SQLite table, painted into a memory bitmap as the canvas paints it; in the same run the
// same rectangles and texts drawn straight onto a graphics context, and the paint without the two
// barcodes, which shows how much of the time the symbol builds take.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/init.h>

#include "app/logic/DesignDrawing.h"
#include "data/CBarcodeWithDataSource.h"
#include "data/CSQLiteDB.h"
#include "data/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"

namespace
{

constexpr int Rows = 30;

wxString MakeTable()
{
    const wxString path = wxFileName::CreateTempFileName(wxT("canvasbench")) + wxT(".db");
    sqlite3* db = nullptr;
    sqlite3_open(path.utf8_str(), &db);
    sqlite3_exec(db, "CREATE TABLE items (code TEXT, url TEXT, name TEXT)", nullptr, nullptr, nullptr);
    for (int k = 0; k < Rows; ++k) {
        char sql[256];
        std::snprintf(
            sql, sizeof sql,
            "INSERT INTO items VALUES ('QS-%06d', 'https://example.org/item/%06d', 'Item number %d')", k, k,
            k);
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return path;
}

struct Design {
    std::vector<ColumnBinding> bindings;
    DesignObjects objects;
    DesignObjects textsOnly;
};

std::unique_ptr<Design> LoadDesign()
{
    auto design = std::make_unique<Design>();
    const wxString path = MakeTable();
    CSQLiteDB db(path);
    wxArrayString names;
    int rows = 0;
    const wxString query = wxT("SELECT code, url, name FROM items");
    db.GetSQLiteColumnNames(query, names, design->bindings, rows);
    for (ColumnBinding& binding : design->bindings) {
        binding.bSelected = true;
        binding.pPool = std::make_unique<CStringMemoryPool>(64 * rows + 64, rows);
    }
    db.GetSQLiteData(query, design->bindings);
    wxRemoveFile(path);

    auto code128 = MakeBarcodeWithDataSource(LabelPoint(0.1, 0.1), DataBoundStores());
    code128->m_symbology = SYMBOLOGY_CODE128;
    code128->m_width = 1.5;
    code128->m_formula = wxT("[code]");
    code128->GetMPfromFormula(design->bindings);
    auto qr = MakeBarcodeWithDataSource(LabelPoint(1.7, 0.1), DataBoundStores());
    qr->m_symbology = SYMBOLOGY_QR_CODE;
    qr->m_width = qr->m_height = 0.7;
    qr->m_formula = wxT("[url]");
    qr->GetMPfromFormula(design->bindings);
    for (auto* objects : {&design->objects, &design->textsOnly}) {
        DataBoundStores name;
        name.push_back(std::make_unique<CStringMemoryPool>(*design->bindings[2].pPool));
        auto text = MakeTTFWithDatasource(LabelPoint(0.1, 0.8), std::move(name));
        text->m_formula = wxT("[name]");
        objects->push_back(std::move(text));
    }
    design->objects.push_back(std::move(code128));
    design->objects.push_back(std::move(qr));
    return design;
}

void SetSheet()
{
    nTotalRecords = Rows;
    dSheetWidth = 8.5;
    dSheetHeight = 11.0;
    dLabelWidth = 2.5;
    dLabelHeight = 1.0;
    nLayoutColumn = 3;
    nLayoutRow = 10;
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 0.5;
    FrameView view;
    view.displayWidth = 1920;
    view.displayHeight = 1080;
    const CanvasFit fit = RepairAndFitLayout(view);
    dScreenPixelsPerUnit = fit.pixelsPerUnit;
    dCanvasOriginX = fit.originX;
    dCanvasOriginY = fit.originY;
}

using Clock = std::chrono::steady_clock;

template <typename Draw> double MillisecondsOf(wxGraphicsContext* gc, Draw draw)
{
    const auto start = Clock::now();
    draw(gc);
    gc->Flush();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_PaintDataBoundSheet(benchmark::State& state)
{
    SetSheet();
    const std::unique_ptr<Design> design = LoadDesign();
    wxBitmap bitmap(1552, 930, 24);
    wxMemoryDC dc(bitmap);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));

    auto paint = [](const DesignObjects& objects) {
        return [&objects](wxGraphicsContext* context) {
            std::lock_guard<std::mutex> lock(DesignLock());
            DrawSheetOnCanvas(context, 0, [&](double px, double py, int record) {
                DrawObjectsOnCanvas(context, objects, px, py, record);
            });
        };
    };
    // The same sheet, cell frames, symbol rectangles and texts, with nothing built.
    auto straight = [&design](wxGraphicsContext* context) {
        const double ppu = dScreenPixelsPerUnit;
        context->SetFont(wxFont(wxFontInfo(9)), *wxBLACK);
        DrawSheetOnCanvas(context, 0, [&](double px, double py, int record) {
            const double x = px + dCanvasOriginX;
            const double y = py + dCanvasOriginY;
            context->SetBrush(*wxBLACK_BRUSH);
            context->DrawRectangle(x + 0.1 * ppu, y + 0.1 * ppu, 1.5 * ppu, 0.5 * ppu);
            context->DrawRectangle(x + 1.7 * ppu, y + 0.1 * ppu, 0.7 * ppu, 0.7 * ppu);
            const wxArrayString code = design->bindings[0].pPool->GetStrings(record, 1);
            const wxArrayString name = design->bindings[2].pPool->GetStrings(record, 1);
            context->DrawText(code[0], x + 0.1 * ppu, y + 0.62 * ppu);
            context->DrawText(name[0], x + 0.1 * ppu, y + 0.8 * ppu);
        });
    };

    double ours = 0.0, direct = 0.0, textsOnly = 0.0;
    for (auto _ : state) {
        ours += MillisecondsOf(gc.get(), paint(design->objects));
        direct += MillisecondsOf(gc.get(), straight);
        textsOnly += MillisecondsOf(gc.get(), paint(design->textsOnly));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["paint_ms"] = ours / n;
    state.counters["straight_ms"] = direct / n;
    state.counters["ratio"] = direct > 0.0 ? ours / direct : 0.0;
    state.counters["without_barcodes_ms"] = textsOnly / n;
    state.counters["barcode_share"] = ours > 0.0 ? (ours - textsOnly) / ours : 0.0;
}
BENCHMARK(BM_PaintDataBoundSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "The canvas benchmark needs a graphical display (xvfb-run).\n");
        return 1;
    }
    wxInitAllImageHandlers();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
