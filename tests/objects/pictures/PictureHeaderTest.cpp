// Picture files as their headers say and as their decoders make them: only PNG, JPEG and BMP are ever
// decoded, sized as their decoders size them, and hostile files of any format are refused before any
// decoder sees them, or decoded within what their header stated.

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zstream.h>
#include <zlib.h>

#include "objects/pictures/DecodeBudget.h"
#include "objects/pictures/JpegDecoder.h"
#include "objects/pictures/PictureHeader.h"
#include "support/ChildRun.h"
#include "support/ImageFolders.h"
#include "support/LargePng.h"
#include "support/PictureMaking.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// What the load path may use in these tests, whatever the machine has free.
constexpr std::uint64_t Budget = std::uint64_t{256} << 20;
// Free memory as a large machine has it, so that only a file's content stops its decode.
constexpr std::uint64_t Plenty = std::uint64_t{64} << 30;

void Append32(Bytes& bytes, std::uint32_t value, bool bigEndian)
{
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<unsigned char>(value >> (bigEndian ? 24 - 8 * k : 8 * k)));
}

std::uint32_t Crc32(const unsigned char* p, size_t n)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (size_t k = 0; k < n; ++k) {
        crc ^= p[k];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG chunk with its length and checksum.
Bytes PngChunk(const char* name, const Bytes& data)
{
    Bytes chunk;
    Append32(chunk, static_cast<std::uint32_t>(data.size()), true);
    chunk.insert(chunk.end(), name, name + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    Append32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4), true);
    return chunk;
}

Bytes Saved(const wxImage& image, wxBitmapType type)
{
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A PNG of the size given, whose image data is one empty IDAT: refused from its header or failing to
// decode.
Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height, const Bytes& between = Bytes())
{
    Bytes header;
    Append32(header, width, true);
    Append32(header, height, true);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                   PngChunk("IHDR", header),
                   between,
                   PngChunk("IDAT", {}),
                   PngChunk("IEND", {})});
}

// The PNG without its closing IEND chunk.
Bytes WithoutEnd(Bytes png)
{
    png.resize(png.size() - 12);
    return png;
}

// A 1 x 1 PNG carrying compressed comments, each of which libpng expands to nearly its chunk limit of
// 8,000,000 bytes and keeps until the decode ends.
Bytes PngWithCompressedComments(int comments)
{
    wxMemoryOutputStream compressed;
    {
        wxZlibOutputStream zlib(compressed, 9, wxZLIB_ZLIB);
        const std::string text(7990000, 'a');
        zlib.Write(text.data(), text.size());
    }
    Bytes comment = Text(std::string("Comment") + '\0' + '\0');
    const size_t at = comment.size();
    comment.resize(at + compressed.GetLength());
    compressed.CopyTo(comment.data() + at, compressed.GetLength());
    Bytes chunks;
    for (int k = 0; k < comments; ++k) {
        const Bytes chunk = PngChunk("zTXt", comment);
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    }
    wxImage pixel(1, 1);
    Bytes png = Saved(pixel, wxBITMAP_TYPE_PNG);
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return png;
}

// A 40-byte BMP info header after the file header: 24 bits a pixel unless said otherwise.
Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel = 24)
{
    Bytes bmp = {'B', 'M'};
    Append32(bmp, 54, false);
    Append32(bmp, 0, false);
    Append32(bmp, 54, false);
    Append32(bmp, 40, false);
    Append32(bmp, static_cast<std::uint32_t>(width), false);
    Append32(bmp, static_cast<std::uint32_t>(height), false);
    bmp.insert(bmp.end(), {1, 0, static_cast<unsigned char>(bitsPerPixel), 0});
    bmp.resize(54, 0);
    return bmp;
}

// A JPEG of 16 x 8 pixels written by the toolkit, with bytes put in after its first `at` bytes.
Bytes JpegWith(size_t at, const Bytes& inserted)
{
    wxImage image(16, 8);
    image.SetRGB(wxRect(0, 0, 16, 8), 200, 100, 0);
    Bytes jpeg = Saved(image, wxBITMAP_TYPE_JPEG);
    jpeg.insert(jpeg.begin() + static_cast<long>(at), inserted.begin(), inserted.end());
    return jpeg;
}

// A grey JPEG of side x side pixels; progressive and all mid-grey, or sequential of the test content.
Bytes GreyJpeg(int side, bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = side;
    spec.components = 1;
    spec.lumaSampling = 1;
    spec.progressive = spec.flat = progressive;
    return MakeJpeg(spec);
}

