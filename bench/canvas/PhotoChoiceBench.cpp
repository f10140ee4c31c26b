// A 48-megapixel progressive JPEG (8000 x 6000, 4:4:4) chosen through the picture panel's "Browse..." for
// a picture 2 inches wide: the time from the choice to the first paint of the canvas, and the peak
// memory it adds. The peer does the same work the fastest straightforward way: libjpeg decodes the file
// reduced by the largest factor that keeps 600 pixels an inch (2 in: 1,200 pixels), the result is scaled
// to the screen and painted. Each choice takes the file under a new name, so that nothing kept from an
// earlier one serves it. A program of its own (run it under xvfb-run): its peak memory is this case's.
#include <benchmark/benchmark.h>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "app/logic/DesignDrawing.h"
#include "objects/CPicture.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "panels/PanelHost.h"
#include "panels/PanelRows.h"
#include "panels/PicturePanel.h"
#include "platform/ProcessMemory.h"
#include "platform/Prompts.h"
#include "support/LargePhoto.h"

namespace
{
using Clock = std::chrono::steady_clock;

constexpr double PlacedWidth = 2.0; // inches
constexpr double PlacedHeight = PlacedWidth * LargePhotoHeight / LargePhotoWidth;
constexpr double Megabyte = 1 << 20;
constexpr double ScreenPixelsPerInch = 96.0;

// The photo, written once by a child process so that its pixels do not count in this one's peak.
struct PhotoFile {
    std::string path = wxFileName::CreateTempFileName(wxT("photochoice")).utf8_string();
    bool written = Write();
    ~PhotoFile() { std::remove(path.c_str()); }
    bool Write() const
    {
        const pid_t child = fork();
        if (child == 0)
            _exit(WriteLargePhoto(path) ? 0 : 1);
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }
};

const PhotoFile& Photo()
{
    static const PhotoFile photo;
    return photo;
}

// The photo under a name nothing was kept of: a hard link, removed with the object.
struct FreshName {
    explicit FreshName(int n) : path(Photo().path + "-" + std::to_string(n) + ".jpg")
    {
        linked = link(Photo().path.c_str(), path.c_str()) == 0;
    }
    ~FreshName() { std::remove(path.c_str()); }
    std::string path;
    bool linked = false;
};

// What a choice cost: milliseconds from the choice to the painted canvas, megabytes of peak memory
// added, and megabytes still resident once the canvas is painted.
struct Cost {
    double ms = 0.0;
    double peakMB = 0.0;
    double keptMB = 0.0;
};

template <typename Work> Cost Measure(Work&& work)
{
    ResetPeakMemory();
    const std::uint64_t before = ResidentMemory();
    const auto start = Clock::now();
    const bool done = work();
    Cost cost;
    cost.ms = done ? std::chrono::duration<double, std::milli>(Clock::now() - start).count() : -1.0;
    cost.peakMB = static_cast<double>(PeakResidentMemory() - before) / Megabyte;
    cost.keptMB = (static_cast<double>(ResidentMemory()) - static_cast<double>(before)) / Megabyte;
    return cost;
}

// The canvas the design is painted on: the label's corner at the origin.
struct Canvas {
    wxBitmap bitmap{400, 300, 24};
    wxMemoryDC dc{bitmap};
    std::unique_ptr<wxGraphicsContext> gc{wxGraphicsContext::Create(dc)};
};

// The main window as far as the picture panel needs it.
class BenchHost : public PanelHost
{
  public:
    BenchHost()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Photo choice"), wxDefaultPosition, wxSize(480, 600));
        area = new wxPanel(m_frame);
        area->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_frame->Show();
    }
    ~BenchHost() override
    {
        ResetPropertyArea(area);
        m_frame->Hide();
        m_frame->Destroy();
    }
    wxWindow* GetFrameWindow() override { return m_frame; }
    void RepaintFrame() override
    {
        wxGraphicsContext* gc = canvas.gc.get();
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->DrawRectangle(0, 0, 400, 300);
        DrawObjectsOnCanvas(gc, design, 0.0, 0.0, 0);
        gc->Flush();
        ++repaints;
    }
    const std::vector<ColumnBinding>& GetColumnBindings() const override { return bindings; }
    void SetBarcodeFormula(CBarcodeWithDataSource&, const wxString&) override {}
    void ReplaceObject(CObject*, std::unique_ptr<CObject>) override {}
    void ConvertSelectedTextToBarcode() override {}
    void ConvertSelectedBarcodeToText() override {}

    // The Browse button of the panel shown.
    wxWindow* BrowseButton() const
    {
        for (wxWindow* child : area->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child))
                if (button->GetLabel() == wxT("Browse..."))
                    return button;
        return nullptr;
    }

    wxFrame* m_frame;
    wxPanel* area;
    DesignObjects design;
    std::vector<ColumnBinding> bindings;
    Canvas canvas;
    int repaints = 0;
};

