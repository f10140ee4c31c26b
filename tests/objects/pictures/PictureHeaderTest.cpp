// Picture files as their headers say and as their decoders make them: only PNG, JPEG and BMP are ever
// decoded, sized as their decoders size them, and hostile files of any format are refused before any
// decoder sees them, or decoded within what their header stated.

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zstream.h>
#include <zlib.h>

#include "HostilePictureFiles.h"
#include "SparseArithmeticJpeg.h"
#include "objects/pictures/DecodeBudget.h"
#include "objects/pictures/JpegDecoder.h"
#include "objects/pictures/KeptPictures.h"
#include "objects/pictures/PictureHeader.h"
#include "support/ChildRun.h"
#include "support/ImageFolders.h"
#include "support/LargePng.h"
#include "support/PictureMaking.h"

namespace
{
// What the load path may use in these tests, whatever the machine has free.
constexpr std::uint64_t Budget = std::uint64_t{256} << 20;
// Free memory as a large machine has it, so that only a file's content stops its decode.
constexpr std::uint64_t Plenty = std::uint64_t{64} << 30;

// The files made once for the tests of the suite, in a folder of their own: the large ones cost seconds
// to make.
class MadeFiles
{
  public:
    MadeFiles() : m_folder(wxFileName::CreateTempFileName(wxT("madepictures")))
    {
        wxRemoveFile(m_folder);
        wxMkdir(m_folder);
    }
    ~MadeFiles() { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }
    MadeFiles(const MadeFiles&) = delete;
    MadeFiles& operator=(const MadeFiles&) = delete;

    // The file of the name, its bytes made by make the first time it is asked for.
    wxString File(const wxString& name, const std::function<Bytes()>& make)
    {
        const auto made = m_paths.find(name);
        if (made != m_paths.end())
            return made->second;
        return m_paths[name] = WritePictureFile(m_folder, name, make());
    }

  private:
    wxString m_folder;
    std::map<wxString, wxString> m_paths;
};

// A hostile file of the tests, made once, and what loading it must give.
struct HostileFile {
    const wxChar* name;
    std::function<Bytes()> make;
    const wxChar* expected;           // in the report of its load (LoadInChild)
    wxSize fitWithin = wxSize();      // the size the load asks for: the file's own when not given
    std::uint64_t leastUnits = 0;     // the units the load charges at least: its shape is priced
    std::uint64_t leastByteUnits = 0; // and at least for each byte of the file: its coding is priced
    int passes = 3;                   // the passes over the file its reads may make
    double processorSeconds = 0;      // the decode's sole bound when given, its work priced at nothing
};

const wxSize Placed(945, 591);         // as large as a placed picture asks for
const wxSize FillingLabel(2400, 1800); // a picture filling a 4 x 3 inch label, kept at 600 pixels an inch
const wxChar* const OverBudget = wxT("decoding it takes far more work or memory than a picture of its size");

class PictureHeaderTest : public testing::Test
{
  protected:
    static void SetUpTestSuite() { s_made = new MadeFiles; }
    static void TearDownTestSuite()
    {
        delete s_made;
        s_made = nullptr;
    }

    wxString Write(const wxString& name, const Bytes& bytes)
    {
        return WritePictureFile(m_folders.Temp(), name, bytes);
    }
    // A file shared by the tests of the suite, made the first time one asks for it.
    static wxString Made(const wxString& name, const std::function<Bytes()>& make)
    {
        return s_made->File(name, make);
    }

    // Loads each file in a child process (LoadInChild) and checks it was answered within its bounds.
    static void ExpectAnsweredWithinBounds(const std::vector<HostileFile>& files);

    static MadeFiles* s_made;
    ImageFolders m_folders;
};

MadeFiles* PictureHeaderTest::s_made = nullptr;

// The read calls this process has made so far.
long ReadCalls()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return 0;
}

struct ChildLoad {
    std::string report;  // why the file was refused, the size it was kept at, or how the child died
    long addedKilobytes; // the child's peak resident memory above what it began with
    long milliseconds;   // processor time of the check and the decode
    std::uint64_t units; // the units the decode and its reduction charged, its own check's included
    long reads;          // the read calls of the check and the decode
};

// Runs the program's load path on the file in a child process, as the kept pictures do: the header check,
// then the decode as the checked type toward fitWithin and its reduction to the size kept
// (LoadKeptPicture), within the budget the fit fixes or, when processorSeconds is given, of that processor
// time alone, its work priced at nothing; with the memory given as free. Tells why the file was refused,
// or the size it was kept at next to the size its header stated, the memory the child added at its peak,
// the processor time taken, the units charged and the read calls made; a child that dies tells its
// signal.
ChildLoad LoadInChild(const wxString& path, std::uint64_t availableBytes = Budget,
                      const wxSize& fitWithin = wxSize(), double processorSeconds = 0)
{
    malloc_trim(0);
    const ChildRun run = RunInChild(
        [&path, availableBytes, &fitWithin, processorSeconds] {
            long reads = ReadCalls();
            wxString reason;
            wxBitmapType type = wxBITMAP_TYPE_INVALID;
            std::string report;
            constexpr std::uint64_t Unbounded = std::uint64_t{1} << 62;
            DecodeBudget budget = processorSeconds > 0 ? DecodeBudget(Unbounded, Unbounded, processorSeconds)
                                                       : PlacedDecodeBudget(fitWithin);
            if (IsPictureTooLarge(path, &reason, availableBytes, &type, nullptr, fitWithin)) {
                report = "refused: " + reason.utf8_string();
            } else {
                wxImage image;
                const bool kept =
                    type != wxBITMAP_TYPE_INVALID &&
                    LoadKeptPicture(path, type, &image, availableBytes, fitWithin, budget, &reason);
                reads = ReadCalls() - reads;
                PictureHeader header;
                ReadPictureHeader(path, &header);
                if (kept)
                    report = "decoded " + std::to_string(image.GetWidth()) + "x" +
                             std::to_string(image.GetHeight()) + " of " + std::to_string(header.width) + "x" +
                             std::to_string(header.height);
                else
                    report = "not decoded: " + reason.utf8_string();
            }
            if (report.rfind("refused", 0) == 0)
                reads = ReadCalls() - reads;
            return std::to_string(budget.WorkSpent()) + ' ' + std::to_string(reads) + ' ' + report;
        },
        60); // a hang ends by a signal too
    ChildLoad load{run.report, run.addedKilobytes, run.milliseconds, 0, 0};
    std::istringstream told(run.report);
    if (run.finished && told >> load.units >> load.reads)
        load.report = run.report.substr(size_t(told.tellg()) + 1);
    return load;
}

