// A 48-megapixel progressive JPEG sampled 4:4:4 (8000 x 6000), as a phone photo placed 2 inches wide
// needs it: at 600 pixels an inch, 1200 pixels wide. Ours: the program's load path reducing while it
// decodes (LoadPictureFile with the fit); the peer: the toolkit's JPEG handler decoding the whole
// picture and reducing it after (wxImage::LoadFile, then Rescale), the straightforward way. Each decode
// runs in a process of its own, whose peak resident memory above its start is reported with its time:
// ours_ms, toolkit_ms, ratio (target: under 1 s and 100 MB for ours), ours_peak_mb, toolkit_peak_mb.
// The full-size decode through our path is reported beside them (full_ms, full_peak_mb), and whether both
// decoded.
//
// A progressive JPEG of 15000 x 15000 pixels whose scans after the first send one coefficient each (99
// of them, a few kilobytes of "the rest of these blocks is zero" apiece), placed as the photo is: ours
// passes over the scans of AC coefficients, which a picture placed so small does not need, and would
// refuse it once its scans had cost as many passes over the picture's blocks as any encoder's do
// (JpegScanPasses). Its peer: a legitimate progressive photo of the same frame, in libjpeg's own scans,
// through the same path: hostile_ms, frame_photo_ms, hostile_ratio (target: at most 1), hostile_decoded.
//
// Large progressive JPEGs reduced while decoded, through the program's path (LoadPictureFile toward the
// placed size), against libjpeg's own scaled decode of the same file at the same scale, as djpeg -scale
// does it (jpeg_read_header, scale_num / scale_denom, jpeg_start_decompress, jpeg_read_scanlines): a flat
// grey picture of 15811 x 15811 pixels (2.9 MB) and the photo of the 15000 x 15000 frame, placed 2 inches
// wide (1200 pixels: 1/8) and 4 x 3 inches (2400 x 1800 pixels: 2/8). Each decode in a process of its
// own: reduced_ms, libjpeg_ms, reduced_ratio (target: at most 1), reduced_peak_mb, libjpeg_peak_mb, and
// decoded (0 where the decode passed its budget and was refused: the photo placed 4 x 3 inches costs
// more than 2.5 s).
//
// A 50-megapixel camera photo at quality 99 (8660 x 5773 pixels sampled 4:2:0, about 35 MB), as a camera's
// finest setting writes it, taken through the program's load path as the picture panel takes a chosen
// file (the kept pictures: the check, the decode reduced while it decodes, the reduction to the kept
// size) for a picture 1 x 0.75 inches (decoded at 1/8), 2 x 1.5 inches, one filling a 4 x 3 inch label,
// and at its own size, against libjpeg's own decode of the same file at the same scale, as djpeg (-scale)
// does it: eighths, camera_ms, libjpeg_ms, camera_ratio (target: at most 1.5), camera_peak_mb,
// libjpeg_peak_mb, decoded.
//
// A 1 x 1 PNG of 7.9 MB, 400,000 small text chunks before its image data, whose decoder skips them all:
// its peer is a PNG of noise of about the same size, all image data, through the same path: flood_ms,
// noise_ms, flood_ratio (target: at most 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <zlib.h>

#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureDecoding.h"
#include "objects/pictures/PictureHeader.h"
#include "platform/FileStamp.h"
#include "platform/ProcessMemory.h"
#include "support/LargePhoto.h"
#include "support/PictureMaking.h"

namespace
{
const wxSize Placed(1200, 900);
constexpr int CameraPhotoWidth = 8660, CameraPhotoHeight = 5773;

// A file written once into a temporary file that is removed when the program ends.
struct BenchFile {
    std::string path;

    explicit BenchFile(bool (*write)(const std::string&))
    {
        char name[] = "/tmp/quillon-photo-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0)
            std::abort();
        close(fd);
        path = name;
        if (!write(path))
            std::abort();
    }
    ~BenchFile() { std::remove(path.c_str()); }
};

const BenchFile& Photo()
{
    static const BenchFile photo(WriteLargePhoto);
    return photo;
}

constexpr int FrameSide = 15000;

// A photo of the frame: gradients with a fine texture, about 28 MB.
bool WriteFramePhoto(const std::string& path)
{
    return WriteProgressiveJpeg(path, FrameSide, FrameSide, [](int x, int y, JSAMPLE* rgb) {
        const int texture = ((x * 7 + y * 3) ^ (x / 3 * y / 5)) & 7;
        rgb[0] = static_cast<JSAMPLE>(x / 60 + texture);
        rgb[1] = static_cast<JSAMPLE>(y / 60 + texture);
        rgb[2] = static_cast<JSAMPLE>(128 + ((x / 16 + y / 16) & 31) - texture);
    });
}

// All mid-grey, in libjpeg's own scans: 2.9 MB.
const BenchFile& FlatFrame()
{
    static const BenchFile flat([](const std::string& path) {
        return WriteProgressiveJpeg(path, 15811, 15811,
                                    [](int, int, JSAMPLE* rgb) { rgb[0] = rgb[1] = rgb[2] = 128; });
    });
    return flat;
}

const BenchFile& FramePhoto()
{
    static const BenchFile photo(WriteFramePhoto);
    return photo;
}

// All mid-grey: the DC of every block, then coefficient 1 of each component, 2 of each, ... in scans of
// their own, 100 scans in all.
bool WriteOneCoefficientScans(const std::string& path)
{
    std::vector<jpeg_scan_info> scans(1);
    scans[0].comps_in_scan = 3;
    for (int c = 0; c < 3; ++c)
        scans[0].component_index[c] = c;
    for (int k = 1; scans.size() < 100; ++k)
        for (int c = 0; c < 3 && scans.size() < 100; ++c) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Ss = scan.Se = k;
            scans.push_back(scan);
        }
    return WriteProgressiveJpeg(
        path, FrameSide, FrameSide, [](int, int, JSAMPLE* rgb) { rgb[0] = rgb[1] = rgb[2] = 128; }, scans);
}