// A progressive grey JPEG of 4096 x 4096 pixels whose last scan, which sends nothing but "the rest of
// these blocks is zero", comes 20,000 times: each costs a pass over the picture's 262,144 blocks.
Bytes JpegScanBomb()
{
    Bytes jpeg = GreyJpeg(4096, true);
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, true);
    const Bytes last(jpeg.begin() + long(scan), jpeg.end() - 2); // without the end of the image
    jpeg.resize(jpeg.size() - 2);
    for (int k = 0; k < 20000; ++k)
        jpeg.insert(jpeg.end(), last.begin(), last.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// A 166-byte-class progressive JPEG: a 16 x 16 one whose frame is made to say 65500 x 3816 pixels (or
// as high as given) and whose first scan breaks off at the end of the image after a few bytes. libjpeg
// would fill the rest of 250 megapixels with grey: without a word where the data is arithmetic-coded.
Bytes TinyJpegOfHugeFrame(bool arithmetic = false, std::uint16_t height = 3816)
{
    JpegSpec spec;
    spec.width = spec.height = 16;
    spec.lumaSampling = 1;
    spec.progressive = true;
    spec.arithmetic = arithmetic;
    Bytes jpeg = MakeJpeg(spec);
    const size_t frame = JpegMarkerAt(jpeg, arithmetic ? 0xCA : 0xC2, false);
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(height & 0xFF);
    jpeg[frame + 7] = 65500 >> 8;
    jpeg[frame + 8] = 65500 & 0xFF;
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, false);
    jpeg.resize(scan + 2 + 12 + 4); // the scan header of three components and 4 bytes of its data
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

// A flat grey progressive JPEG of 15811 x 15811 pixels at libjpeg's default quality, in libjpeg's own
// scans, sampled 4:4:4 (2.9 MB, whose ten scans each pass over up to 11.7 million blocks) or 4:2:0 (1.5
// MB, 5.9 million blocks).
Bytes FlatHugeProgressiveJpeg(int lumaSampling)
{
    JpegSpec spec;
    spec.width = spec.height = 15811;
    spec.lumaSampling = lumaSampling;
    spec.progressive = spec.flat = true;
    spec.quality = 75;
    return MakeJpeg(spec);
}

// Where each scan of a JPEG written by libjpeg begins: at the first tables written after the scan before
// it, or at its SOS.
std::vector<size_t> JpegScanStarts(const Bytes& jpeg)
{
    std::vector<size_t> starts;
    size_t tables = 0; // 0: none since the scan before
    for (size_t at = 0; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xC4 && tables == 0)
            tables = at;
        if (jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA) {
            starts.push_back(tables != 0 ? tables : at);
            tables = 0;
        }
    }
    return starts;
}

// A progressive grey JPEG of 4096 x 4096 pixels, all mid-grey, whose first scan is followed by 99 scans
// of one coefficient each: the scan of the first AC coefficients, or the last refinement of all of them,
// cut to one coefficient. Each sends only "the rest of these blocks is zero", and costs a pass over the
// picture's 262,144 blocks.
Bytes JpegOfOneCoefficientScans(bool refinements)
{
    const Bytes jpeg = GreyJpeg(4096, true);
    const std::vector<size_t> starts = JpegScanStarts(jpeg);
    const size_t from = refinements ? starts.back() : starts[1];
    Bytes scan(jpeg.begin() + long(from), refinements ? jpeg.end() - 2 : jpeg.begin() + long(starts[2]));
    const size_t sos = JpegMarkerAt(scan, 0xDA, false);
    scan[sos + 8] = scan[sos + 7]; // the band's last coefficient is its first
    Bytes bomb(jpeg.begin(), jpeg.begin() + long(starts[1]));
    for (int k = 0; k < 99; ++k)
        bomb.insert(bomb.end(), scan.begin(), scan.end());
    bomb.insert(bomb.end(), {0xFF, 0xD9});
    return bomb;
}

// Arithmetic-coded JPEGs cut short: a 256 x 256 one cut halfway through its scan, and a 16 x 16 one made
// to say 4000 x 4000 pixels whose file ends after the header of its first scan.
Bytes ArithmeticJpegCutShort(bool headerOnly)
{
    JpegSpec spec;
    spec.width = spec.height = headerOnly ? 16 : 256;
    spec.arithmetic = true;
    Bytes jpeg = MakeJpeg(spec);
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, false);
    if (!headerOnly) {
        jpeg.resize(scan + (jpeg.size() - scan) / 2);
        return jpeg;
    }
    const size_t frame = JpegMarkerAt(jpeg, 0xC9, false);
    for (const size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = 4000 >> 8;
        jpeg[at + 1] = 4000 & 0xFF;
    }
    jpeg.resize(scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]));
    return jpeg;
}

// An arithmetic-coded JPEG of 16 x 16 pixels made to say 65500 x 3816 pixels, whose scans all come
// without their data, up to the end of the image: its one scan, or every scan of a progressive one. The
// arithmetic decoder reads zeros at each marker without a word, legally, and would decode a flat grey
// picture of 250 megapixels from a few hundred bytes.
Bytes ArithmeticJpegWithoutData(bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = 16;
    spec.progressive = progressive;
    spec.arithmetic = true;
    const Bytes whole = MakeJpeg(spec);
    const size_t frame = JpegMarkerAt(whole, progressive ? 0xCA : 0xC9, false);
    Bytes jpeg;
    for (size_t at = 0; at < whole.size();) {
        const bool scan = at + 3 < whole.size() && whole[at] == 0xFF && whole[at + 1] == 0xDA;
        const size_t end = scan ? at + 2 + (size_t(whole[at + 2]) << 8 | whole[at + 3]) : at + 1;
        jpeg.insert(jpeg.end(), whole.begin() + long(at), whole.begin() + long(end));
        at = end;
        // The scan's data, up to the next marker other than a restart
        while (scan && at + 1 < whole.size() &&
               !(whole[at] == 0xFF && whole[at + 1] != 0 && (whole[at + 1] < 0xD0 || whole[at + 1] > 0xD7)))
            ++at;
    }
    jpeg[frame + 5] = 3816 >> 8;
    jpeg[frame + 6] = 3816 & 0xFF;
    jpeg[frame + 7] = 65500 >> 8;
    jpeg[frame + 8] = 65500 & 0xFF;
    return jpeg;
}