// With memory free as on a large machine, each file is refused with its cause or decoded (and kept at the
// size a placed picture asks for where given) in a child process that must not die by a signal, within its
// budget of work, read through buffers (at most three passes over the file: two checks and the decode),
// and within 200 MB; reduced while decoding, within 64 MB.
void PictureHeaderTest::ExpectAnsweredWithinBounds(const std::vector<HostileFile>& files)
{
    for (const auto& file : files) {
        const wxString path = Made(file.name, file.make);
        const ChildLoad load = LoadInChild(path, Plenty, file.fitWithin, file.processorSeconds);
        const wxString report = wxString::FromUTF8(load.report);
        const auto bytes = std::uint64_t(wxFileName::GetSize(path).GetValue());
        std::printf("%s (%llu bytes): %ld ms, %llu units, %ld reads, %ld MB added: %s\n",
                    wxString(file.name).utf8_string().c_str(), static_cast<unsigned long long>(bytes),
                    load.milliseconds, static_cast<unsigned long long>(load.units), load.reads,
                    load.addedKilobytes / 1024, load.report.c_str());
        EXPECT_NE(report.Find(file.expected), wxNOT_FOUND) << file.name << ": " << report;
        if (report.StartsWith(wxT("refused"))) {
            EXPECT_NE(report.Find(path), wxNOT_FOUND) << report;
        }
        if (file.processorSeconds == 0) {
            EXPECT_LE(load.units, DecodeWorkUnits) << file.name;
        }
        EXPECT_GE(load.units, file.leastUnits) << file.name;
        EXPECT_GE(load.units, bytes * file.leastByteUnits) << file.name;
        EXPECT_LE(std::uint64_t(load.reads), std::uint64_t(file.passes) * (bytes / 32768 + 4) + 16)
            << file.name;
        // The bound of processor time every decode keeps (DecodeProcessorSeconds): four times what the
        // dearest file here costs once its price list stops it, so a machine four times slower holds it.
        EXPECT_LT(load.milliseconds, long(1000 * DecodeProcessorSeconds)) << file.name;
        EXPECT_LT(load.addedKilobytes, 200 * 1024) << file.name;
        // Reduced while decoding, a picture holds about its reduced size, whatever its header says
        if (file.fitWithin != wxSize()) {
            EXPECT_LT(load.addedKilobytes, 64 * 1024) << file.name;
        }
    }
}
} // namespace