// The bytes into the file; false when they could not all be written.
bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::vector<unsigned char> PngBytes(const wxImage& image)
{
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool WriteChunkFlood(const std::string& path)
{
    static wxInitializer toolkit;
    wxInitAllImageHandlers();
    const unsigned char text[] = {0, 0, 0, 8, 't', 'E', 'X', 't', 'N', 'o', 't', 'e', 0, 'a', 'b', 'c'};
    std::vector<unsigned char> chunk(text, text + sizeof text);
    const uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
    for (int k = 0; k < 4; ++k)
        chunk.push_back(static_cast<unsigned char>(crc >> (24 - 8 * k)));
    std::vector<unsigned char> png = PngBytes(wxImage(1, 1)), chunks;
    for (int k = 0; k < 400000; ++k)
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return WriteBytes(path, png);
}

bool WriteNoisePng(const std::string& path)
{
    static wxInitializer toolkit;
    wxInitAllImageHandlers();
    wxImage noise(1620, 1620);
    unsigned char* rgb = noise.GetData();
    std::uint32_t seed = 1;
    for (size_t k = 0; k < size_t(1620) * 1620 * 3; ++k) {
        seed = seed * 1103515245 + 12345;
        rgb[k] = static_cast<unsigned char>(seed >> 16);
    }
    return WriteBytes(path, PngBytes(noise));
}

struct Measured {
    double milliseconds = 0;
    double peakMegabytes = 0;
    bool done = false; // what the decode returned: it decoded, or refused what it was to refuse
};

// Runs the decode in a child process: what it returned, its time, and its peak resident memory above its
// start. A child that dies or cannot tell ends the run.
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
        Measured measured;
        measured.done = decode();
        measured.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        measured.peakMegabytes = double(PeakResidentMemory() - start) / (1 << 20);
        const bool written = write(ends[1], &measured, sizeof measured) == ssize_t(sizeof measured);
        _exit(written ? 0 : 1);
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
    state.counters["decoded"] = ours.done && full.done;
    state.counters["ours_peak_mb"] = ours.peakMegabytes;
    state.counters["toolkit_peak_mb"] = peer.peakMegabytes;
    state.counters["full_ms"] = full.milliseconds;
    state.counters["full_peak_mb"] = full.peakMegabytes;
}
BENCHMARK(PlacedPhoto)->Unit(benchmark::kMillisecond)->Iterations(1);

void OneCoefficientScans(benchmark::State& state)
{
    static wxInitializer toolkit;
    static const BenchFile hostile(WriteOneCoefficientScans);
    const wxString hostilePath = wxString::FromUTF8(hostile.path),
                   photoPath = wxString::FromUTF8(FramePhoto().path);
    Measured ours, peer;
    for (auto _ : state) {
        ours = InChild([&hostilePath] {
            wxImage image;
            return LoadPictureFile(hostilePath, wxBITMAP_TYPE_JPEG, &image, 0, Placed);
        });
        peer = InChild([&photoPath] {
            wxImage image;
            return LoadPictureFile(photoPath, wxBITMAP_TYPE_JPEG, &image, 0, Placed) &&
                   image.GetWidth() >= Placed.x;
        });
    }
    state.counters["hostile_ms"] = ours.milliseconds;
    state.counters["frame_photo_ms"] = peer.milliseconds;
    state.counters["hostile_ratio"] = peer.milliseconds > 0 ? ours.milliseconds / peer.milliseconds : 0;
    state.counters["hostile_decoded"] = ours.done;
    state.counters["hostile_peak_mb"] = ours.peakMegabytes;
    state.counters["frame_photo_peak_mb"] = peer.peakMegabytes;
}
BENCHMARK(OneCoefficientScans)->Unit(benchmark::kMillisecond)->Iterations(1);

