// The sheet view of a 3 x 10 sheet whose thirty labels each show a data-bound Code 128, QR Code and text
// read from an SQLite table, painted into a memory bitmap as the canvas paints it; in the same run the
// same sheet, bars, module blocks and texts drawn straight onto a graphics context from shapes worked out
// beforehand (each symbol one filled path, the human-readable letters one by one at their spread
// places, the bound text as one string), and the paint without the two barcodes. A second case paints
// the same sheet with a 24-megapixel JPEG photo on the label against the same sheet without it, and
// reports the process's peak memory. A third paints the sheet with a complete table of wave lines on
// every label against the same sheet without it.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "app/logic/DesignDrawing.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "data/sqlite/CSQLiteDB.h"
#include "layout/SheetLayout.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"
#include "objects/linear/Code128.h"
#include "platform/ProcessMemory.h"
#include "render/LinearPainters.h"
#include "render/ModuleBlocks.h"
#include "support/WaveTable.h"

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
    CBarcodeWithDataSource* code128 = nullptr;
    CBarcodeWithDataSource* qr = nullptr;
};

// What the straight drawing puts in one label cell, in canvas pixels from the cell's corner.
struct StraightLabel {
    std::vector<wxRect2DDouble> bars;
    std::vector<wxRect2DDouble> modules;
    wxString codeText;
    double codeTextX = 0, codeTextY = 0, letterAdvance = 0;
    wxString name;
    double nameX = 0, nameY = 0;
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
    design->code128 = code128.get();
    design->qr = qr.get();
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

// The shapes each record's label shows in the sheet view, taken from the symbols as the paint builds them
// and laid out as the painters lay them out (the text band below the bars, the letters spread over 0.95
// of the symbol's width).
std::vector<StraightLabel> StraightLabels(wxGraphicsContext* gc, Design& design)
{
    const double s = dScreenPixelsPerUnit;
    std::vector<StraightLabel> labels(Rows);
    for (int record = 0; record < Rows; ++record) {
        StraightLabel& label = labels[record];
        CBarcodeWithDataSource& code = *design.code128;
        code.DrawRecordOnGraphicsContext(gc, 0, 0, record);
        wxString data = code.m_data, text;
        const std::vector<double> elements = ElementsOfWidthPattern(EncodeCode128B(data, text));
        CTruetypeFont codeText(LabelPoint(0, 0), code.m_fontFace, static_cast<float>(code.m_fontSize),
                               code.m_text);
        const double h = codeText.GetTextExtent().height;
        double x = code.m_origin.x;
        for (size_t k = 0; k < elements.size(); ++k) {
            const double w = elements[k] * code.m_moduleWidth;
            if (k % 2 == 0)
                label.bars.emplace_back(s * x + dCanvasOriginX, s * code.m_origin.y + dCanvasOriginY, s * w,
                                        s * (code.m_height - 2 * h));
            x += w;
        }
        label.codeText = code.m_text;
        label.codeTextX = s * code.m_origin.x + dCanvasOriginX;
        label.codeTextY = s * (code.m_origin.y + code.m_height - h) + dCanvasOriginY;
        const size_t n = code.m_text.length();
        label.letterAdvance = n > 1 ? code.m_width * s * 0.95 / (n - 1) : 0.0;

        CBarcodeWithDataSource& qr = *design.qr;
        qr.DrawRecordOnGraphicsContext(gc, 0, 0, record);
        const double m = qr.m_moduleWidth;
        for (const ModuleBlock& block : DarkModuleBlocks(qr.m_moduleMatrix, qr.m_rows, qr.m_columns))
            label.modules.emplace_back(s * (qr.m_origin.x + block.column * m) + dCanvasOriginX,
                                       s * (qr.m_origin.y + block.row * m) + dCanvasOriginY,
                                       s * block.columns * m, s * block.rows * m);
        label.name = design.bindings[2].pPool->GetStrings(record, 1)[0];
        label.nameX = s * 0.1 + dCanvasOriginX;
        label.nameY = s * 0.8 + dCanvasOriginY;
    }
    return labels;
}

void FillRectangles(wxGraphicsContext* gc, const std::vector<wxRect2DDouble>& rectangles, double x, double y)
{
    wxGraphicsPath path = gc->CreatePath();
    for (const wxRect2DDouble& r : rectangles)
        path.AddRectangle(r.m_x + x, r.m_y + y, r.m_width, r.m_height);
    gc->FillPath(path, wxWINDING_RULE);
}

using Clock = std::chrono::steady_clock;

template <typename Draw> double MillisecondsOf(wxGraphicsContext* gc, Draw draw)
{
    const auto start = Clock::now();
    draw(gc);
    gc->Flush();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Paints the current sheet with the objects, and the table when given, as the canvas does, under the
// design lock.
auto SheetPainter(const DesignObjects& objects, CTable* table = nullptr)
{
    return [&objects, table](wxGraphicsContext* context) {
        std::lock_guard<std::mutex> lock(DesignLock());
        DrawSheetOnCanvas(context, 0, [&](double px, double py, int record) {
            DrawTableOnCanvas(context, table, px, py);
            DrawObjectsOnCanvas(context, objects, px, py, record);
        });
    };
}

void BM_PaintDataBoundSheet(benchmark::State& state)
{
    SetSheet();
    const std::unique_ptr<Design> design = LoadDesign();
    wxBitmap bitmap(1552, 930, 24);
    wxMemoryDC dc(bitmap);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));