// PNG, JPEG and BMP are sized as their decoders size them, from their contents whatever the names say:
// a BMP stored top down (negative height), a PNG with a chunk of its own before IHDR (libpng skips it),
// a JPEG with stray bytes before a marker (libjpeg skips them). Each is decoded only as the format its
// check found, and named as that format when asked to be decoded as another, as a file replaced after its
// check is.
TEST_F(PictureHeaderTest, SizesAreReadAsTheDecodersReadThem)
{
    wxImage image(37, 23);
    wxImage transparent(37, 23);
    transparent.InitAlpha();
    Bytes topDown = Saved(image, wxBITMAP_TYPE_BMP);
    topDown[22] = 256 - 23; // -23, little-endian
    topDown[23] = topDown[24] = topDown[25] = 0xFF;
    Bytes ownChunk = Saved(image, wxBITMAP_TYPE_PNG);
    const Bytes chunk = PngChunk("quIl", Text("label"));
    ownChunk.insert(ownChunk.begin() + 8, chunk.begin(), chunk.end());
    const struct {
        const wxChar* name;
        Bytes bytes;
        wxBitmapType type;
        std::uint64_t width, height;
    } files[] = {
        {wxT("plain.bmp"), Saved(image, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG, 37, 23},
        {wxT("alpha.jpg"), Saved(transparent, wxBITMAP_TYPE_PNG), wxBITMAP_TYPE_PNG, 37, 23},
        {wxT("photo.png"), Saved(image, wxBITMAP_TYPE_JPEG), wxBITMAP_TYPE_JPEG, 37, 23},
        {wxT("plain.png"), Saved(image, wxBITMAP_TYPE_BMP), wxBITMAP_TYPE_BMP, 37, 23},
        {wxT("topdown.bmp"), topDown, wxBITMAP_TYPE_BMP, 37, 23},
        {wxT("ownchunk.png"), ownChunk, wxBITMAP_TYPE_PNG, 37, 23},
        {wxT("stray.jpg"), JpegWith(2, {0x00, 0x12, 0xFF, 0x00, 0x34}), wxBITMAP_TYPE_JPEG, 16, 8},
    };
    for (const auto& file : files) {
        const wxString path = Write(file.name, file.bytes);
        PictureHeader header;
        ASSERT_EQ(ReadPictureHeader(path, &header), ImageHeader::Read) << file.name;
        EXPECT_EQ(header.type, file.type) << file.name;
        EXPECT_EQ(header.width, file.width) << file.name;
        EXPECT_EQ(header.height, file.height) << file.name;
        EXPECT_EQ(header.pixels, file.width * file.height) << file.name;
        EXPECT_GE(header.decodeBytes, header.pixels * 3) << file.name;
        wxImage decoded;
        ASSERT_TRUE(LoadPictureFile(path, file.type, &decoded)) << file.name;
        EXPECT_EQ(static_cast<std::uint64_t>(decoded.GetWidth()), file.width) << file.name;
        EXPECT_EQ(static_cast<std::uint64_t>(decoded.GetHeight()), file.height) << file.name;
        // Decoded only as the type its header was read as: one checked as another type (a file replaced
        // after its check) is named as what it now is, to be checked again
        wxString reason;
        PictureRefusal cause = PictureRefusal::None;
        EXPECT_FALSE(LoadPictureFile(path,
                                     file.type == wxBITMAP_TYPE_BMP ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP,
                                     &decoded, 0, wxSize(), &reason, &cause))
            << file.name;
        const wxString now = file.type == wxBITMAP_TYPE_PNG    ? wxT("PNG")
                             : file.type == wxBITMAP_TYPE_JPEG ? wxT("JPEG")
                                                               : wxT("BMP");
        EXPECT_NE(
            reason.Find(wxT("was replaced while it was being read, and is now a ") + now + wxT(" file")),
            wxNOT_FOUND)
            << reason;
        EXPECT_EQ(cause, PictureRefusal::Passing) << file.name;
    }
    PictureHeader header;
    EXPECT_EQ(ReadPictureHeader(m_folders.Temp() + wxT("/none.png"), &header), ImageHeader::Unopened);
}

// Hostile files, all named .png: those that crash the toolkit's other decoders (a GIF whose code size
// writes far outside its table, a PNM whose maximum value is 0), those whose header and decoder disagree
// on the size (an IFF with two bitmap headers, a GIF whose frames follow a stray byte, digits glued to a
// PNM's magic, an XPM whose size first shows in a comment), sizes that overflow a product, BMPs wider than
// the toolkit reads them, or taller, stored either way (named too large for their side); files that cost
// a decoder work or memory out of all proportion (a progressive JPEG of 20,000 scans, PNG image data going
// on for 10 GB after the last row, a 1 x 1 PNG with 250 compressed comments, a tiny progressive JPEG
// whose frame says 250 megapixels, coded by Huffman or arithmetic coding, BMPs of 250 megapixels in a
// kilobyte, coded in runs or not at all, runs whose deltas reach the last row of such a BMP); JPEGs whose
// cause is easily misnamed: 99 scans of one coefficient, first or refining, each a pass over all blocks;
// arithmetic-coded data cut short, whose decoder reads zeros past the end without a word; arithmetic-coded
// files of 65500 x 3816 pixels whose scans, one or all of a progressive file's, come without data (refused
// for too little data, at full size or placed), beside flat ones as libjpeg writes them in a few
// hundred bytes (4000 x 4000, and 3000 x 3000 progressive), which load; a whole file whose scan breaks off
// at a marker inside it (damaged, not cut short); a DNL JPEG; a JPEG with stray bytes, which loads; a PNG
// cut inside its image data, and a whole one whose image data ends early; plain and interlaced RGB PNGs of
// 10000 x 25000 pixels, all zero rows under the Paeth filter, filling the label (stopped once their
// unfiltering a byte at a time passes their budget); a 1 x 1 PNG of 400,000 text chunks; kinds of JPEG and
// BMP not decoded, each named (a hierarchical JPEG that starts with its DHP marker, 2 or 10 components, a
// side beyond libjpeg's largest, a BMP with a JPEG or PNG inside, OS/2's Huffman or RLE24 coding, alpha
// bit fields, 2 or 64 bits a pixel). Shapes whose work
// no header tells, each counted where the work is done: a million end-of-line codes in an RLE8 BMP,
// read through a buffer; four million empty IDAT chunks, and as many empty private chunks before the
// image data, each chunk charged at least what it costs, and a million IDAT chunks of a byte each of
// compressed noise, each charged at least its call of the inflater; 32 MB of stuffed bytes in a scan that a
// decode at 1/8 leaves out, each 0xFF charged at least LeastMarkUnits and the file read once, the scans
// walked by the decoder alone; five scans refining every AC coefficient of a flat grey picture of 8000 x 8000
// pixels placed filling the label, each coefficient of each block a unit at least; photos of 1600 x 1200
// pixels at quality 99 in a progressive JPEG, an arithmetic-coded one and one both, each byte charged at
// least what it costs by its coding; grey arithmetic-coded JPEGs of 2048 x 2048 pixels in a few hundred
// bytes, every block of which has its last coefficient alone, sequential and progressive with seven scans
// refining the whole band, each coefficient of each scan's band in each block charged at least a decision;
// a flat baseline JPEG of 37800 x 3000 pixels placed 4 x 3 inches, decoded, reduced and kept within its
// budget. The plain Paeth RGB picture placed filling the label with a processor time of 50 ms as its sole
// bound, its work priced at nothing, still ends, as over its budget. A tiny JPEG of 65500 x 65500 pixels
// is too large, whatever its scans. A lossless frame's marker between the scans of a progressive JPEG, as
// a changed byte of their data makes one, is damage, not a kind of JPEG. Each within the bounds of
// ExpectAnsweredWithinBounds.
TEST_F(PictureHeaderTest, HostileFilesAreAnsweredWithinBounds)
{
    const wxString notOffered =
        wxT("is not a PNG, JPEG or BMP picture, and pictures can only be one of these");
    const wxString cutShort = wxT("its data ends before the picture does, so the file is cut short");
    const wxString tooLittleData =
        wxT("is an arithmetic-coded JPEG of 65500 x 3816 pixels with too little data");
    const auto twoBitmapHeaders = [] {
        Bytes iff = Text("FORM");
        Append32(iff, 52, true);
        for (const char* part : {"ILBM", "BMHD"})
            iff.insert(iff.end(), part, part + 4);
        Append32(iff, 20, true);
        iff.insert(iff.end(), {0, 1, 0, 1});
        iff.resize(40, 0);
        iff.insert(iff.end(), {'B', 'M', 'H', 'D', 0, 0, 0, 20, 0x4E, 0x20, 0x4E, 0x20});
        iff.resize(68, 0);
        return iff;
    };
    // The least an empty chunk costs here, walked over and handed to libpng (about 80 ns) or skipped
    // (about 45 ns), and a mark of a scan left out, searched past (10 ns), in units of about a nanosecond
    // and a quarter: their prices may be more, never less.
    constexpr std::uint64_t LeastHandedChunkUnits = 48, LeastSkippedChunkUnits = 24, LeastMarkUnits = 4;
    // An IDAT chunk of one byte, walked over, handed to libpng and inflated alone, costs about 200 ns.
    constexpr std::uint64_t LeastOneByteChunkUnits = 150;
    // A byte of a photo's scan data, with the rest of the decode's work, costs here about 50 ns in a
    // progressive JPEG, 130 arithmetic-coded and 160 both, in units of at most a nanosecond on a quiet
    // machine, so that a file spending its whole budget is answered within the 2.5 s it stands for.
    constexpr std::uint64_t LeastProgressiveByteUnits = 48, LeastArithmeticByteUnits = 130,
                            LeastProgressiveArithmeticByteUnits = 160;
    // Each coefficient of an arithmetic-coded scan's band, in each block, is a decision of about 3 ns,
    // however little data its blocks have.
    constexpr std::uint64_t LeastDecisionUnits = 3, SparseBlocks = 256 * 256;
    const std::vector<HostileFile> files = {
        {wxT("crash-gif.png"),
         [] {
             return Bytes{'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 4, 0, 4, 0,
                          0,   29,  16,  0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0x3B};
         },
         notOffered},
        {wxT("crash-pnm.png"), [] { return Text("P2\n1 1\n0\n7\n"); }, notOffered},
        {wxT("two-bitmap-headers-iff.png"), twoBitmapHeaders, notOffered},
        {wxT("stray-byte-gif.png"),
         [] {
             return Bytes{'G', 'I', 'F', '8', '9',  'a',  1,    0,    1, 0, 0, 0,    0, 0, 0x2C,
                          0,   0,   0,   0,   0x20, 0x4E, 0x20, 0x4E, 0, 2, 2, 0x4C, 1, 0, 0x3B};
         },
         notOffered},
        {wxT("glued-pnm.png"), [] { return Text("P620000 20000\n255\n"); }, notOffered},
        {wxT("comment-xpm.png"),
         [] {
             return Text("/* XPM */\nstatic char* p[] = {\n/* \"1 1 1 1\" */ \"20000 20000 1 1\",\n\"a c "
                         "#000000\",\n};\n");
         },
         notOffered},
        {wxT("largest-png.png"), [] { return PngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF); },
         wxT("2147483647 x 2147483647 pixels, more than 250 million in all")},
        {wxT("top-down-bmp.png"), [] { return Bmp(1, INT32_MIN); },
         wxT("1 x 2147483648 pixels, more than 250 million in all")},
        {wxT("tall-top-down-bmp.png"), [] { return TopDownBmp(1, 5000000); },
         wxT("1 x 5000000 pixels, more than 32767 on a side")},
        {wxT("wide-bmp.png"), [] { return Bmp(40000, 10); },
         wxT("40000 x 10 pixels, more than 32767 on a side")},
        {wxT("tall-bottom-up-bmp.png"), [] { return Bmp(10, 40000); },
         wxT("10 x 40000 pixels, more than 32767 on a side")},
        {wxT("cut-short.png"), [] { return WithoutEnd(PngHeaderOnly(10, 10)); }, cutShort},
        {wxT("scan-bomb-jpeg.png"), JpegScanBomb, wxT("has far more scans than any picture needs")},
        {wxT("data-after-last-row.png"), PngWithDataAfterLastRow, wxT("decoded 100x100 of 100x100")},
        {wxT("compressed-comments.png"), [] { return PngWithCompressedComments(250); },
         wxT("decoded 1x1 of 1x1")},
        {wxT("tiny-huge-jpeg.png"), [] { return TinyJpegOfHugeFrame(); }, wxT("its JPEG data is damaged")},
        {wxT("tiny-huge-placed-jpeg.png"), [] { return TinyJpegOfHugeFrame(); },
         wxT("its JPEG data is damaged"), Placed},
        {wxT("tiny-huge-arithmetic-jpeg.png"), [] { return TinyJpegOfHugeFrame(true); }, tooLittleData},
        {wxT("tiny-huge-placed-arithmetic-jpeg.png"), [] { return TinyJpegOfHugeFrame(true); }, tooLittleData,
         Placed},
        {wxT("tiny-square-jpeg.png"), [] { return TinyJpegOfHugeFrame(false, 65500); },
         wxT("65500 x 65500 pixels, more than 250 million in all")},
        {wxT("tiny-square-arithmetic-jpeg.png"), [] { return TinyJpegOfHugeFrame(true, 65500); },
         wxT("65500 x 65500 pixels, more than 250 million in all")},
        {wxT("huge-rle-bmp.png"), RleBmpOfHugeSize, cutShort},
        {wxT("tiny-huge-bmp.png"), TinyBmpOfHugeSize, cutShort},
        {wxT("stray-bytes-jpeg.png"),
         [] {
             return JpegWith(2, {0x00, 0x12, 0x34});
         },
         wxT("decoded 16x8 of 16x8")},
        {wxT("rle-to-last-row-bmp.png"), RleBmpToLastRow, wxT("decoded 945x624 of 32767x7629"), Placed},
        {wxT("ends-of-lines-bmp.png"), [] { return BmpOfEndsOfLines(1000000); },
         wxT("decoded 16x32767 of 16x32767")},
        {wxT("cut-in-image-data.png"), PngCutInImageData, cutShort},
        {wxT("image-data-short.png"), PngWithImageDataShort, wxT("its PNG data is damaged")},
        {wxT("one-coefficient-scans-jpeg.png"), [] { return JpegOfOneCoefficientScans(false); },
         wxT("has far more scans than any picture needs")},
        {wxT("refinement-scans-jpeg.png"), [] { return JpegOfOneCoefficientScans(true); },
         wxT("has far more scans than any picture needs")},
        {wxT("empty-scans-arithmetic-jpeg.png"), [] { return ArithmeticJpegWithoutData(true); },
         tooLittleData},
        {wxT("empty-scans-placed-arithmetic-jpeg.png"), [] { return ArithmeticJpegWithoutData(true); },
         tooLittleData, Placed},
        {wxT("no-data-arithmetic-jpeg.png"), [] { return ArithmeticJpegWithoutData(false); }, tooLittleData},
        {wxT("no-data-placed-arithmetic-jpeg.png"), [] { return ArithmeticJpegWithoutData(false); },
         tooLittleData, Placed},
        {wxT("flat-arithmetic-jpeg.png"), [] { return FlatArithmeticJpeg(4000, false); },
         wxT("decoded 4000x4000 of 4000x4000")},
        {wxT("flat-progressive-arithmetic-jpeg.png"), [] { return FlatArithmeticJpeg(3000, true); },
         wxT("decoded 3000x3000 of 3000x3000")},
        {wxT("arithmetic-cut-jpeg.png"), [] { return ArithmeticJpegCutShort(false); }, cutShort},
        {wxT("arithmetic-header-jpeg.png"), [] { return ArithmeticJpegCutShort(true); }, cutShort},
        {wxT("widened-band-jpeg.png"), JpegOfWidenedBand, wxT("its JPEG data is damaged")},
        {wxT("lossless-frame-between-scans-jpeg.png"),
         [] {
             const Bytes jpeg = GreyJpeg(64, true);
             const size_t second = JpegScanStarts(jpeg)[1];
             return Joined({Bytes(jpeg.begin(), jpeg.begin() + long(second)),
                            {0xFF, 0xC3, 0, 11, 8, 0, 64, 0, 64, 1, 1, 0x11, 0},
                            Bytes(jpeg.begin() + long(second), jpeg.end())});
         },
         wxT("its JPEG data is damaged")},
        {wxT("dnl-jpeg.png"), JpegWithLinesAfterScan,
         wxT("is a DNL JPEG, a kind of JPEG that cannot be read here")},
        {wxT("stuffed-scan-jpeg.png"), [] { return JpegWithStuffedScan(32); },
         wxT("decoded 500x500 of 4096x4096"), wxSize(500, 500), (std::uint64_t{16} << 20) * LeastMarkUnits, 0,
         1},
        {wxT("refining-scans-jpeg.png"), [] { return JpegOfRefinementScans(8000, 5); },
         wxT("decoded 2400x2400 of 8000x8000"), FillingLabel, 5 * 63 * std::uint64_t(1000 * 1000)},
        {wxT("progressive-photo-jpeg.png"), [] { return PhotoJpeg(1600, 1200, 99, true, false); },
         wxT("decoded 1600x1200 of 1600x1200"), wxSize(), 0, LeastProgressiveByteUnits},
        {wxT("arithmetic-photo-jpeg.png"), [] { return PhotoJpeg(1600, 1200, 99, false, true); },
         wxT("decoded 1600x1200 of 1600x1200"), wxSize(), 0, LeastArithmeticByteUnits},
        {wxT("progressive-arithmetic-photo-jpeg.png"), [] { return PhotoJpeg(1600, 1200, 99, true, true); },
         wxT("decoded 1600x1200 of 1600x1200"), wxSize(), 0, LeastProgressiveArithmeticByteUnits},
        {wxT("last-coefficient-arithmetic-jpeg.png"), [] { return LastCoefficientArithmeticJpeg(2048, 0); },
         wxT("decoded 2048x2048 of 2048x2048"), wxSize(), SparseBlocks * 64 * LeastDecisionUnits},
        {wxT("refined-last-coefficient-arithmetic-jpeg.png"),
         [] { return LastCoefficientArithmeticJpeg(2048, 7); }, wxT("decoded 2048x2048 of 2048x2048"),
         FillingLabel, SparseBlocks * (1 + 8 * 63) * LeastDecisionUnits},
        {wxT("flat-panorama-jpeg.png"), [] { return FlatBaselineJpeg(37800, 3000); },
         wxT("decoded 2520x1800 of 37800x3000"), FillingLabel},
        {wxT("paeth-rgb.png"),
         [] { return PngOfShape(10000, 25000, 8, 2, PaethZeroRows(10000, 25000, 24, false)); }, OverBudget,
         FillingLabel},
        {wxT("paeth-interlaced-rgb.png"),
         [] { return PngOfShape(10000, 25000, 8, 2, PaethZeroRows(10000, 25000, 24, true), true); },
         OverBudget, FillingLabel},
        {wxT("paeth-rgb.png"),
         [] { return PngOfShape(10000, 25000, 8, 2, PaethZeroRows(10000, 25000, 24, false)); }, OverBudget,
         FillingLabel, 0, 0, 3, 0.05},
        {wxT("chunk-flood.png"), PngWithChunkFlood, wxT("decoded 1x1 of 1x1")},
        {wxT("empty-image-chunks.png"), [] { return PngWithEmptyChunks("IDAT", 4000000); },
         wxT("decoded 1x1 of 1x1"), wxSize(), 4000000 * LeastHandedChunkUnits},
        {wxT("empty-private-chunks.png"), [] { return PngWithEmptyChunks("quIl", 4000000); },
         wxT("decoded 1x1 of 1x1"), wxSize(), 4000000 * LeastSkippedChunkUnits},
        {wxT("one-byte-image-chunks.png"), [] { return PngOfOneByteChunks(1000); },
         wxT("decoded 1000x1000 of 1000x1000"), wxSize(), 1000000 * LeastOneByteChunkUnits},
        {wxT("hierarchy-marker-jpeg.png"), JpegWithHierarchyMarker, wxT("is a hierarchical JPEG")},
        {wxT("two-components-jpeg.png"), [] { return JpegWithFrame(2); }, wxT("is a 2-component JPEG")},
        {wxT("ten-components-jpeg.png"), [] { return JpegWithFrame(10); }, wxT("is a 10-component JPEG")},
        {wxT("widest-jpeg.png"), [] { return JpegWithFrame(1, 65535); },
         wxT("65535 x 16 pixels, more than 65500 on a side")},
        {wxT("jpeg-inside-bmp.png"), [] { return BmpOfKind(4, 0); }, wxT("is a BMP with a JPEG inside")},
        {wxT("png-inside-bmp.png"), [] { return BmpOfKind(5, 0); }, wxT("is a BMP with a PNG inside")},
        {wxT("huffman-bmp.png"), [] { return BmpOfKind(3, 1); }, wxT("is a BMP with Huffman-coded pixels")},
        {wxT("rle24-bmp.png"), [] { return BmpOfKind(4, 24); },
         wxT("is a BMP with pixels coded in 24-bit runs (RLE24)")},
        {wxT("alpha-bit-fields-bmp.png"), [] { return BmpOfKind(6, 32); },
         wxT("is a BMP with alpha bit fields")},
        {wxT("two-bit-bmp.png"), [] { return BmpOfKind(0, 2); }, wxT("is a BMP with 2 bits a pixel")},
        {wxT("sixty-four-bit-bmp.png"), [] { return BmpOfKind(0, 64); },
         wxT("is a BMP with 64 bits a pixel")},
    };
    ExpectAnsweredWithinBounds(files);
}

