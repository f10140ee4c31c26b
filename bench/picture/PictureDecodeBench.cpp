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
// Each coding of picture priced by what it costs, placed filling a 4 x 3 inch label (2400 x 1800 pixels)
// through the program's load path within the budget its placement fixes (LoadKeptPicture), each in a
// process of its own: camera photos (200 megapixels at quality 92, 100 at 100), a 50-megapixel photo at
// quality 99 progressive, arithmetic-coded and both, PNGs of zero rows under the Paeth filter (10000 x
// 25000 RGB interlaced, 7500 x 25000 16-bit grey and alpha) and a 16-bit RGB PNG photo of 24
// megapixels. Each reports the processor time it took (cpu_ms), the units it charged (units_m, in
// millions), their cost (ns_per_unit), the processor time the whole budget stands for at that cost
// (budget_ms: its 2.5 s on a quiet machine), and ns_ratio, its cost of a unit against the 50-megapixel
// camera photo's at quality 99 (the peer, CameraPhotoLoad's) in the same run (target: at most about 1), and
// whether it loaded.
//
// A 1 x 1 PNG of 7.9 MB, 400,000 small text chunks before its image data, whose decoder skips them all:
// its peer is a PNG of noise of about the same size, all image data, through the same path: flood_ms,
// noise_ms, flood_ratio (target: at most 1).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <png.h>
#include <string>
#include <sys/wait.h>
#include <type_traits>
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
    double processorMilliseconds = 0; // the child's
    double peakMegabytes = 0;
    std::uint64_t units = 0; // charged to the budget, where the decode tells
    bool done = false;       // what the decode returned: it decoded, or refused what it was to refuse
};

double ProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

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
        const double processorBegin = ProcessorMilliseconds();
        Measured measured;
        if constexpr (std::is_invocable_v<Decode, Measured&>)
            measured.done = decode(measured);
        else
            measured.done = decode();
        measured.processorMilliseconds = ProcessorMilliseconds() - processorBegin;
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

// A JPEG of a camera photo's content at the size and quality given, sampled 4:2:0.
bool WritePhotoJpeg(const std::string& path, int width, int height, int quality, bool progressive,
                    bool arithmetic)
{
    return WriteBytes(path, PhotoJpeg(width, height, quality, progressive, arithmetic));
}

// A PNG written by libpng at its fastest compression, each row made by row(y, bytes) and filtered as
// said: false when it could not be written.
template <typename Row>
bool WritePng(const std::string& path, int width, int height, int depth, int colourType, bool interlaced,
              int filters, Row row)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!file || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (file)
            std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    std::vector<png_byte> bytes(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) {
            row(y, bytes.data());
            png_write_row(png, bytes.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Interlaced rows of zeros under the Paeth filter, as a file of under a megabyte holds them.
bool WritePaethPng(const std::string& path, int width, int height, int depth, int colourType)
{
    return WritePng(path, width, height, depth, colourType, true, PNG_FILTER_PAETH, [](int, png_bytep) {});
}

// A 16-bit RGB photo of 6000 x 4000 pixels: soft gradients, the sensor's noise in the low bytes, each
// row filtered as libpng finds best.
bool WriteSixteenBitPhotoPng(const std::string& path)
{
    constexpr int Width = 6000, Height = 4000;
    return WritePng(path, Width, Height, 16, PNG_COLOR_TYPE_RGB, false, PNG_ALL_FILTERS,
                    [](int y, png_bytep bytes) {
                        std::uint32_t seed = std::uint32_t(y) * 2654435761u;
                        for (int x = 0; x < Width; ++x)
                            for (int c = 0; c < 3; ++c, bytes += 2) {
                                seed = seed * 1103515245 + 12345;
                                bytes[0] = png_byte(64 + (x * 128 / Width + c * 40 + y * 64 / Height) % 160);
                                bytes[1] = png_byte(seed >> 16);
                            }
                    });
}

// The kinds of file priced, each written once.
bool (*const PricedWriters[])(const std::string&) = {
    [](const std::string& path) { return WritePhotoJpeg(path, 16330, 12247, 92, false, false); },
    [](const std::string& path) { return WritePhotoJpeg(path, 11547, 8660, 100, false, false); },
    [](const std::string& path) {
        return WritePhotoJpeg(path, CameraPhotoWidth, CameraPhotoHeight, 99, true, false);
    },
    [](const std::string& path) {
        return WritePhotoJpeg(path, CameraPhotoWidth, CameraPhotoHeight, 99, false, true);
    },
    [](const std::string& path) { return WritePhotoJpeg(path, 5000, 4000, 92, true, true); },
    [](const std::string& path) { return WritePaethPng(path, 10000, 25000, 8, PNG_COLOR_TYPE_RGB); },
    [](const std::string& path) { return WritePaethPng(path, 7500, 25000, 16, PNG_COLOR_TYPE_GRAY_ALPHA); },
    WriteSixteenBitPhotoPng,
};

template <int Kind> const BenchFile& PricedFile()
{
    static const BenchFile file(PricedWriters[Kind]);
    return file;
}

// Loads the file as the kept pictures do for a picture filling a 4 x 3 inch label, in a child process:
// its processor time and the units it charged.
Measured PricedLoad(const std::string& path)
{
    return InChild([&path](Measured& measured) {
        const wxSize placed(2400, 1800);
        const wxString file = wxString::FromUTF8(path);
        DecodeBudget budget = PlacedDecodeBudget(placed);
        wxBitmapType type = wxBITMAP_TYPE_INVALID;
        wxImage image;
        const bool loaded = !IsPictureTooLarge(file, nullptr, 0, &type, nullptr, placed) &&
                            LoadKeptPicture(file, type, &image, 0, placed, budget);
        measured.units = budget.WorkSpent();
        return loaded;
    });
}

void PricedCodings(benchmark::State& state, const BenchFile& (*file)())
{
    static wxInitializer toolkit;
    wxInitAllImageHandlers();
    const std::string path = file().path, peerPath = CameraPhoto().path;
    Measured ours, peer;
    for (auto _ : state) {
        peer = PricedLoad(peerPath);
        ours = PricedLoad(path);
    }
    const auto perUnit = [](const Measured& measured) {
        return measured.units > 0 ? measured.processorMilliseconds * 1e6 / double(measured.units) : 0;
    };
    state.counters["cpu_ms"] = ours.processorMilliseconds;
    state.counters["units_m"] = double(ours.units) / 1e6;
    state.counters["ns_per_unit"] = perUnit(ours);
    state.counters["budget_ms"] = perUnit(ours) * double(DecodeWorkUnits) / 1e6;
    state.counters["ns_ratio"] = perUnit(peer) > 0 ? perUnit(ours) / perUnit(peer) : 0;
    state.counters["loaded"] = ours.done;
}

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

BENCHMARK_CAPTURE(PricedCodings, camera_200mp_q92, PricedFile<0>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, camera_100mp_q100, PricedFile<1>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, progressive_50mp_q99, PricedFile<2>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, arithmetic_50mp_q99, PricedFile<3>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, progressive_arithmetic_20mp_q92, PricedFile<4>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, paeth_interlaced_rgb_png, PricedFile<5>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, paeth_interlaced_grey_alpha16_png, PricedFile<6>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(PricedCodings, rgb16_photo_png, PricedFile<7>)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
} // namespace