// The program's way: a new picture's panel, "Browse..." answered with the photo, the canvas painted.
bool ChooseThroughThePanel(BenchHost& host, const std::string& path)
{
    host.design.clear();
    auto placed = std::make_unique<CPicture>(LabelPoint(0.0, 0.0), PlacedWidth, PlacedHeight);
    CPicture* picture = placed.get();
    host.design.push_back(std::move(placed));
    BuildPicturePanel(&host, host.area, picture);
    wxWindow* browse = host.BrowseButton();
    if (!browse)
        return false;
    const wxString chosen = wxString::FromUTF8(path);
    SetFileChoiceHandler([chosen](const wxString&, const wxString&, const wxString&, const wxString&, long) {
        return chosen;
    });
    const int repaints = host.repaints;
    wxCommandEvent click(wxEVT_BUTTON, browse->GetId());
    click.SetEventObject(browse);
    browse->HandleWindowEvent(click);
    SetFileChoiceHandler(nullptr);
    return host.repaints > repaints && picture->m_bitmap.IsOk();
}

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// The peer: libjpeg reducing while it decodes (1/4 here: 2000 x 1500, the smallest of its scales that
// keeps 1,200 pixels), the screen's image scaled from that, and painted.
bool DecodeReducedAndPaint(const std::string& path, Canvas& canvas)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
    };
    wxImage reduced;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const unsigned needed = static_cast<unsigned>(600.0 * PlacedWidth);
    info.scale_num = 1;
    info.scale_denom = 1;
    for (unsigned denom : {8u, 4u, 2u})
        if (info.image_width / denom >= needed) {
            info.scale_denom = denom;
            break;
        }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    reduced.Create(info.output_width, info.output_height, false);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            reduced.GetData() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    const int width = static_cast<int>(ScreenPixelsPerInch * PlacedWidth);
    const int height = static_cast<int>(ScreenPixelsPerInch * PlacedHeight);
    const wxBitmap shown(reduced.Scale(width, height, wxIMAGE_QUALITY_HIGH));
    canvas.gc->SetBrush(*wxWHITE_BRUSH);
    canvas.gc->DrawRectangle(0, 0, 400, 300);
    canvas.gc->DrawBitmap(shown, 0, 0, width, height);
    canvas.gc->Flush();
    return true;
}

void BM_ChooseLargePhotoToFirstPaint(benchmark::State& state)
{
    if (!Photo().written) {
        state.SkipWithError("the photo could not be written");
        return;
    }
    dScreenPixelsPerUnit = ScreenPixelsPerInch;
    dCanvasOriginX = dCanvasOriginY = 0.0;
    BenchHost host;
    Canvas peerCanvas;
    Cost ours, peer, worst;
    int n = 0;
    for (auto _ : state) {
        {
            const FreshName name(2 * n);
            if (!name.linked) {
                state.SkipWithError("the photo could not be linked under a new name");
                return;
            }
            const Cost cost = Measure([&] { return ChooseThroughThePanel(host, name.path); });
            if (cost.ms < 0) {
                state.SkipWithError("the photo was not shown");
                return;
            }
            ours.ms += cost.ms;
            ours.peakMB += cost.peakMB;
            ours.keptMB += cost.keptMB;
            worst.ms = std::max(worst.ms, cost.ms);
            worst.peakMB = std::max(worst.peakMB, cost.peakMB);
            state.SetIterationTime(cost.ms / 1000.0);
        }
        {
            const FreshName name(2 * n + 1);
            const Cost cost = Measure([&] { return DecodeReducedAndPaint(name.path, peerCanvas); });
            peer.ms += cost.ms;
            peer.peakMB += cost.peakMB;
        }
        // What the choice kept goes, as it would with the pictures of a long session.
        ResetPropertyArea(host.area);
        host.design.clear();
        KeptPictures::Shared().SetBound(1);
        KeptPictures::Shared().SetBound(KeptPictureBytes);
        ++n;
    }
    state.counters["choice_to_paint_ms"] = ours.ms / n;
    state.counters["choice_peak_added_MB"] = ours.peakMB / n;
    state.counters["choice_kept_MB"] = ours.keptMB / n;
    state.counters["worst_ms"] = worst.ms;
    state.counters["worst_peak_added_MB"] = worst.peakMB;
    state.counters["peer_ms"] = peer.ms / n;
    state.counters["peer_peak_added_MB"] = peer.peakMB / n;
    state.counters["time_ratio"] = peer.ms > 0.0 ? ours.ms / peer.ms : 0.0;
}
BENCHMARK(BM_ChooseLargePhotoToFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