// PNGs of extreme shape: a row of 250 million pixels, five rows of 50 million, in a kilobyte each; 250
// rows of a million at 8 bytes a pixel, whose 1.5 MB of data could fill no more than 1.5 GB of their 2 GB
// however it inflates; a strip a million pixels wide and 40 high placed, which is reduced by its length;
// interlaced strips of a million by 250 filling a 4 x 3 inch label, of 1 bit a pixel (reduced by its
// length alone, pass by pass) and of 16-bit RGBA, 2 GB once inflated in 2 MB (stopped when its work passes
// its budget); strips of 250 x 1,000,000 pixels of 16-bit RGBA, plain and interlaced, and an interlaced
// 15811 x 15811 grey picture, all zero rows under the Paeth filter, filling the label (stopped once their
// unfiltering a byte at a time and their merging pass by pass pass their budget). Flat progressive JPEGs
// of 15811 x 15811 pixels load placed 2 inches wide (4:4:4) and 4 x 3 inches (4:2:0) at 600 pixels an
// inch. Each within the bounds of ExpectAnsweredWithinBounds.
TEST_F(PictureHeaderTest, PicturesOfExtremeShapeAreReducedOrStoppedWithinBounds)
{
    const std::vector<HostileFile> files = {
        {wxT("row-of-rgba16.png"), [] { return PngOfShape(250000000, 1, 16, 6); },
         wxT("250000000 x 1 pixels, more than 1000000 on a side")},
        {wxT("five-rows-of-rgb.png"), [] { return PngOfShape(50000000, 5, 8, 2); },
         wxT("50000000 x 5 pixels, more than 1000000 on a side")},
        {wxT("too-little-data.png"), [] { return PngOfShape(1000000, 250, 16, 6, ZerosInMegabytes(1500)); },
         wxT("its PNG data is damaged")},
        {wxT("wide-strip.png"), [] { return PngOfShape(1000000, 40, 8, 2, ZerosInMegabytes(115)); },
         wxT("decoded 946x40 of 1000000x40"), Placed},
        {wxT("interlaced-strip.png"),
         [] { return PngOfShape(1000000, 250, 1, 0, ZerosInMegabytes(32), true); },
         wxT("decoded 2404x250 of 1000000x250"), FillingLabel},
        {wxT("interlaced-rgba16-strip.png"),
         [] { return PngOfShape(1000000, 250, 16, 6, ZerosInMegabytes(2002), true); }, OverBudget,
         FillingLabel},
        {wxT("paeth-rgba16-strip.png"),
         [] { return PngOfShape(250, 1000000, 16, 6, PaethZeroRows(250, 1000000, 64, false)); }, OverBudget,
         FillingLabel},
        {wxT("paeth-interlaced-rgba16-strip.png"),
         [] { return PngOfShape(250, 1000000, 16, 6, PaethZeroRows(250, 1000000, 64, true), true); },
         OverBudget, FillingLabel},
        {wxT("paeth-interlaced-grey.png"),
         [] { return PngOfShape(15811, 15811, 8, 0, PaethZeroRows(15811, 15811, 8, true), true); },
         OverBudget, FillingLabel},
        {wxT("flat-huge-progressive-jpeg.png"), [] { return FlatHugeProgressiveJpeg(1); },
         wxT("decoded 1200x1200 of 15811x15811"), wxSize(1200, 1200)},
        {wxT("flat-huge-progressive-420-jpeg.png"), [] { return FlatHugeProgressiveJpeg(2); },
         wxT("decoded 3600x1800 of 15811x15811"), FillingLabel},
    };
    ExpectAnsweredWithinBounds(files);
}

