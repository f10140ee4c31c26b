// Image export of a data-bound run: 400 labels of 4 x 2 inches at 300 pixels per inch, each with a
// Code 128, a QR Code and a text bound to the columns of an SQLite table, one PNG file per label. In the
// same run three references draw the same labels the same way on this thread, one label after the
// other: "serial" does exactly the export's work (the same raster, encoder and safe file writing)
// without worker threads; "plain" draws on a memory bitmap and saves it with wxImage's PNG handler at the
// export's compression (level 1, each row against the row above), the straightforward way to write the
// same files; "wx_defaults" saves with the handler's defaults, as the labels used to be saved. Prints
// labels per second of each and the ratios of the export's time to theirs. A second case exports the same
// labels with a 2000 x 1000 PNG logo on each and, in the same run, without it.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "app/logic/PngFileWriters.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/LabelRaster.h"
#include "platform/PngEncoder.h"
#include "platform/SafeFileWrite.h"
#include "support/LabelTable.h"
#include "support/LogoFile.h"

namespace
{

constexpr int Records = 400;

class ImageExportRun
{
  public:
    ImageExportRun()
    {
        m_folder =
            std::filesystem::temp_directory_path() / ("quillon-image-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_folder);
        MakeLabelTable(DbPath(), Records);
        LoadLabelColumns(DbPath(), m_bindings);
        MakeDesign();
        bUseMetric = false;
        dLabelWidth = 4.0;
        dLabelHeight = 2.0;
        nTotalRecords = Records;
    }
    ~ImageExportRun() { std::filesystem::remove_all(m_folder); }

    // Puts the logo on the label, below the QR Code; false when it could not be written or loaded.
    bool AddLogo()
    {
        auto logo = LogoPicture((m_folder / "logo.png").string(), 2.7, 1.4, 1.2, 0.5);
        if (!logo)
            return false;
        m_design.push_back(std::move(logo));
        return true;
    }
    void RemoveLogo() { m_design.pop_back(); }

    // The program's batch, into a fresh folder.
    bool ExportOurs()
    {
        ExportFolder = wxString::FromUTF8(FreshFolder("ours").string());
        const ImageBatchResult result = ExportImages([this](wxGraphicsContext* gc, long long record) {
            DrawLabel(gc, record);
            return true;
        });
        return result.written == Records && result.failures.empty();
    }

    // One label after the other on this thread: bitmap, memory DC, graphics context, the same drawing,
    // then wxImage's PNG handler, with the export's compression when sameCompression is set.
    bool ExportPlain(bool sameCompression)
    {
        const std::filesystem::path folder = FreshFolder(sameCompression ? "plain" : "defaults");
        dPrintPixelsPerUnit = ImagePixelsPerUnit();
        const int width = static_cast<int>(dLabelWidth * dPrintPixelsPerUnit);
        const int height = static_cast<int>(dLabelHeight * dPrintPixelsPerUnit);
        bool saved = true;
        for (int record = 0; record < Records; ++record) {
            wxBitmap bitmap(width, height);
            {
                wxMemoryDC dc(bitmap);
                std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
                gc->SetBrush(*wxWHITE_BRUSH);
                gc->SetPen(*wxTRANSPARENT_PEN);
                gc->DrawRectangle(0, 0, width, height);
                DrawLabel(gc.get(), record);
            }
            wxImage image = bitmap.ConvertToImage();
            if (sameCompression) {
                image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
                image.SetOption(wxIMAGE_OPTION_PNG_FILTER, 0x20); // libpng's PNG_FILTER_UP
            }
            const std::string path = (folder / ("_" + std::to_string(record + 1) + ".png")).string();
            saved = image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG) && saved;
        }
        return saved;
    }

    // The export's own work for each label, on this thread alone.
    bool ExportSerial()
    {
        const std::filesystem::path folder = FreshFolder("serial");
        dPrintPixelsPerUnit = ImagePixelsPerUnit();
        const int width = static_cast<int>(dLabelWidth * dPrintPixelsPerUnit);
        const int height = static_cast<int>(dLabelHeight * dPrintPixelsPerUnit);
        LabelRaster raster(width, height);
        bool saved = true;
        for (int record = 0; record < Records; ++record) {
            {
                std::unique_ptr<wxGraphicsContext> gc = raster.CreateContext();
                gc->SetBrush(*wxWHITE_BRUSH);
                gc->SetPen(*wxTRANSPARENT_PEN);
                gc->DrawRectangle(0, 0, width, height);
                DrawLabel(gc.get(), record);
            }
            raster.EndDrawing();
            std::vector<unsigned char> png;
            wxString error;
            const std::string path = (folder / ("_" + std::to_string(record + 1) + ".png")).string();
            saved = EncodePng(raster, FastPngCompression, &png, &error) &&
                    WriteFileSafely(wxString::FromUTF8(path), png.data(), png.size(), &error) && saved;
        }
        return saved;
    }

