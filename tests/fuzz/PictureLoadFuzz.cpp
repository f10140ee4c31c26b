// Fuzz target of the picture load path. Any bytes are a picture file: its header is read and checked as
// the kept pictures check a file, and what the check accepts is decoded as its type, as they decode it:
// at full size, then reduced toward a placed size taken from the input's last bytes, up to a picture
// filling a 4 x 3 inch label at 300 pixels an inch. A decoded picture must have the size the header stated
// for that decode, the memory the decode held at its peak must stay within the header's estimate for it,
// and the check and decode of a placed picture must take no more than 2 s of processor time as the program
// is built (this build's sanitizers slow it by QUILLON_FUZZ_SLOWDOWN, 3 unless set); each fault aborts, and
// libFuzzer keeps the input.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sanitizer/allocator_interface.h>
#include <sys/resource.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "objects/pictures/PictureHeader.h"

namespace
{
// The memory a decode may take here: smaller than a machine's, so that each input decodes quickly. The
// header check refuses what needs more, as it would on a machine with that much free.
std::uint64_t Budget = std::uint64_t{64} << 20;

// The largest placed size: a 4 x 3 inch label at 300 pixels an inch, as the PNG export makes it.
constexpr int LargestFitX = 1200, LargestFitY = 900;
// The processor time one placed picture may take in a build without sanitizers, and how many times that
// this build's sanitizers take.
constexpr double PlacedSeconds = 2.0;
double Slowdown = 3.0;

double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
    __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
    return 0;
}

namespace
{
// Decodes the input as the header check for the fit accepts it, and aborts on a fault.
void CheckDecode(const std::uint8_t* data, size_t size, const wxSize& fitWithin)
{
    wxMemoryInputStream stream(data, size);
    PictureHeader header;
    const ImageHeader read = ReadPictureHeader(stream, &header, fitWithin);
    if (IsPictureRefused(read, header, wxT("input"), Budget, nullptr))
        return;
    if (read != ImageHeader::Read || header.pixels != header.width * header.height ||
        header.decodedWidth < 1 || header.decodedWidth > header.width || header.decodedHeight < 1 ||
        header.decodedHeight > header.height ||
        header.decodeBytes < header.decodedWidth * header.decodedHeight * 3) {
        std::fprintf(stderr, "header accepted but not read whole: %" PRIu64 " x %" PRIu64 "\n", header.width,
                     header.height);
        std::abort();
    }
    wxImage image;
    live = peak = 0;
    counting = true;
    const bool decoded = DecodePicture(stream, header.type, &image, Budget, fitWithin);
    counting = false;
    if (decoded && (static_cast<std::uint64_t>(image.GetWidth()) != header.decodedWidth ||
                    static_cast<std::uint64_t>(image.GetHeight()) != header.decodedHeight)) {
        std::fprintf(stderr,
                     "decoded %d x %d, the header said %" PRIu64 " x %" PRIu64 " (type %d, fit %d x %d)\n",
                     image.GetWidth(), image.GetHeight(), header.decodedWidth, header.decodedHeight,
                     header.type, fitWithin.x, fitWithin.y);
        std::abort();
    }
    if (peak > 0 && static_cast<std::uint64_t>(peak) > header.decodeBytes) {
        std::fprintf(stderr,
                     "the decode held %" PRId64 " bytes, the header estimated %" PRIu64 " for %" PRIu64
                     " x %" PRIu64 " (type %d, fit %d x %d)\n",
                     peak, header.decodeBytes, header.width, header.height, header.type, fitWithin.x,
                     fitWithin.y);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    CheckDecode(data, size, wxSize());
    if (size < 4)
        return 0;
    const wxSize placed(1 + (data[size - 1] << 8 | data[size - 2]) % LargestFitX,
                        1 + (data[size - 3] << 8 | data[size - 4]) % LargestFitY);
    const double start = ProcessorSeconds();
    CheckDecode(data, size, placed);
    const double seconds = (ProcessorSeconds() - start) / Slowdown;
    if (seconds > PlacedSeconds) {
        std::fprintf(stderr, "placed at %d x %d, the input took about %.2f s of processor time as built\n",
                     placed.x, placed.y, seconds);
        std::abort();
    }
    return 0;
}