// libjpeg's decode of the file scaled by eighths, every row read into the picture it makes, as djpeg
// reads them to write them out: false when it fails.
bool LibjpegScaled(const std::string& path, int eighths)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.scale_num = static_cast<unsigned>(eighths);
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    const size_t rowSamples = size_t(info.output_width) * size_t(info.output_components);
    std::vector<JSAMPLE> picture(rowSamples * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {picture.data() + rowSamples * info.output_scanline};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

const BenchFile& CameraPhoto()
{
    static const BenchFile photo([](const std::string& path) {
        JpegSpec spec;
        spec.width = CameraPhotoWidth;
        spec.height = CameraPhotoHeight;
        spec.quality = 99;
        spec.photo = true;
        return WriteBytes(path, MakeJpeg(spec));
    });
    return photo;
}

void CameraPhotoLoad(benchmark::State& state, wxSize placed)
{
    static wxInitializer toolkit;
    const std::string path = CameraPhoto().path;
    const int eighths = JpegScaleEighths(CameraPhotoWidth, CameraPhotoHeight, placed);
    Measured ours, peer;
    for (auto _ : state) {
        ours = InChild([&path, placed] {
            const wxString file = wxString::FromUTF8(path);
            FileStamp stamp;
            KeptPictures kept;
            return ReadFileStamp(file, &stamp) && kept.Decoded(file, stamp, nullptr, placed) != nullptr;
        });
        peer = InChild([&path, eighths] { return LibjpegScaled(path, eighths); });
    }
    state.counters["eighths"] = eighths;
    state.counters["camera_ms"] = ours.milliseconds;
    state.counters["libjpeg_ms"] = peer.milliseconds;
    state.counters["camera_ratio"] = peer.milliseconds > 0 ? ours.milliseconds / peer.milliseconds : 0;
    state.counters["decoded"] = ours.done;
    state.counters["camera_peak_mb"] = ours.peakMegabytes;
    state.counters["libjpeg_peak_mb"] = peer.peakMegabytes;
}
BENCHMARK_CAPTURE(CameraPhotoLoad, 1x0_75in, wxSize(600, 450))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CameraPhotoLoad, 2x1_5in, wxSize(1200, 900))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CameraPhotoLoad, 4x3in, wxSize(2400, 1800))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CameraPhotoLoad, whole, wxSize())->Unit(benchmark::kMillisecond)->Iterations(1);

void ReducedProgressive(benchmark::State& state, const BenchFile& (*file)(), int side, wxSize placed)
{
    static wxInitializer toolkit;
    const std::string path = file().path;
    const int eighths = JpegScaleEighths(std::uint64_t(side), std::uint64_t(side), placed);
    Measured ours, peer;
    for (auto _ : state) {
        ours = InChild([&path, placed] {
            wxImage image;
            return LoadPictureFile(wxString::FromUTF8(path), wxBITMAP_TYPE_JPEG, &image, 0, placed) &&
                   image.GetWidth() >= placed.x;
        });
        peer = InChild([&path, eighths] { return LibjpegScaled(path, eighths); });
    }
    state.counters["eighths"] = eighths;
    state.counters["reduced_ms"] = ours.milliseconds;
    state.counters["libjpeg_ms"] = peer.milliseconds;
    state.counters["reduced_ratio"] = peer.milliseconds > 0 ? ours.milliseconds / peer.milliseconds : 0;
    state.counters["decoded"] = ours.done;
    state.counters["reduced_peak_mb"] = ours.peakMegabytes;
    state.counters["libjpeg_peak_mb"] = peer.peakMegabytes;
}
BENCHMARK_CAPTURE(ReducedProgressive, flat_2in, FlatFrame, 15811, wxSize(1200, 1200))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ReducedProgressive, flat_4x3in, FlatFrame, 15811, wxSize(2400, 1800))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ReducedProgressive, photo_2in, FramePhoto, FrameSide, wxSize(1200, 1200))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ReducedProgressive, photo_4x3in, FramePhoto, FrameSide, wxSize(2400, 1800))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void ChunkFlood(benchmark::State& state)
{
    static wxInitializer toolkit;
    static const BenchFile flood(WriteChunkFlood), noise(WriteNoisePng);
    const wxString floodPath = wxString::FromUTF8(flood.path), noisePath = wxString::FromUTF8(noise.path);
    Measured ours, peer;
    for (auto _ : state) {
        ours = InChild([&floodPath] {
            wxImage image;
            return LoadPictureFile(floodPath, wxBITMAP_TYPE_PNG, &image) && image.GetWidth() == 1;
        });
        peer = InChild([&noisePath] {
            wxImage image;
            return LoadPictureFile(noisePath, wxBITMAP_TYPE_PNG, &image) && image.GetWidth() == 1620;
        });
    }
    state.counters["flood_ms"] = ours.milliseconds;
    state.counters["noise_ms"] = peer.milliseconds;
    state.counters["flood_ratio"] = peer.milliseconds > 0 ? ours.milliseconds / peer.milliseconds : 0;
}
BENCHMARK(ChunkFlood)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