// A flat grey arithmetic-coded JPEG of side x side pixels as libjpeg's encoder writes it: a few bytes of
// scan data, ending early at the end of the image, which is legal.
Bytes FlatArithmeticJpeg(int side, bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = side;
    spec.lumaSampling = 1;
    spec.progressive = progressive;
    spec.arithmetic = spec.flat = true;
    return MakeJpeg(spec);
}

// A whole progressive JPEG whose second scan says it sends coefficients 1 to 63 where its data sends 1
// to 5: its data runs into the next scan's tables.
Bytes JpegOfWidenedBand()
{
    JpegSpec spec;
    spec.progressive = true;
    Bytes jpeg = MakeJpeg(spec);
    const size_t sos = JpegScanStarts(jpeg)[1];
    const size_t second = sos + JpegMarkerAt(Bytes(jpeg.begin() + long(sos), jpeg.end()), 0xDA, false);
    jpeg[second + 2 + 2 + 1 + 2 + 1] = 63;
    return jpeg;
}

// A 16 x 16 grey JPEG whose frame gives its height as 0, and a DNL marker after its scan gives 16.
Bytes JpegWithLinesAfterScan()
{
    Bytes jpeg = GreyJpeg(16, false);
    const size_t frame = JpegMarkerAt(jpeg, 0xC0, false);
    jpeg[frame + 5] = jpeg[frame + 6] = 0;
    jpeg.insert(jpeg.end() - 2, {0xFF, 0xDC, 0, 4, 0, 16});
    return jpeg;
}

// The input deflated by the stream, ending in a full flush: the block it makes stands alone, so that it
// can be repeated.
Bytes DeflatedBlock(z_stream& zlib, Bytes input)
{
    Bytes compressed;
    zlib.next_in = input.data();
    zlib.avail_in = uInt(input.size());
    unsigned char out[65536];
    do {
        zlib.next_out = out;
        zlib.avail_out = sizeof out;
        deflate(&zlib, Z_FULL_FLUSH);
        compressed.insert(compressed.end(), out, out + (sizeof out - zlib.avail_out));
    } while (zlib.avail_out == 0);
    return compressed;
}

// A 100 x 100 PNG whose compressed image data goes on after its last row with 10,000 blocks of a
// megabyte of zeros each: 10 MB that would inflate to 10 GB.
Bytes PngWithDataAfterLastRow()
{
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    Bytes rows;
    for (int y = 0; y < 100; ++y) {
        rows.push_back(0);
        for (int x = 0; x < 300; ++x)
            rows.push_back(static_cast<unsigned char>(x + y));
    }
    Bytes compressed = DeflatedBlock(zlib, rows);
    const Bytes zeros = DeflatedBlock(zlib, Bytes(1 << 20, 0));
    deflateEnd(&zlib);
    for (int k = 0; k < 10000; ++k)
        compressed.insert(compressed.end(), zeros.begin(), zeros.end());
    Bytes header;
    Append32(header, 100, true);
    Append32(header, 100, true);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                   PngChunk("IHDR", header),
                   PngChunk("IDAT", compressed),
                   PngChunk("IEND", {})});
}

// An RLE8 BMP of 32767 x 7629 pixels in about a kilobyte: three rows in runs, then the end of the
// picture.
Bytes RleBmpOfHugeSize()
{
    Bytes bmp = Bmp(32767, 7629, 8);
    bmp[30] = 1; // RLE8
    bmp[46] = 2; // two colours
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = static_cast<unsigned char>(bmp.size());
    for (int row = 0; row < 3; ++row) {
        for (int run = 0; run < 128; ++run)
            bmp.insert(bmp.end(), {255, static_cast<unsigned char>(run & 1)});
        bmp.insert(bmp.end(), {127, 0, 0, 0}); // the row's last 127 pixels, the end of the line
    }
    bmp.insert(bmp.end(), {0, 1});
    return bmp;
}

// RleBmpOfHugeSize whose runs then reach the picture's last row: deltas over the empty rows, each 255
// rows up, and a run in the last row.
Bytes RleBmpToLastRow()
{
    Bytes bmp = RleBmpOfHugeSize();
    bmp.resize(bmp.size() - 2); // without the end of the picture
    for (int row = 3; row < 7628; row += 255)
        bmp.insert(bmp.end(), {0, 2, 0, static_cast<unsigned char>(std::min(255, 7628 - row))});
    bmp.insert(bmp.end(), {255, 1, 0, 1});
    return bmp;
}

// A PNG of the test content whose file ends 20 bytes into its image data.
Bytes PngCutInImageData()
{
    PngSpec spec;
    Bytes png = MakePng(spec);
    const Bytes idat = Text("IDAT");
    png.resize(size_t(std::search(png.begin(), png.end(), idat.begin(), idat.end()) - png.begin()) + 4 + 20);
    return png;
}

// A whole PNG whose compressed image data ends before the picture's last row.
Bytes PngWithImageDataShort()
{
    Bytes png = PngHeaderOnly(10, 10);
    const Bytes rows(3 * 31, 0); // 3 of its 10 rows, a filter byte and 30 samples each
    uLongf size = compressBound(uLong(rows.size()));
    Bytes data(size);
    compress(data.data(), &size, rows.data(), uLong(rows.size()));
    data.resize(size);
    const Bytes idat = PngChunk("IDAT", data);
    png.erase(png.end() - 24, png.end() - 12); // the empty IDAT, before IEND
    png.insert(png.end() - 12, idat.begin(), idat.end());
    return png;
}

