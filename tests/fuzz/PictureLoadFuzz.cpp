// Fuzz target of the picture load path. Any bytes are a picture file, written to a file and read from it
// as the picture panel reads a chosen file: its header checked and what the check accepts decoded as its
// type, at full size, then through the kept pictures for a placed size taken from the input's last bytes,
// up to the largest kept: a picture filling a 4 x 3 inch label at 600 pixels an inch. A picture decoded at
// full size must have the size its header stated, and the memory the decode held at its peak must stay
// within the header's estimate; a placed one must cover its placed size or be the file's own, within the
// estimate and its reduction to the kept size; and the placed check and decode must take no more than the
// 2.5 s of processor time its budget stands for as the program is built (this build's sanitizers slow it by
// QUILLON_FUZZ_SLOWDOWN, 3 unless set): a file the price list does not stop in time shows a shape no
// price foresaw, which only the decode's processor time bound ends. Each fault aborts, and libFuzzer keeps
// the input.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sanitizer/allocator_interface.h>
#include <string>
#include <unistd.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureHeader.h"
#include "platform/FileStamp.h"

namespace
{
// The memory a decode may take here: smaller than a machine's, so that each input decodes quickly. The
// header check refuses what needs more, as it would on a machine with that much free.
std::uint64_t Budget = std::uint64_t{64} << 20;

// The largest kept size: a picture filling a 4 x 3 inch label at 600 pixels an inch.
constexpr int LargestFitX = 2400, LargestFitY = 1800;
// The processor time one placed picture may take in a build without sanitizers, and how many times that
// this build's sanitizers take.
constexpr double PlacedSeconds = 2.5;
double Slowdown = 3.0;

// The file each input is written to, as a chosen picture file.
std::string InputPath;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Bytes allocated and not freed since counting began, and their most; frees of older blocks count too,
// so the figure is what the decode added at its peak.
bool counting = false;
std::int64_t live = 0;
std::int64_t peak = 0;

void CountMalloc(const volatile void*, size_t size)
{
    if (!counting)
        return;
    live += static_cast<std::int64_t>(size);
    if (live > peak)
        peak = live;
}

void CountFree(const volatile void* pointer)
{
    if (counting && pointer)
        live -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

void StartCounting()
{
    live = peak = 0;
    counting = true;
}

[[noreturn]] void Fault(const char* what, const PictureHeader& header, const wxSize& fitWithin)
{
    std::fprintf(stderr, "%s (%" PRIu64 " x %" PRIu64 ", type %d, fit %d x %d)\n", what, header.width,
                 header.height, header.type, fitWithin.x, fitWithin.y);
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer toolkit;
    // Every handler the program's window registers, so that a file given to any other than the checked
    // type's would show.
    wxInitAllImageHandlers();
    wxLog::EnableLogging(false);
    if (const char* megabytes = std::getenv("QUILLON_FUZZ_BUDGET_MB"))
        Budget = std::strtoull(megabytes, nullptr, 10) << 20;
    if (const char* slowdown = std::getenv("QUILLON_FUZZ_SLOWDOWN"))
        Slowdown = std::strtod(slowdown, nullptr);
    const char* temp = std::getenv("TMPDIR");
    std::string name = std::string(temp ? temp : "/tmp") + "/picture-fuzz-XXXXXX";
    const int file = mkstemp(name.data());
    if (file < 0)
        std::abort();
    close(file);
    InputPath = name;
    std::atexit([] { unlink(InputPath.c_str()); });
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
    return 0;
}

namespace
{
// Writes the input over the file's contents.
void WriteInput(const std::uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(InputPath.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
}

// Decodes the file at its own size as the header check accepts it, and aborts on a fault.
void CheckWholeDecode(const wxString& path)
{
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(path, &header);
    if (IsPictureRefused(read, header, path, Budget, nullptr))
        return;
    if (read != ImageHeader::Read || header.pixels != header.width * header.height ||
        header.decodedWidth != header.width || header.decodedHeight != header.height ||
        header.decodeBytes < header.pixels * 3)
        Fault("header accepted but not read whole", header, wxSize());
    wxImage image;
    StartCounting();
    const bool decoded = LoadPictureFile(path, header.type, &image, Budget);
    counting = false;
    if (decoded && (std::uint64_t(image.GetWidth()) != header.width ||
                    std::uint64_t(image.GetHeight()) != header.height))
        Fault("decoded at another size than the header said", header, wxSize());
    if (peak > 0 && std::uint64_t(peak) > header.decodeBytes)
        Fault("the decode held more than the header estimated", header, wxSize());
}

// Takes the file as the picture panel does for a picture placed at fitWithin, through the kept pictures,
// and aborts on a fault.
void CheckPlacedDecode(const wxString& path, const wxSize& fitWithin)
{
    PictureHeader header;
    ReadPictureHeader(path, &header, fitWithin);
    FileStamp stamp;
    if (!ReadFileStamp(path, &stamp))
        std::abort();
    KeptPictures kept(0);
    kept.SetAvailableBytes(Budget);
    const double start = ThreadSeconds();
    StartCounting();
    const SharedImage image = kept.Decoded(path, stamp, nullptr, fitWithin);
    counting = false;
    const double seconds = (ThreadSeconds() - start) / Slowdown;
    if (seconds > PlacedSeconds) {
        std::fprintf(stderr, "the placed input took about %.2f s of processor time as built\n", seconds);
        Fault("a placed decode took longer than its budget stands for", header, fitWithin);
    }
    if (!image)
        return;
    const std::uint64_t width = std::uint64_t(image->GetWidth()), height = std::uint64_t(image->GetHeight());
    if ((width < std::uint64_t(fitWithin.x) && width != header.width) ||
        (height < std::uint64_t(fitWithin.y) && height != header.height) || width > header.decodedWidth ||
        height > header.decodedHeight)
        Fault("kept at a size that does not cover its placed size", header, fitWithin);
    if (peak > 0 && std::uint64_t(peak) > header.decodeBytes + width * height * 4)
        Fault("the decode and its reduction held more than the header estimated", header, fitWithin);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    WriteInput(data, size);
    const wxString path = wxString::FromUTF8(InputPath);
    CheckWholeDecode(path);
    if (size < 4)
        return 0;
    const wxSize placed(1 + (data[size - 1] << 8 | data[size - 2]) % LargestFitX,
                        1 + (data[size - 3] << 8 | data[size - 4]) % LargestFitY);
    CheckPlacedDecode(path, placed);
    return 0;
}