    // The same sheet, cell frames, bars, modules and texts (at their printed size at the canvas scale),
    // with nothing built or measured.
    const wxFont codeFont(wxFontInfo(PointSizeAtScale(design->code128->m_fontSize, dScreenPixelsPerUnit))
                              .FaceName(design->code128->m_fontFace));
    const wxFont nameFont(wxFontInfo(PointSizeAtScale(12.0, dScreenPixelsPerUnit)).FaceName(DefaultFaceName));
    const std::vector<StraightLabel> labels = StraightLabels(gc.get(), *design);
    auto straight = [&labels, &codeFont, &nameFont](wxGraphicsContext* context) {
        DrawSheetOnCanvas(context, 0, [&](double px, double py, int record) {
            const StraightLabel& label = labels[record];
            context->SetPen(*wxTRANSPARENT_PEN);
            context->SetBrush(*wxBLACK_BRUSH);
            FillRectangles(context, label.bars, px, py);
            FillRectangles(context, label.modules, px, py);
            context->SetFont(codeFont, *wxBLACK);
            for (size_t k = 0; k < label.codeText.length(); ++k)
                context->DrawText(wxString(label.codeText[k]), label.codeTextX + px + k * label.letterAdvance,
                                  label.codeTextY + py);
            context->SetFont(nameFont, *wxBLACK);
            context->DrawText(label.name, label.nameX + px, label.nameY + py);
        });
    };