// A 62-byte BMP of 32767 x 7629 pixels at one bit a pixel: its header and palette, no pixels.
Bytes TinyBmpOfHugeSize()
{
    Bytes bmp = Bmp(32767, 7629, 1);
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = 62;
    return bmp;
}

// A zlib stream of that many megabytes of zeros, the rows of zero samples under the filter None, made of
// one block of a megabyte repeated. It has no end: a decoder stops at its last row, or fails at the end
// of the file.
Bytes ZerosInMegabytes(int megabytes)
{
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    const Bytes zeros(1 << 20, 0);
    Bytes compressed = DeflatedBlock(zlib, zeros);
    const Bytes block = DeflatedBlock(zlib, zeros); // after a full flush, it stands alone
    deflateEnd(&zlib);
    for (int k = 1; k < megabytes; ++k)
        compressed.insert(compressed.end(), block.begin(), block.end());
    return compressed;
}

// The image data of a PNG of width x height pixels at bitsPerPixel whose rows are all zeros under the
// Paeth filter, pass by pass when interlaced (Adam7): for each pass, a block of about a megabyte of its
// rows repeated, then one of the rows left. Like ZerosInMegabytes, it has no end.
Bytes PaethZeroRows(std::uint32_t width, std::uint32_t height, int bitsPerPixel, bool interlaced)
{
    const std::uint32_t firstX[7] = {0, 4, 0, 2, 0, 1, 0}, stepX[7] = {8, 8, 4, 4, 2, 2, 1};
    const std::uint32_t firstY[7] = {0, 0, 4, 0, 2, 0, 1}, stepY[7] = {8, 8, 8, 4, 4, 2, 2};
    const auto side = [](std::uint32_t length, std::uint32_t first, std::uint32_t step) {
        return length > first ? (length - first + step - 1) / step : 0;
    };
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    Bytes compressed = DeflatedBlock(zlib, {}); // the stream's header
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t wide = interlaced ? side(width, firstX[pass], stepX[pass]) : width;
        const std::uint32_t high = interlaced ? side(height, firstY[pass], stepY[pass]) : height;
        if (wide == 0 || high == 0)
            continue;
        const size_t rowBytes = 1 + (size_t(wide) * size_t(bitsPerPixel) + 7) / 8;
        const std::uint32_t blockRows = std::uint32_t(std::max<size_t>(1, (1 << 20) / rowBytes));
        Bytes rows(rowBytes * std::min(blockRows, high), 0);
        for (size_t at = 0; at < rows.size(); at += rowBytes)
            rows[at] = 4; // Paeth
        const Bytes block = DeflatedBlock(zlib, rows);
        for (std::uint32_t y = blockRows; y <= high; y += blockRows)
            compressed.insert(compressed.end(), block.begin(), block.end());
        if (high % blockRows != 0) {
            rows.resize(rowBytes * (high % blockRows));
            const Bytes rest = DeflatedBlock(zlib, rows);
            compressed.insert(compressed.end(), rest.begin(), rest.end());
        }
    }
    deflateEnd(&zlib);
    return compressed;
}

// A whole PNG of the size, bit depth and colour type given, whose image data is that given: a megabyte
// of zeros, in about a kilobyte, unless said otherwise; interlaced (Adam7) when said.
Bytes PngOfShape(std::uint32_t width, std::uint32_t height, unsigned char depth, unsigned char colourType,
                 const Bytes& data = ZerosInMegabytes(1), bool interlaced = false)
{
    Bytes header;
    Append32(header, width, true);
    Append32(header, height, true);
    header.insert(header.end(), {depth, colourType, 0, 0, static_cast<unsigned char>(interlaced)});
    return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                   PngChunk("IHDR", header),
                   PngChunk("IDAT", data),
                   PngChunk("IEND", {})});
}

// A 1 x 1 PNG of 7.9 MB: 400,000 small text chunks and a private chunk of 200 KB before its image data.
Bytes PngWithChunkFlood()
{
    const Bytes text = PngChunk("tEXt", Text(std::string("Note") + '\0' + "abc"));
    Bytes chunks = PngChunk("quIl", Bytes(200000, 7));
    for (int k = 0; k < 400000; ++k)
        chunks.insert(chunks.end(), text.begin(), text.end());
    Bytes png = Saved(wxImage(1, 1), wxBITMAP_TYPE_PNG);
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return png;
}

// A grey 16 x 16 JPEG whose frame states the count of components given (each sampled 1 x 1), or the
// width given.
Bytes JpegWithFrame(int components, std::uint16_t width = 16)
{
    Bytes jpeg = GreyJpeg(16, false);
    const size_t frame = JpegMarkerAt(jpeg, 0xC0, false);
    Bytes segment = {0xFF,
                     0xC0,
                     0,
                     static_cast<unsigned char>(8 + 3 * components),
                     8,
                     0,
                     16,
                     static_cast<unsigned char>(width >> 8),
                     static_cast<unsigned char>(width & 0xFF),
                     static_cast<unsigned char>(components)};
    for (int k = 0; k < components; ++k)
        segment.insert(segment.end(), {static_cast<unsigned char>(k + 1), 0x11, 0});
    jpeg.erase(jpeg.begin() + long(frame), jpeg.begin() + long(frame + 2 + 11));
    jpeg.insert(jpeg.begin() + long(frame), segment.begin(), segment.end());
    return jpeg;
}

