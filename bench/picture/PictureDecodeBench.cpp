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
#include <sys/wait.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>

#include "objects/PictureHeader.h"
#include "platform/ProcessMemory.h"
#include "support/LargePhoto.h"

namespace
{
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
        if (!WriteLargePhoto(path))
            std::abort();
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
        ResetPeakMemory();
        const std::uint64_t start = ResidentMemory();
        const auto begin = std::chrono::steady_clock::now();
        const bool ok = decode();
        Measured measured;
        measured.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        measured.peakMegabytes = double(PeakResidentMemory() - start) / (1 << 20);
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
            image.Rescale(Placed.x, Placed.x * LargePhotoHeight / LargePhotoWidth, wxIMAGE_QUALITY_HIGH);
            return true;
        });
        full = InChild([&path] {
            wxImage image;
            return LoadPictureFile(path, wxBITMAP_TYPE_JPEG, &image) && image.GetWidth() == LargePhotoWidth;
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