    // Mean size of the PNG files last written into the named folder ("ours", "serial", "plain",
    // "defaults"), in kilobytes.
    double MeanFileKilobytes(const std::string& name) const
    {
        double bytes = 0;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder / name)) {
            bytes += static_cast<double>(entry.file_size());
            ++files;
        }
        return files > 0 ? bytes / files / 1024 : 0.0;
    }

  private:
    std::filesystem::path FreshFolder(const std::string& name) const
    {
        const std::filesystem::path folder = m_folder / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }

    void DrawLabel(wxGraphicsContext* gc, long long record)
    {
        std::lock_guard<std::mutex> lock(DesignLock());
        DrawLabelCellForOutput(gc, m_design, nullptr, 0, 0, static_cast<int>(record));
    }

    std::string DbPath() const { return (m_folder / "labels.db").string(); }

    void MakeDesign()
    {
        auto code = MakeBarcodeWithDataSource(LabelPoint(0.2, 0.2), DataBoundStores());
        code->m_formula = wxT("[code]");
        code->m_symbology = SYMBOLOGY_CODE128;
        code->m_width = 2.2;
        code->m_height = 0.9;
        code->GetMPfromFormula(m_bindings);
        auto qr = MakeBarcodeWithDataSource(LabelPoint(2.7, 0.2), DataBoundStores());
        qr->m_formula = wxT("[name]-[id]");
        qr->m_symbology = SYMBOLOGY_QR_CODE;
        qr->m_width = qr->m_height = 1.1;
        qr->GetMPfromFormula(m_bindings);
        auto text = MakeTTFWithDatasource(LabelPoint(0.2, 1.5), ColumnStores(m_bindings, wxT("name")));
        text->m_formula = wxT("[name]");
        m_design.push_back(std::move(text));
        m_design.push_back(std::move(code));
        m_design.push_back(std::move(qr));
    }

    std::filesystem::path m_folder;
    std::vector<ColumnBinding> m_bindings;
    DesignObjects m_design;
};

using Clock = std::chrono::steady_clock;

template <typename Run> double SecondsOf(Run run, bool* ok)
{
    const auto start = Clock::now();
    *ok = run() && *ok;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ImageExportFourHundredLabels(benchmark::State& state)
{
    ImageExportRun run;
    bool ok = true;
    double ours = 0.0, serial = 0.0, plain = 0.0, defaults = 0.0;
    for (auto _ : state) {
        ours += SecondsOf([&] { return run.ExportOurs(); }, &ok);
        serial += SecondsOf([&] { return run.ExportSerial(); }, &ok);
        plain += SecondsOf([&] { return run.ExportPlain(true); }, &ok);
        defaults += SecondsOf([&] { return run.ExportPlain(false); }, &ok);
    }
    if (!ok)
        state.SkipWithError("a label was not written");
    const double n = static_cast<double>(state.iterations());
    state.counters["labels_per_s"] = ours > 0.0 ? Records * n / ours : 0.0;
    state.counters["serial_labels_per_s"] = serial > 0.0 ? Records * n / serial : 0.0;
    state.counters["ratio_to_serial"] = serial > 0.0 ? ours / serial : 0.0;
    state.counters["plain_labels_per_s"] = plain > 0.0 ? Records * n / plain : 0.0;
    state.counters["wx_defaults_labels_per_s"] = defaults > 0.0 ? Records * n / defaults : 0.0;
    state.counters["ratio_to_plain"] = plain > 0.0 ? ours / plain : 0.0;
    state.counters["ratio_to_wx_defaults"] = defaults > 0.0 ? ours / defaults : 0.0;
    state.counters["png_kB"] = run.MeanFileKilobytes("ours");
    state.counters["wx_defaults_png_kB"] = run.MeanFileKilobytes("defaults");
    state.counters["threads"] = static_cast<double>(PngFileWriters::DefaultThreads());
}
BENCHMARK(BM_ImageExportFourHundredLabels)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The export with a logo on every label against the same export without it, at the screen scale the
// canvas of a full-HD display gives an inch.
void BM_ImageExportWithLogo(benchmark::State& state)
{
    const double screenPixelsPerUnit = dScreenPixelsPerUnit;
    dScreenPixelsPerUnit = 96.0;
    ImageExportRun run;
    bool ok = true;
    double with = 0.0, without = 0.0;
    for (auto _ : state) {
        without += SecondsOf([&] { return run.ExportOurs(); }, &ok);
        ok = run.AddLogo() && ok;
        with += SecondsOf([&] { return run.ExportOurs(); }, &ok);
        run.RemoveLogo();
    }
    dScreenPixelsPerUnit = screenPixelsPerUnit;
    if (!ok)
        state.SkipWithError("a label or the logo was not written");
    const double n = static_cast<double>(state.iterations());
    state.counters["logo_labels_per_s"] = with > 0.0 ? Records * n / with : 0.0;
    state.counters["no_logo_labels_per_s"] = without > 0.0 ? Records * n / without : 0.0;
    state.counters["logo_rate_ratio"] = with > 0.0 ? without / with : 0.0;
}
BENCHMARK(BM_ImageExportWithLogo)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