// A grey JPEG of the hierarchical kind as its first marker after SOI says: the DHP segment of a 16 x 16
// picture of one component.
Bytes JpegWithHierarchyMarker()
{
    return JpegWith(2, {0xFF, 0xDE, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0});
}

// A 16 x 16 BMP of the compression and bits a pixel given, with pixel data enough for 32 bits a pixel.
Bytes BmpOfKind(std::uint32_t compression, std::uint16_t bitsPerPixel)
{
    Bytes bmp = Bmp(16, 16, bitsPerPixel);
    for (int k = 0; k < 4; ++k)
        bmp[30 + k] = static_cast<unsigned char>(compression >> (8 * k));
    bmp.resize(bmp.size() + 16 * 16 * 4, 0x40);
    return bmp;
}

class PictureHeaderTest : public testing::Test
{
  protected:
    wxString Write(const wxString& name, const Bytes& bytes)
    {
        return WritePictureFile(m_folders.Temp(), name, bytes);
    }

    ImageFolders m_folders;
};

struct ChildLoad {
    std::string report;  // why the file was refused, the size it decoded to, or how the child died
    long addedKilobytes; // the child's peak resident memory above what it began with
    long milliseconds;   // processor time of the check and the decode
};

// Runs the program's load path on the file in a child process, as the kept pictures do: the header check,
// then the decode as the checked type toward fitWithin, with the memory given as free. Tells why the file
// was refused, or the size it decoded to next to the size its header stated, the memory the child added
// at its peak and the processor time taken; a child that dies tells its signal.
ChildLoad LoadInChild(const wxString& path, std::uint64_t availableBytes = Budget,
                      const wxSize& fitWithin = wxSize())
{
    const ChildRun run = RunInChild(
        [&path, availableBytes, &fitWithin] {
            wxString reason;
            wxBitmapType type = wxBITMAP_TYPE_INVALID;
            std::string report;
            if (IsPictureTooLarge(path, &reason, availableBytes, &type, nullptr, fitWithin)) {
                report = "refused: " + reason.utf8_string();
            } else {
                PictureHeader header;
                ReadPictureHeader(path, &header);
                wxImage image;
                if (type != wxBITMAP_TYPE_INVALID &&
                    LoadPictureFile(path, type, &image, availableBytes, fitWithin, &reason))
                    report = "decoded " + std::to_string(image.GetWidth()) + "x" +
                             std::to_string(image.GetHeight()) + " of " + std::to_string(header.width) + "x" +
                             std::to_string(header.height);
                else
                    report = "not decoded: " + reason.utf8_string();
            }
            return report;
        },
        60); // a hang ends by a signal too
    if (!run.finished)
        return {run.report, 0, 0};
    return {run.report, run.addedKilobytes, run.milliseconds};
}
} // namespace

// PNG, JPEG and BMP are sized as their decoders size them, from their contents whatever the names say:
// a BMP stored top down (negative height), a PNG with a chunk of its own before IHDR (libpng skips it),
// a JPEG with stray bytes before a marker (libjpeg skips them).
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
        // Decoded only as the type its header was read as
        EXPECT_FALSE(LoadPictureFile(
            path, file.type == wxBITMAP_TYPE_BMP ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_BMP, &decoded))
            << file.name;
    }
    PictureHeader header;
    EXPECT_EQ(ReadPictureHeader(m_folders.Temp() + wxT("/none.png"), &header), ImageHeader::Unopened);
}

