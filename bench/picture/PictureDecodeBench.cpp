// A 48-megapixel progressive JPEG sampled 4:4:4 (8000 x 6000), as a phone photo placed 2 inches wide
// needs it: at 600 pixels an inch, 1200 pixels wide. Ours: the program's load path reducing while it
// decodes (LoadPictureFile with the fit); the peer: the toolkit's JPEG handler decoding the whole
// picture and reducing it after (wxImage::LoadFile, then Rescale), the straightforward way. Each decode
// runs in a process of its own, whose peak resident memory above its start is reported with its time:
// ours_ms, toolkit_ms, ratio (target: under 1 s and 100 MB for ours), ours_peak_mb, toolkit_peak_mb.
// The full-size decode through our path is reported beside them (full_ms, full_peak_mb).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/image.h>
#include <wx/init.h>

#include <jpeglib.h>

#include "objects/PictureHeader.h"
#include "platform/AvailableMemory.h"

namespace
{
constexpr int Width = 8000, Height = 6000;
const wxSize Placed(1200, 900);

// The photo, written once into a temporary file that is removed when the program ends.
struct BenchPhoto {
    std::string path;

    BenchPhoto()
    {
        char name[] = "/tmp/quillon-photo-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        path = name;
        FILE* file = std::fopen(name, "wb");
        jpeg_compress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, file);
        info.image_width = Width;
        info.image_height = Height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 90, TRUE);
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
        jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        std::vector<JSAMPLE> row(size_t(Width) * 3);
        while (info.next_scanline < info.image_height) {
            const int y = int(info.next_scanline);
            for (int x = 0; x < Width; ++x) {
                const int texture = (x * 7 ^ y * 13) & 31; // some detail for the entropy coder
                row[size_t(x) * 3] = JSAMPLE(x * 200 / Width + texture);
                row[size_t(x) * 3 + 1] = JSAMPLE(y * 200 / Height + texture);
                row[size_t(x) * 3 + 2] = JSAMPLE((x + y) * 100 / (Width + Height) + 2 * texture);
            }
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&info, rows, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::fclose(file);
    }
    ~BenchPhoto() { std::remove(path.c_str()); }
};

const BenchPhoto& Photo()
{
    static const BenchPhoto photo;
    return photo;
}

struct Measured {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

// Runs the decode in a child process: its time, and its peak resident memory above its start.
template <typename Decode> Measured InChild(Decode decode)
{
    int ends[2];
    if (pipe(ends) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        const long start = long(ResidentMemory() / 1024);
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = decode();
        Measured measured;
        measured.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        rusage usage = {};
        getrusage(RUSAGE_SELF, &usage);
        measured.peakMegabytes = double(usage.ru_maxrss - start) / 1024;
        const bool written = write(ends[1], &measured, sizeof measured) == ssize_t(sizeof measured);
        _exit(ok && written ? 0 : 1);
    }
    close(ends[1]);
    Measured measured;
    const bool read = ::read(ends[0], &measured, sizeof measured) == ssize_t(sizeof measured);
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return measured;
}

void PlacedPhoto(benchmark::State& state)
{
    static wxInitializer toolkit;
    wxInitAllImageHandlers();
    const wxString path = wxString::FromUTF8(Photo().path);
    Measured ours, peer, full;
    for (auto _ : state) {
        ours = InChild([&path] {
            wxImage image;
            return LoadPictureFile(path, wxBITMAP_TYPE_JPEG, &image, 0, Placed) &&
                   image.GetWidth() >= Placed.x;
        });
        peer = InChild([&path] {
            wxImage image;
            if (!image.LoadFile(path, wxBITMAP_TYPE_JPEG))
                return false;
            image.Rescale(Placed.x, Placed.x * Height / Width, wxIMAGE_QUALITY_HIGH);
            return true;
        });
        full = InChild([&path] {
            wxImage image;
            return LoadPictureFile(path, wxBITMAP_TYPE_JPEG, &image) && image.GetWidth() == Width;
        });
    }
    state.counters["ours_ms"] = ours.milliseconds;
    state.counters["toolkit_ms"] = peer.milliseconds;
    state.counters["ratio"] = peer.milliseconds > 0 ? ours.milliseconds / peer.milliseconds : 0;
    state.counters["ours_peak_mb"] = ours.peakMegabytes;
    state.counters["toolkit_peak_mb"] = peer.peakMegabytes;
    state.counters["full_ms"] = full.milliseconds;
    state.counters["full_peak_mb"] = full.peakMegabytes;
}
BENCHMARK(PlacedPhoto)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