// Refusals name their cause, and say whether it can pass without the file changing: a JPEG of a kind not
// decoded (12-bit, lossless) or wider than libjpeg decodes, an arithmetic-coded one of too little data, a
// folder, a named pipe or a device (never waited on or read), a file the user may not read, too little free
// memory, in the unit that shows it, with the advice to scale the picture down only where a smaller one would
// fit, a file whose reads fail (as on a failing disk) and a link in a loop of links, each with its cause and
// nothing in the toolkit's log. The memory a reduced decode needs is what counts when it is asked for.
// Loading the file tells the same reason and cause; what only the decoding finds (data cut short, too many
// scans) is of the file's contents.
TEST_F(PictureHeaderTest, RefusalsNameTheirCause)
{
    JpegSpec spec;
    Bytes twelveBit = MakeJpeg(spec);
    twelveBit[JpegMarkerAt(twelveBit, 0xC0, false) + 4] = 12;
    Bytes lossless = MakeJpeg(spec);
    lossless[JpegMarkerAt(lossless, 0xC0, false) + 1] = 0xC3;
    const wxString folder = m_folders.Temp() + wxT("/folder.png");
    ASSERT_TRUE(wxMkdir(folder));
    const wxString pipe = m_folders.Temp() + wxT("/pipe.png");
    ASSERT_EQ(mkfifo(pipe.fn_str(), 0600), 0);
    const wxString unreadable = Write(wxT("unreadable.png"), Saved(wxImage(4, 4), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(chmod(unreadable.fn_str(), 0), 0);
    const bool permissionsHold = access(unreadable.fn_str(), R_OK) != 0; // not so for the superuser
    const wxString pixel = Write(wxT("pixel.png"), Saved(wxImage(1, 1), wxBITMAP_TYPE_PNG));
    const wxString large = m_folders.Temp() + wxT("/large.png");
    ASSERT_TRUE(WriteWhitePng(large, 4000)); // 48 MB decoded at full size
    // A file whose reads fail, as on a failing disk: this process's memory from its unmapped first page
    const wxString failing = m_folders.Temp() + wxT("/failing.png");
    ASSERT_EQ(symlink("/proc/self/mem", failing.fn_str()), 0);
    const wxString loop = m_folders.Temp() + wxT("/loop.png");
    ASSERT_EQ(symlink(loop.fn_str(), loop.fn_str()), 0);
    const wxString scaleDown = wxT("or scale it down in an image editor");
    const struct {
        wxString path;
        std::uint64_t availableBytes;
        wxSize fitWithin;
        const wxChar* expected; // empty: not refused
        PictureRefusal cause;
    } files[] = {
        {Write(wxT("twelve-bit.jpg"), twelveBit), Budget, wxSize(),
         wxT("is a 12-bit JPEG, a kind of JPEG that cannot be read here"), PictureRefusal::Content},
        {Write(wxT("lossless.jpg"), lossless), Budget, wxSize(), wxT("is a lossless JPEG"),
         PictureRefusal::Content},
        {Write(wxT("widest.jpg"), JpegWithFrame(1, 65535)), Budget, wxSize(),
         wxT("more than 65500 on a side"), PictureRefusal::Content},
        {folder, Budget, wxSize(), wxT("is a folder, not a picture file"), PictureRefusal::Content},
        {pipe, Budget, wxSize(), wxT("is not a regular file (it is a named pipe, a device or a socket)"),
         PictureRefusal::Content},
        {wxT("/dev/zero"), Budget, wxSize(), wxT("is not a regular file"), PictureRefusal::Content},
        {Write(wxT("no-data-arithmetic.jpg"), ArithmeticJpegWithoutData(false)), Budget, wxSize(),
         wxT("is an arithmetic-coded JPEG of 65500 x 3816 pixels with too little data to be read here"),
         PictureRefusal::Content},
        {unreadable, Budget, wxSize(), permissionsHold ? wxT("you have no permission to read it") : wxT(""),
         permissionsHold ? PictureRefusal::Passing : PictureRefusal::None},
        {pixel, 1, wxSize(),
         wxT("1 x 1 pixels need about 5 MB to decode, and 1 byte is free. Close other "
             "programs and choose it again."),
         PictureRefusal::Passing},
        {pixel, 512 << 10, wxSize(), wxT("and 512 KB are free. Close other programs and choose it again."),
         PictureRefusal::Passing},
        {large, 20 << 20, wxSize(), wxT("4000 x 4000 pixels need about 50 MB to decode, and 20 MB are free"),
         PictureRefusal::Passing},
        {large, 20 << 20, wxSize(400, 300), wxT(""), PictureRefusal::None},
        {failing, Budget, wxSize(), wxT("cannot be read: reading it failed (Input/output error)"),
         PictureRefusal::Passing},
        {loop, Budget, wxSize(), wxT("is a link that leads round a loop of links and never to a file"),
         PictureRefusal::Passing},
        {m_folders.Temp() + wxT("/none.png"), Budget, wxSize(), wxT(""), PictureRefusal::None},
    };
    // Every refusal is told by its reason alone: nothing reaches the toolkit's log, which would show it
    wxLogBuffer log;
    wxLog* const formerLog = wxLog::SetActiveTarget(&log);
    for (const auto& file : files) {
        // First in a child, whose processor time shows the check reads no more than a header and whose
        // alarm would end a wait on the pipe.
        const ChildRun check = RunInChild([&file] {
            wxString reason;
            IsPictureTooLarge(file.path, &reason, file.availableBytes, nullptr, nullptr, file.fitWithin);
            return reason.utf8_string();
        });
        EXPECT_TRUE(check.finished) << file.path << ": " << check.report;
        EXPECT_LT(check.milliseconds, 250) << file.path;
        wxString reason;
        PictureRefusal cause = PictureRefusal::Content;
        const bool refused =
            IsPictureTooLarge(file.path, &reason, file.availableBytes, nullptr, &cause, file.fitWithin);
        EXPECT_EQ(reason.utf8_string(), check.report);
        EXPECT_EQ(refused, *file.expected != 0) << file.path << ": " << reason;
        EXPECT_EQ(cause, file.cause) << file.path;
        if (!refused)
            continue;
        EXPECT_NE(reason.Find(file.expected), wxNOT_FOUND) << reason;
        EXPECT_NE(reason.Find(file.path), wxNOT_FOUND) << reason;
        if (reason.Find(wxT("need about")) != wxNOT_FOUND) {
            EXPECT_EQ(reason.Find(scaleDown) != wxNOT_FOUND, file.availableBytes > (8 << 20)) << reason;
        }
        wxImage image;
        wxString loadReason;
        PictureRefusal loadCause = PictureRefusal::None;
        EXPECT_FALSE(LoadPictureFile(file.path, wxBITMAP_TYPE_PNG, &image, file.availableBytes,
                                     file.fitWithin, &loadReason, &loadCause));
        EXPECT_EQ(loadReason, reason);
        EXPECT_EQ(loadCause, cause) << file.path;
    }
    wxLog::SetActiveTarget(formerLog);
    EXPECT_EQ(log.GetBuffer(), wxString());
    // Failures only the decoding finds (data cut short, too many scans, which the decoder alone walks) are
    // of the file's contents
    Bytes cut = MakeJpeg(spec);
    cut.resize(JpegMarkerAt(cut, 0xDA, false) + 40);
    const struct {
        wxString path;
        const wxChar* expected;
    } decodedFiles[] = {
        {Write(wxT("cut-short.jpg"), cut), wxT("its data ends before the picture does")},
        {Made(wxT("scan-bomb-jpeg.png"), JpegScanBomb), wxT("has far more scans than any picture needs")},
    };
    for (const auto& file : decodedFiles) {
        wxImage image;
        wxString reason;
        PictureRefusal cause = PictureRefusal::None;
        EXPECT_FALSE(IsPictureTooLarge(file.path, &reason, Budget)) << reason;
        EXPECT_FALSE(
            LoadPictureFile(file.path, wxBITMAP_TYPE_JPEG, &image, Budget, wxSize(), &reason, &cause));
        EXPECT_EQ(cause, PictureRefusal::Content) << reason;
        EXPECT_NE(reason.Find(file.path), wxNOT_FOUND) << reason;
        EXPECT_NE(reason.Find(file.expected), wxNOT_FOUND) << reason;
    }
    wxImage image;
    wxString reason;
    EXPECT_FALSE(LoadPictureFile(m_folders.Temp() + wxT("/none.png"), wxBITMAP_TYPE_PNG, &image, 0, wxSize(),
                                 &reason));
    EXPECT_NE(reason.Find(wxT("does not exist")), wxNOT_FOUND) << reason;
    ASSERT_TRUE(LoadPictureFile(large, wxBITMAP_TYPE_PNG, &image, 20 << 20, wxSize(400, 300)));
    EXPECT_EQ(image.GetSize(), wxSize(400, 308));
}

// A progressive JPEG's scans are walked once, by its decoder, which counts them as libjpeg reads them:
// files of more scans, or of scans costing more passes over the picture's coefficients, than any encoder
// writes pass the header check, which reads up to the first scan, and end as too many scans decoding at
// half size, where every scan is read. Progressive files of every sampling, grey and arithmetic-coded
// are read and decoded.
TEST_F(PictureHeaderTest, ScanWorkIsBoundedWhileDecoding)
{
    const auto progressive = [](int components, int lumaSampling, bool arithmetic) {
        JpegSpec spec;
        spec.width = 300;
        spec.height = 200;
        spec.components = components;
        spec.lumaSampling = lumaSampling;
        spec.progressive = true;
        spec.arithmetic = arithmetic;
        return MakeJpeg(spec);
    };
    const struct {
        const char* name;
        Bytes bytes;
        ImageHeader read;
        DecodeOutcome decoded;
    } files[] = {
        {"one-coefficient scans", JpegOfOneCoefficientScans(false), ImageHeader::Read,
         DecodeOutcome::TooManyScans},
        {"refinement scans", JpegOfOneCoefficientScans(true), ImageHeader::Read, DecodeOutcome::TooManyScans},
        {"20,000 scans", JpegScanBomb(), ImageHeader::Read, DecodeOutcome::TooManyScans},
        {"4:2:0", progressive(3, 2, false), ImageHeader::Read, DecodeOutcome::Decoded},
        {"4:4:4", progressive(3, 1, false), ImageHeader::Read, DecodeOutcome::Decoded},
        {"grey", progressive(1, 1, false), ImageHeader::Read, DecodeOutcome::Decoded},
        {"CMYK", progressive(4, 1, false), ImageHeader::Read, DecodeOutcome::Decoded},
        {"arithmetic", progressive(3, 2, true), ImageHeader::Read, DecodeOutcome::Decoded},
    };
    for (const auto& file : files) {
        wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
        PictureHeader header;
        EXPECT_EQ(ReadPictureHeader(stream, &header), file.read) << file.name;
        ASSERT_EQ(stream.SeekI(0), 0);
        wxImage image;
        const wxSize half(int(header.width / 2), int(header.height / 2));
        DecodeBudget budget = PlacedDecodeBudget(half);
        EXPECT_EQ(DecodeJpeg(stream, half, Budget, budget, &image), file.decoded) << file.name;
    }
}