// Hostile files, all named .png: those that crash the toolkit's other decoders (a GIF whose code size
// writes far outside its table, a PNM whose maximum value is 0), those whose header and decoder disagree
// on the size (an IFF with two bitmap headers, a GIF whose frames follow a stray byte, digits glued to a
// PNM's magic, an XPM whose size first shows in a comment), sizes that overflow a product, BMPs wider than
// the toolkit reads them, or taller stored bottom up (named too large for their side); files that cost
// a decoder work or memory out of all proportion (a progressive JPEG of 20,000 scans, PNG image data going
// on for 10 GB after the last row, a 1 x 1 PNG with 250 compressed comments, a tiny progressive JPEG
// whose frame says 250 megapixels, coded by Huffman or arithmetic coding, BMPs of 250 megapixels in a
// kilobyte, coded in runs or not at all, runs whose deltas reach the last row of such a BMP); JPEGs whose
// cause is easily misnamed: 99 scans of one coefficient, first or refining, each a pass over all blocks;
// arithmetic-coded data cut short, whose decoder reads zeros past the end without a word; arithmetic-coded
// files of 65500 x 3816 pixels whose scans, one or all of a progressive file's, come without data (refused
// for too little data, at full size or placed), beside flat ones as libjpeg writes them in a few
// hundred bytes (4000 x 4000, and 3000 x 3000 progressive, whose full decode a busy machine stretches
// near the bound at 4000), which load; a whole file whose scan breaks off at a marker inside it (damaged, not
// cut short); a DNL JPEG; a JPEG with stray bytes, which loads; a PNG cut inside its image data, and a whole
// one whose image data ends early; PNGs of extreme shape (a row of 250 million pixels, five rows of 50
// million, in a kilobyte each; 250 rows of a million at 8 bytes a pixel, whose 1.5 MB of data could fill no
// more than 1.5 GB of their 2 GB however it inflates), a strip a million pixels wide and 40 high placed,
// which is reduced by its length, interlaced strips of a million by 250 filling a 4 x 3 inch label, of 1
// bit a pixel (reduced by its length alone, pass by pass) and of 16-bit RGBA, 2 GB once inflated in 2 MB
// (stopped when its work passes its budget), strips of 250 x 1,000,000 pixels of 16-bit RGBA, plain and
// interlaced, and an interlaced 15811 x 15811 grey picture, all zero rows under the Paeth filter, filling
// the label (stopped once their unfiltering a byte at a time and their merging pass by pass pass their
// budget), 400,000 text chunks; kinds of JPEG and BMP not decoded, each
// named (a hierarchical JPEG that starts with its DHP marker, 2 or 10 components, a side beyond libjpeg's
// largest, a BMP with a JPEG or PNG inside, OS/2's Huffman or RLE24 coding, alpha bit fields, 2 or 64 bits
// a pixel). With
// memory free as on a large machine, each is refused with its cause or decoded (at the size a placed picture
// asks for where given) in a child process that must not die by a signal, and answers within 2 seconds of
// processor time and 200 MB; reduced while decoding, within 64 MB. Flat progressive JPEGs of 15811 x 15811
// pixels load placed 2 inches wide (4:4:4) and 4 x 3 inches (4:2:0) at 600 pixels an inch; a tiny JPEG of
// 65500 x 65500 pixels is too large, whatever its scans.
TEST_F(PictureHeaderTest, HostileFilesAreAnsweredWithinBounds)
{
    const wxString notOffered =
        wxT("is not a PNG, JPEG or BMP picture, and pictures can only be one of these");
    const wxString cutShort = wxT("its data ends before the picture does, so the file is cut short");
    const wxString tooLittleData =
        wxT("is an arithmetic-coded JPEG of 65500 x 3816 pixels with too little data");
    Bytes twoBitmapHeaders = Text("FORM");
    Append32(twoBitmapHeaders, 52, true);
    for (const char* part : {"ILBM", "BMHD"})
        twoBitmapHeaders.insert(twoBitmapHeaders.end(), part, part + 4);
    Append32(twoBitmapHeaders, 20, true);
    twoBitmapHeaders.insert(twoBitmapHeaders.end(), {0, 1, 0, 1});
    twoBitmapHeaders.resize(40, 0);
    twoBitmapHeaders.insert(twoBitmapHeaders.end(),
                            {'B', 'M', 'H', 'D', 0, 0, 0, 20, 0x4E, 0x20, 0x4E, 0x20});
    twoBitmapHeaders.resize(68, 0);
    const wxSize placed(945, 591);        // as large as a placed picture asks for
    const wxSize placedLabel(2400, 1800); // a picture filling a 4 x 3 inch label, kept at 600 pixels an inch
    const wxString overBudget = wxT("decoding it takes far more work or memory than a picture of its size");
    const struct {
        const wxChar* name;
        Bytes bytes;
        const wxChar* expected;
        wxSize fitWithin = wxSize(); // the size the load asks for: the file's own when not given
    } files[] = {
        {wxT("crash-gif.png"),
         {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 4, 0, 4, 0,
          0,   29,  16,  0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,    0, 0, 0, 0, 0, 0, 0, 0x3B},
         notOffered},
        {wxT("crash-pnm.png"), Text("P2\n1 1\n0\n7\n"), notOffered},
        {wxT("two-bitmap-headers-iff.png"), twoBitmapHeaders, notOffered},
        {wxT("stray-byte-gif.png"),
         {'G', 'I', 'F', '8', '9',  'a',  1,    0,    1, 0, 0, 0,    0, 0, 0x2C,
          0,   0,   0,   0,   0x20, 0x4E, 0x20, 0x4E, 0, 2, 2, 0x4C, 1, 0, 0x3B},
         notOffered},
        {wxT("glued-pnm.png"), Text("P620000 20000\n255\n"), notOffered},
        {wxT("comment-xpm.png"),
         Text("/* XPM */\nstatic char* p[] = {\n/* \"1 1 1 1\" */ \"20000 20000 1 1\",\n\"a c "
              "#000000\",\n};\n"),
         notOffered},
        {wxT("largest-png.png"), PngHeaderOnly(0x7FFFFFFF, 0x7FFFFFFF),
         wxT("2147483647 x 2147483647 pixels, more than 250 million in all")},
        {wxT("top-down-bmp.png"), Bmp(1, INT32_MIN),
         wxT("1 x 2147483648 pixels, more than 250 million in all")},
        {wxT("wide-bmp.png"), Bmp(40000, 10), wxT("40000 x 10 pixels, more than 32767 on a side")},
        {wxT("tall-bottom-up-bmp.png"), Bmp(10, 40000), wxT("10 x 40000 pixels, more than 32767 on a side")},
        {wxT("cut-short.png"), WithoutEnd(PngHeaderOnly(10, 10)), cutShort},
        {wxT("scan-bomb-jpeg.png"), JpegScanBomb(), wxT("has far more scans than any picture needs")},
        {wxT("data-after-last-row.png"), PngWithDataAfterLastRow(), wxT("decoded 100x100 of 100x100")},
        {wxT("compressed-comments.png"), PngWithCompressedComments(250), wxT("decoded 1x1 of 1x1")},
        {wxT("tiny-huge-jpeg.png"), TinyJpegOfHugeFrame(), wxT("its JPEG data is damaged")},
        {wxT("tiny-huge-placed-jpeg.png"), TinyJpegOfHugeFrame(), wxT("its JPEG data is damaged"), placed},
        {wxT("tiny-huge-arithmetic-jpeg.png"), TinyJpegOfHugeFrame(true), tooLittleData},
        {wxT("tiny-huge-placed-arithmetic-jpeg.png"), TinyJpegOfHugeFrame(true), tooLittleData, placed},
        {wxT("tiny-square-jpeg.png"), TinyJpegOfHugeFrame(false, 65500),
         wxT("65500 x 65500 pixels, more than 250 million in all")},
        {wxT("tiny-square-arithmetic-jpeg.png"), TinyJpegOfHugeFrame(true, 65500),
         wxT("65500 x 65500 pixels, more than 250 million in all")},
        {wxT("flat-huge-progressive-jpeg.png"), FlatHugeProgressiveJpeg(1),
         wxT("decoded 1977x1977 of 15811x15811"), wxSize(1200, 1200)},
        {wxT("flat-huge-progressive-420-jpeg.png"), FlatHugeProgressiveJpeg(2),
         wxT("decoded 3953x3953 of 15811x15811"), placedLabel},
        {wxT("huge-rle-bmp.png"), RleBmpOfHugeSize(), cutShort},
        {wxT("tiny-huge-bmp.png"), TinyBmpOfHugeSize(), cutShort},
        {wxT("stray-bytes-jpeg.png"), JpegWith(2, {0x00, 0x12, 0x34}), wxT("decoded 16x8 of 16x8")},
        {wxT("rle-to-last-row-bmp.png"), RleBmpToLastRow(), wxT("decoded 964x636 of 32767x7629"), placed},
        {wxT("cut-in-image-data.png"), PngCutInImageData(), cutShort},
        {wxT("image-data-short.png"), PngWithImageDataShort(), wxT("its PNG data is damaged")},
        {wxT("one-coefficient-scans-jpeg.png"), JpegOfOneCoefficientScans(false),
         wxT("has far more scans than any picture needs")},
        {wxT("refinement-scans-jpeg.png"), JpegOfOneCoefficientScans(true),
         wxT("has far more scans than any picture needs")},
        {wxT("empty-scans-arithmetic-jpeg.png"), ArithmeticJpegWithoutData(true), tooLittleData},
        {wxT("empty-scans-placed-arithmetic-jpeg.png"), ArithmeticJpegWithoutData(true), tooLittleData,
         placed},
        {wxT("no-data-arithmetic-jpeg.png"), ArithmeticJpegWithoutData(false), tooLittleData},
        {wxT("no-data-placed-arithmetic-jpeg.png"), ArithmeticJpegWithoutData(false), tooLittleData, placed},
        {wxT("flat-arithmetic-jpeg.png"), FlatArithmeticJpeg(4000, false),
         wxT("decoded 4000x4000 of 4000x4000")},
        {wxT("flat-progressive-arithmetic-jpeg.png"), FlatArithmeticJpeg(3000, true),
         wxT("decoded 3000x3000 of 3000x3000")},
        {wxT("arithmetic-cut-jpeg.png"), ArithmeticJpegCutShort(false), cutShort},
        {wxT("arithmetic-header-jpeg.png"), ArithmeticJpegCutShort(true), cutShort},
        {wxT("widened-band-jpeg.png"), JpegOfWidenedBand(), wxT("its JPEG data is damaged")},
        {wxT("dnl-jpeg.png"), JpegWithLinesAfterScan(),
         wxT("is a DNL JPEG, a kind of JPEG that cannot be read here")},
        {wxT("row-of-rgba16.png"), PngOfShape(250000000, 1, 16, 6),
         wxT("250000000 x 1 pixels, more than 1000000 on a side")},
        {wxT("five-rows-of-rgb.png"), PngOfShape(50000000, 5, 8, 2),
         wxT("50000000 x 5 pixels, more than 1000000 on a side")},
        {wxT("too-little-data.png"), PngOfShape(1000000, 250, 16, 6, ZerosInMegabytes(1500)),
         wxT("its PNG data is damaged")},
        {wxT("wide-strip.png"), PngOfShape(1000000, 40, 8, 2, ZerosInMegabytes(115)),
         wxT("decoded 946x40 of 1000000x40"), placed},
        {wxT("interlaced-strip.png"), PngOfShape(1000000, 250, 1, 0, ZerosInMegabytes(32), true),
         wxT("decoded 2404x250 of 1000000x250"), placedLabel},
        {wxT("interlaced-rgba16-strip.png"), PngOfShape(1000000, 250, 16, 6, ZerosInMegabytes(2002), true),
         overBudget, placedLabel},
        {wxT("paeth-rgba16-strip.png"),
         PngOfShape(250, 1000000, 16, 6, PaethZeroRows(250, 1000000, 64, false)), overBudget, placedLabel},
        {wxT("paeth-interlaced-rgba16-strip.png"),
         PngOfShape(250, 1000000, 16, 6, PaethZeroRows(250, 1000000, 64, true), true), overBudget,
         placedLabel},
        {wxT("paeth-interlaced-grey.png"),
         PngOfShape(15811, 15811, 8, 0, PaethZeroRows(15811, 15811, 8, true), true), overBudget, placedLabel},
        {wxT("chunk-flood.png"), PngWithChunkFlood(), wxT("decoded 1x1 of 1x1")},
        {wxT("hierarchy-marker-jpeg.png"), JpegWithHierarchyMarker(), wxT("is a hierarchical JPEG")},
        {wxT("two-components-jpeg.png"), JpegWithFrame(2), wxT("is a 2-component JPEG")},
        {wxT("ten-components-jpeg.png"), JpegWithFrame(10), wxT("is a 10-component JPEG")},
        {wxT("widest-jpeg.png"), JpegWithFrame(1, 65535),
         wxT("65535 x 16 pixels, more than 65500 on a side")},
        {wxT("jpeg-inside-bmp.png"), BmpOfKind(4, 0), wxT("is a BMP with a JPEG inside")},
        {wxT("png-inside-bmp.png"), BmpOfKind(5, 0), wxT("is a BMP with a PNG inside")},
        {wxT("huffman-bmp.png"), BmpOfKind(3, 1), wxT("is a BMP with Huffman-coded pixels")},
        {wxT("rle24-bmp.png"), BmpOfKind(4, 24), wxT("is a BMP with pixels coded in 24-bit runs (RLE24)")},
        {wxT("alpha-bit-fields-bmp.png"), BmpOfKind(6, 32), wxT("is a BMP with alpha bit fields")},
        {wxT("two-bit-bmp.png"), BmpOfKind(0, 2), wxT("is a BMP with 2 bits a pixel")},
        {wxT("sixty-four-bit-bmp.png"), BmpOfKind(0, 64), wxT("is a BMP with 64 bits a pixel")},
    };
    for (const auto& file : files) {
        const wxString path = Write(file.name, file.bytes);
        const ChildLoad load = LoadInChild(path, Plenty, file.fitWithin);
        const wxString report = wxString::FromUTF8(load.report);
        std::printf("%s (%zu bytes): %ld ms, %ld MB added: %s\n", wxString(file.name).utf8_string().c_str(),
                    file.bytes.size(), load.milliseconds, load.addedKilobytes / 1024, load.report.c_str());
        EXPECT_NE(report.Find(file.expected), wxNOT_FOUND) << file.name << ": " << report;
        if (report.StartsWith(wxT("refused"))) {
            EXPECT_NE(report.Find(path), wxNOT_FOUND) << report;
        }
        EXPECT_LT(load.milliseconds, 2000) << file.name;
        EXPECT_LT(load.addedKilobytes, 200 * 1024) << file.name;
        // Reduced while decoding, a picture holds about its reduced size, whatever its header says
        if (file.fitWithin != wxSize()) {
            EXPECT_LT(load.addedKilobytes, 64 * 1024) << file.name;
        }
    }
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
        {Write(wxT("scan-bomb.jpg"), JpegScanBomb()), Budget, wxSize(),
         wxT("has far more scans than any picture needs"), PictureRefusal::Content},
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
    // Failures only the decoding finds are of the file's contents
    Bytes cut = MakeJpeg(spec);
    cut.resize(JpegMarkerAt(cut, 0xDA, false) + 40);
    const wxString cutShort = Write(wxT("cut-short.jpg"), cut);
    {
        wxImage image;
        wxString reason;
        PictureRefusal cause = PictureRefusal::None;
        EXPECT_FALSE(IsPictureTooLarge(cutShort, &reason, Budget)) << reason;
        EXPECT_FALSE(
            LoadPictureFile(cutShort, wxBITMAP_TYPE_JPEG, &image, Budget, wxSize(), &reason, &cause));
        EXPECT_EQ(cause, PictureRefusal::Content) << reason;
        EXPECT_NE(reason.Find(cutShort), wxNOT_FOUND) << reason;
    }
    wxImage image;
    wxString reason;
    EXPECT_FALSE(LoadPictureFile(m_folders.Temp() + wxT("/none.png"), wxBITMAP_TYPE_PNG, &image, 0, wxSize(),
                                 &reason));
    EXPECT_NE(reason.Find(wxT("does not exist")), wxNOT_FOUND) << reason;
    ASSERT_TRUE(LoadPictureFile(large, wxBITMAP_TYPE_PNG, &image, 20 << 20, wxSize(400, 300)));
    EXPECT_EQ(image.GetSize(), wxSize(400, 308));
}

// A progressive JPEG's scans are counted from their headers before any is decoded: files of more scans,
// or of scans costing more passes over the picture's coefficients, than any encoder writes are refused
// by the header check, and the decoder holds the same bound for what libjpeg reads, decoding at half size,
// where every scan is read. Progressive files of every sampling, grey and arithmetic-coded pass both.
TEST_F(PictureHeaderTest, ScanWorkIsBoundedBeforeAndWhileDecoding)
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
        {"one-coefficient scans", JpegOfOneCoefficientScans(false), ImageHeader::TooManyScans,
         DecodeOutcome::TooManyScans},
        {"refinement scans", JpegOfOneCoefficientScans(true), ImageHeader::TooManyScans,
         DecodeOutcome::TooManyScans},
        {"20,000 scans", JpegScanBomb(), ImageHeader::TooManyScans, DecodeOutcome::TooManyScans},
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