    double ours = 0.0, direct = 0.0, textsOnly = 0.0;
    for (auto _ : state) {
        ours += MillisecondsOf(gc.get(), SheetPainter(design->objects));
        direct += MillisecondsOf(gc.get(), straight);
        textsOnly += MillisecondsOf(gc.get(), SheetPainter(design->textsOnly));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["paint_ms"] = ours / n;
    state.counters["straight_ms"] = direct / n;
    state.counters["ratio"] = direct > 0.0 ? ours / direct : 0.0;
    state.counters["without_barcodes_ms"] = textsOnly / n;
    state.counters["barcode_share"] = ours > 0.0 ? (ours - textsOnly) / ours : 0.0;
}
BENCHMARK(BM_PaintDataBoundSheet)->Unit(benchmark::kMillisecond)->MinTime(2.0);

bool WritePhotoFile(const wxString& path)
{
    wxImage photo(6000, 4000);
    unsigned char* rgb = photo.GetData();
    for (int y = 0; y < 4000; ++y)
        for (int x = 0; x < 6000; ++x, rgb += 3) {
            rgb[0] = static_cast<unsigned char>(x / 24);
            rgb[1] = static_cast<unsigned char>(y / 16);
            rgb[2] = static_cast<unsigned char>((x * y) % 251);
        }
    return photo.SaveFile(path, wxBITMAP_TYPE_JPEG);
}

// A phone camera's photo of 6000 x 4000 pixels with colour gradients and fine detail, as a JPEG file,
// written by a child process so that the pixels made for it do not count in this one's peak memory.
wxString WritePhoto()
{
    const wxString path = wxFileName::CreateTempFileName(wxT("canvasphoto")) + wxT(".jpg");
    const pid_t child = fork();
    if (child == 0)
        _exit(WritePhotoFile(path) ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return wxString();
    return path;
}

double PeakMegabytes()
{
    return static_cast<double>(PeakResidentMemory()) / (1 << 20);
}

// The photo, written once: the benchmark library runs the case more than once to settle its iteration
// count, and each run places the same file, as a design opened again would. The peak memory before the
// file was first written is kept for comparison.
struct PhotoFile {
    double peakBefore = PeakMegabytes();
    wxString path = WritePhoto();
    ~PhotoFile()
    {
        if (!path.empty())
            std::remove(path.fn_str());
    }
};

const PhotoFile& Photo()
{
    static const PhotoFile photo;
    return photo;
}

void BM_PaintSheetWithPhoto(benchmark::State& state)
{
    SetSheet();
    const std::unique_ptr<Design> design = LoadDesign();
    wxBitmap bitmap(1552, 930, 24);
    wxMemoryDC dc(bitmap);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    const auto paint = SheetPainter(design->objects);
    MillisecondsOf(gc.get(), paint); // the barcodes built once, as for the sheet with the photo
    const PhotoFile& file = Photo();
    if (file.path.empty()) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    auto photo = std::make_unique<CPicture>(LabelPoint(1.25, 0.45), 0.45, 0.3);
    photo->SetImagePath(file.path);
    if (!photo->m_bitmap.IsOk()) {
        state.SkipWithError("the photo could not be loaded");
        return;
    }
    design->objects.push_back(std::move(photo));
    double with = 0.0, without = 0.0;
    for (auto _ : state) {
        with += MillisecondsOf(gc.get(), paint);
        auto kept = std::move(design->objects.back());
        design->objects.pop_back();
        without += MillisecondsOf(gc.get(), paint);
        design->objects.push_back(std::move(kept));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["photo_paint_ms"] = with / n;
    state.counters["no_photo_paint_ms"] = without / n;
    state.counters["photo_ratio"] = without > 0.0 ? with / without : 0.0;
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["peak_added_MB"] = PeakMegabytes() - file.peakBefore;
}
BENCHMARK(BM_PaintSheetWithPhoto)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The sheet with a complete table on each of its thirty labels against the same sheet without it, both
// with the data-bound barcodes and text.
void BM_PaintSheetWithTable(benchmark::State& state)
{
    SetSheet();
    ScreenPPI = wxSize(96, 96); // the screen's, as the frame takes it from its display
    const TablePatternFolder patterns;
    const std::unique_ptr<Design> design = LoadDesign();
    const std::unique_ptr<CTable> table = OutlineTable(dLabelWidth, dLabelHeight, 0.05);
    wxBitmap bitmap(1552, 930, 24);
    wxMemoryDC dc(bitmap);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    const auto withTable = SheetPainter(design->objects, table.get());
    const auto withoutTable = SheetPainter(design->objects);
    MillisecondsOf(gc.get(), withoutTable); // the barcodes built once, as for both paints
    double with = 0.0, without = 0.0;
    for (auto _ : state) {
        with += MillisecondsOf(gc.get(), withTable);
        without += MillisecondsOf(gc.get(), withoutTable);
    }
    if (!patterns.Failure().empty())
        state.SkipWithError("the table's pattern could not be loaded");
    const double n = static_cast<double>(state.iterations());
    state.counters["table_paint_ms"] = with / n;
    state.counters["no_table_paint_ms"] = without / n;
    state.counters["table_ratio"] = without > 0.0 ? with / without : 0.0;
}
BENCHMARK(BM_PaintSheetWithTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
