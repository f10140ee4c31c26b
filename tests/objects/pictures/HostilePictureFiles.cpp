/*
 * Builds picture files byte by byte for the picture-loading tests. The PNG, BMP and JPEG files are
 * cut short, claim frames far larger than their data, repeat scans or chunks many times, or
 * compress huge runs into small files. PNGs are put together from Append32, Crc32, PngChunk and
 * Joined. JPEGs start from MakeJpeg or a wxWidgets-saved image and are patched at offsets found
 * with JpegMarkerAt or JpegScanStarts, and BMPs start from the 54-byte header made by Bmp. The
 * zlib helpers pass one deflate stream through DeflatedBlock, so each fully flushed block can be
 * copied many times to make long streams cheaply.
 */
#include "HostilePictureFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include "support/PictureMaking.h"

void Append32(Bytes& bytes, std::uint32_t value, bool bigEndian)
{
    // Big-endian writes the top byte first (shift 24, 16, 8, 0); little-endian writes it last
    // (shift 0, 8, 16, 24).
    for (int k = 0; k < 4; ++k)
        bytes.push_back(static_cast<unsigned char>(value >> (bigEndian ? 24 - 8 * k : 8 * k)));
}

std::uint32_t Crc32(const unsigned char* p, size_t n)
{
    // Bitwise reflected CRC-32 with polynomial 0xEDB88320, starting from all ones and inverted at
    // the end, as PNG chunks use.
    std::uint32_t crc = 0xFFFFFFFF;
    for (size_t k = 0; k < n; ++k) {
        crc ^= p[k];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

Bytes PngChunk(const char* name, const Bytes& data)
{
    Bytes chunk;
    Append32(chunk, static_cast<std::uint32_t>(data.size()), true);
    chunk.insert(chunk.end(), name, name + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    // The CRC covers the chunk type and data but not the 4-byte length in front, hence the offset
    // of 4.
    Append32(chunk, Crc32(chunk.data() + 4, chunk.size() - 4), true);
    return chunk;
}

// Saves the image with wxWidgets into memory and returns the encoded file; a failed save is
// reported as a test failure.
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

Bytes PngHeaderOnly(std::uint32_t width, std::uint32_t height, const Bytes& between)
{
    Bytes header;
    Append32(header, width, true);
    Append32(header, height, true);
    // Bit depth 8, colour type 2 (RGB), then compression, filter and interlace all 0.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    // The IDAT is empty, so the header promises pixels that no data delivers.
    return Joined({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'},
                   PngChunk("IHDR", header),
                   between,
                   PngChunk("IDAT", {}),
                   PngChunk("IEND", {})});
}

Bytes WithoutEnd(Bytes png)
{
    // Drops the IEND chunk, which takes 12 bytes: length, type and CRC, with no data.
    png.resize(png.size() - 12);
    return png;
}

Bytes PngWithCompressedComments(int comments)
{
    wxMemoryOutputStream compressed;
    {
        // The inner scope closes the zlib stream so its last bytes are in compressed before they
        // are read.
        wxZlibOutputStream zlib(compressed, 9, wxZLIB_ZLIB);
        const std::string text(7990000, 'a');
        zlib.Write(text.data(), text.size());
    }
    // zTXt data is a keyword, its null terminator, then compression method 0, followed by the
    // deflated text; each chunk inflates to 7,990,000 bytes.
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
    // Offset 33 is the 8-byte signature plus the 25-byte IHDR chunk (12 bytes of framing and 13 of
    // data).
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return png;
}

Bytes Bmp(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel)
{
    // File header with size 54, reserved 0 and pixel offset 54, then a 40-byte info header; the
    // bytes 1, 0 are one plane, and the rest, including compression, is left zero by the resize.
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

Bytes JpegWith(size_t at, const Bytes& inserted)
{
    wxImage image(16, 8);
    image.SetRGB(wxRect(0, 0, 16, 8), 200, 100, 0);
    Bytes jpeg = Saved(image, wxBITMAP_TYPE_JPEG);
    // The bytes go in at the given offset; offset 2 falls just after the start-of-image marker.
    jpeg.insert(jpeg.begin() + static_cast<long>(at), inserted.begin(), inserted.end());
    return jpeg;
}

Bytes GreyJpeg(int side, bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = side;
    spec.components = 1;
    spec.lumaSampling = 1;
    spec.progressive = spec.flat = progressive;
    return MakeJpeg(spec);
}

Bytes JpegScanBomb()
{
    Bytes jpeg = GreyJpeg(4096, true);
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, true);
    // Takes from the scan marker JpegMarkerAt finds up to the end marker, then appends it 20000
    // times before a single end marker.
    const Bytes last(jpeg.begin() + long(scan), jpeg.end() - 2); // without the end of the image
    jpeg.resize(jpeg.size() - 2);
    for (int k = 0; k < 20000; ++k)
        jpeg.insert(jpeg.end(), last.begin(), last.end());
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

Bytes TinyJpegOfHugeFrame(bool arithmetic, std::uint16_t height)
{
    JpegSpec spec;
    spec.width = spec.height = 16;
    spec.lumaSampling = 1;
    spec.progressive = true;
    spec.arithmetic = arithmetic;
    Bytes jpeg = MakeJpeg(spec);
    const size_t frame = JpegMarkerAt(jpeg, arithmetic ? 0xCA : 0xC2, false);
    // In a frame header the height sits at offsets 5 and 6 and the width at 7 and 8, after the
    // marker, the length and the precision; here the width becomes 65500.
    jpeg[frame + 5] = static_cast<unsigned char>(height >> 8);
    jpeg[frame + 6] = static_cast<unsigned char>(height & 0xFF);
    jpeg[frame + 7] = 65500 >> 8;
    jpeg[frame + 8] = 65500 & 0xFF;
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, false);
    // The marker plus a 12-byte header for three components, then only 4 bytes of coded data
    // before the end marker.
    jpeg.resize(scan + 2 + 12 + 4); // the scan header of three components and 4 bytes of its data
    jpeg.insert(jpeg.end(), {0xFF, 0xD9});
    return jpeg;
}

Bytes FlatHugeProgressiveJpeg(int lumaSampling)
{
    JpegSpec spec;
    // A square of 15811 pixels is about 250 million pixels.
    spec.width = spec.height = 15811;
    spec.lumaSampling = lumaSampling;
    spec.progressive = spec.flat = true;
    spec.quality = 75;
    return MakeJpeg(spec);
}

// Finds where each scan starts, moved back to the first Huffman table marker (0xC4) since the
// previous scan, so a copied scan carries its tables. Offset 0 can stand for none because the file
// opens with its start-of-image marker.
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

Bytes JpegOfOneCoefficientScans(bool refinements)
{
    const Bytes jpeg = GreyJpeg(4096, true);
    const std::vector<size_t> starts = JpegScanStarts(jpeg);
    const size_t from = refinements ? starts.back() : starts[1];
    // With refinements the last scan is taken up to the end marker; otherwise the second scan is
    // taken up to the start of the third.
    Bytes scan(jpeg.begin() + long(from), refinements ? jpeg.end() - 2 : jpeg.begin() + long(starts[2]));
    const size_t sos = JpegMarkerAt(scan, 0xDA, false);
    // In a one-component scan header Ss is at offset 7 and Se at 8; copying Ss into Se shrinks the
    // band to a single coefficient.
    scan[sos + 8] = scan[sos + 7]; // the band's last coefficient is its first
    // Keeps everything before the second scan, then repeats the changed scan 99 times.
    Bytes bomb(jpeg.begin(), jpeg.begin() + long(starts[1]));
    for (int k = 0; k < 99; ++k)
        bomb.insert(bomb.end(), scan.begin(), scan.end());
    bomb.insert(bomb.end(), {0xFF, 0xD9});
    return bomb;
}

Bytes ArithmeticJpegCutShort(bool headerOnly)
{
    JpegSpec spec;
    spec.width = spec.height = headerOnly ? 16 : 256;
    spec.arithmetic = true;
    Bytes jpeg = MakeJpeg(spec);
    const size_t scan = JpegMarkerAt(jpeg, 0xDA, false);
    if (!headerOnly) {
        // Without headerOnly, the 256-pixel arithmetic file keeps only half of what follows its
        // scan marker.
        jpeg.resize(scan + (jpeg.size() - scan) / 2);
        return jpeg;
    }
    const size_t frame = JpegMarkerAt(jpeg, 0xC9, false);
    // Height and width both become 4000 in the arithmetic baseline frame (0xC9), while the data is
    // for 16 pixels.
    for (const size_t at : {frame + 5, frame + 7}) {
        jpeg[at] = 4000 >> 8;
        jpeg[at + 1] = 4000 & 0xFF;
    }
    // Ends right after the scan header, whose length is the big-endian value at scan + 2.
    jpeg.resize(scan + 2 + (size_t(jpeg[scan + 2]) << 8 | jpeg[scan + 3]));
    return jpeg;
}

Bytes ArithmeticJpegWithoutData(bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = 16;
    spec.progressive = progressive;
    spec.arithmetic = true;
    const Bytes whole = MakeJpeg(spec);
    const size_t frame = JpegMarkerAt(whole, progressive ? 0xCA : 0xC9, false);
    Bytes jpeg;
    // Copies the file a byte at a time, except that a scan header is copied whole and its coded
    // data is then skipped.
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
    // The frame claims 3816 × 65500 = 249,948,000 pixels with no coded data at all.
    jpeg[frame + 5] = 3816 >> 8;
    jpeg[frame + 6] = 3816 & 0xFF;
    jpeg[frame + 7] = 65500 >> 8;
    jpeg[frame + 8] = 65500 & 0xFF;
    return jpeg;
}

Bytes FlatArithmeticJpeg(int side, bool progressive)
{
    JpegSpec spec;
    spec.width = spec.height = side;
    spec.lumaSampling = 1;
    spec.progressive = progressive;
    spec.arithmetic = spec.flat = true;
    return MakeJpeg(spec);
}

Bytes JpegOfWidenedBand()
{
    JpegSpec spec;
    spec.progressive = true;
    Bytes jpeg = MakeJpeg(spec);
    const size_t sos = JpegScanStarts(jpeg)[1];
    // The second scan's start may be a table marker, so its scan marker is searched for from
    // there.
    const size_t second = sos + JpegMarkerAt(Bytes(jpeg.begin() + long(sos), jpeg.end()), 0xDA, false);
    // Offset 8 past the scan marker is Se for a one-component scan; setting it to 63 widens the
    // band to the end of the block.
    jpeg[second + 2 + 2 + 1 + 2 + 1] = 63;
    return jpeg;
}

Bytes JpegWithLinesAfterScan()
{
    Bytes jpeg = GreyJpeg(16, false);
    const size_t frame = JpegMarkerAt(jpeg, 0xC0, false);
    // The frame's height is zeroed, and a DNL marker (0xDC, length 4, 16 lines) is placed before
    // the end marker to give it after the scan.
    jpeg[frame + 5] = jpeg[frame + 6] = 0;
    jpeg.insert(jpeg.end() - 2, {0xFF, 0xDC, 0, 4, 0, 16});
    return jpeg;
}

// Deflates input on the shared stream with a full flush, gathering output 64 KB at a time; a full
// buffer means more output may follow, so the loop goes on.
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

Bytes PngWithDataAfterLastRow()
{
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    Bytes rows;
    for (int y = 0; y < 100; ++y) {
        // Each of the 100 rows is a filter byte 0 and 300 RGB samples.
        rows.push_back(0);
        for (int x = 0; x < 300; ++x)
            rows.push_back(static_cast<unsigned char>(x + y));
    }
    Bytes compressed = DeflatedBlock(zlib, rows);
    const Bytes zeros = DeflatedBlock(zlib, Bytes(1 << 20, 0));
    deflateEnd(&zlib);
    // Appends 10000 copies of a flushed block of 1 MB of zeros, all after the last row's data.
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

Bytes RleBmpOfHugeSize()
{
    Bytes bmp = Bmp(32767, 7629, 8);
    // Byte 30 is the low byte of compression, and byte 46 the low byte of colours used.
    bmp[30] = 1; // RLE8
    bmp[46] = 2; // two colours
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    // The pixel offset becomes 62, the header plus the two-colour palette.
    bmp[10] = static_cast<unsigned char>(bmp.size());
    for (int row = 0; row < 3; ++row) {
        // 128 runs of 255 pixels alternating colours 0 and 1 give 32640 pixels; the run of 127
        // then fills the row to 32767, and 0, 0 ends the line.
        for (int run = 0; run < 128; ++run)
            bmp.insert(bmp.end(), {255, static_cast<unsigned char>(run & 1)});
        bmp.insert(bmp.end(), {127, 0, 0, 0}); // the row's last 127 pixels, the end of the line
    }
    // End of bitmap after three decoded rows of 7629.
    bmp.insert(bmp.end(), {0, 1});
    return bmp;
}

Bytes RleBmpToLastRow()
{
    Bytes bmp = RleBmpOfHugeSize();
    bmp.resize(bmp.size() - 2); // without the end of the picture
    // Delta escapes (0, 2, dx, dy) move down at most 255 rows each, from row 3 to row 7628, the
    // last one.
    for (int row = 3; row < 7628; row += 255)
        bmp.insert(bmp.end(), {0, 2, 0, static_cast<unsigned char>(std::min(255, 7628 - row))});
    // A run of 255 pixels of colour 1 on that last row, then the end of bitmap.
    bmp.insert(bmp.end(), {255, 1, 0, 1});
    return bmp;
}

Bytes PngCutInImageData()
{
    PngSpec spec;
    Bytes png = MakePng(spec);
    const Bytes idat = Text("IDAT");
    // Keeps the file up to 20 bytes past the IDAT type, cutting the compressed data short.
    png.resize(size_t(std::search(png.begin(), png.end(), idat.begin(), idat.end()) - png.begin()) + 4 + 20);
    return png;
}

Bytes PngWithImageDataShort()
{
    Bytes png = PngHeaderOnly(10, 10);
    const Bytes rows(3 * 31, 0); // 3 of its 10 rows, a filter byte and 30 samples each
    uLongf size = compressBound(uLong(rows.size()));
    Bytes data(size);
    // compress writes a full zlib stream holding 3 of the 10 rows.
    compress(data.data(), &size, rows.data(), uLong(rows.size()));
    data.resize(size);
    const Bytes idat = PngChunk("IDAT", data);
    // With the default between, the empty IDAT is the 12 bytes just before the 12-byte IEND.
    png.erase(png.end() - 24, png.end() - 12); // the empty IDAT, before IEND
    png.insert(png.end() - 12, idat.begin(), idat.end());
    return png;
}

Bytes TinyBmpOfHugeSize()
{
    // A 1-bit file of 32767 × 7629 with a palette and no pixel data.
    Bytes bmp = Bmp(32767, 7629, 1);
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = 62;
    return bmp;
}

Bytes ZerosInMegabytes(int megabytes)
{
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    const Bytes zeros(1 << 20, 0);
    Bytes compressed = DeflatedBlock(zlib, zeros);
    // After the first block, which carries the zlib header, each flushed block decodes on its own
    // and can be repeated.
    const Bytes block = DeflatedBlock(zlib, zeros); // after a full flush, it stands alone
    deflateEnd(&zlib);
    for (int k = 1; k < megabytes; ++k)
        compressed.insert(compressed.end(), block.begin(), block.end());
    return compressed;
}

Bytes PaethZeroRows(std::uint32_t width, std::uint32_t height, int bitsPerPixel, bool interlaced)
{
    // The origins and steps of the seven Adam7 passes.
    const std::uint32_t firstX[7] = {0, 4, 0, 2, 0, 1, 0}, stepX[7] = {8, 8, 4, 4, 2, 2, 1};
    const std::uint32_t firstY[7] = {0, 0, 4, 0, 2, 0, 1}, stepY[7] = {8, 8, 8, 4, 4, 2, 2};
    const auto side = [](std::uint32_t length, std::uint32_t first, std::uint32_t step) {
        // Pixels of a pass along one side, for example width 10, first 4, step 8 gives (10 − 4 +
        // 7) / 8 = 1.
        return length > first ? (length - first + step - 1) / step : 0;
    };
    z_stream zlib = {};
    deflateInit(&zlib, 9);
    // An empty input still emits the zlib header.
    Bytes compressed = DeflatedBlock(zlib, {}); // the stream's header
    for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
        const std::uint32_t wide = interlaced ? side(width, firstX[pass], stepX[pass]) : width;
        const std::uint32_t high = interlaced ? side(height, firstY[pass], stepY[pass]) : height;
        if (wide == 0 || high == 0)
            continue;
        // A filter byte plus the packed samples; for example 1000 pixels at 24 bits give 3001
        // bytes.
        const size_t rowBytes = 1 + (size_t(wide) * size_t(bitsPerPixel) + 7) / 8;
        // Rows that fit in about 1 MB, at least one; for 3001-byte rows that is 1048576 / 3001 =
        // 349.
        const std::uint32_t blockRows = std::uint32_t(std::max<size_t>(1, (1 << 20) / rowBytes));
        Bytes rows(rowBytes * std::min(blockRows, high), 0);
        for (size_t at = 0; at < rows.size(); at += rowBytes)
            rows[at] = 4; // Paeth
        const Bytes block = DeflatedBlock(zlib, rows);
        // Appends the block once for each whole group of blockRows rows, that is high / blockRows
        // times; the remainder gets its own block below.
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

Bytes PngOfShape(std::uint32_t width, std::uint32_t height, unsigned char depth, unsigned char colourType,
                 const Bytes& data, bool interlaced)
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

Bytes PngWithChunkFlood()
{
    const Bytes text = PngChunk("tEXt", Text(std::string("Note") + '\0' + "abc"));
    // One private chunk of 200,000 bytes, then 400,000 tEXt chunks of 20 bytes each, about 8 MB.
    Bytes chunks = PngChunk("quIl", Bytes(200000, 7));
    for (int k = 0; k < 400000; ++k)
        chunks.insert(chunks.end(), text.begin(), text.end());
    Bytes png = Saved(wxImage(1, 1), wxBITMAP_TYPE_PNG);
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return png;
}

Bytes JpegWithFrame(int components, std::uint16_t width)
{
    Bytes jpeg = GreyJpeg(16, false);
    const size_t frame = JpegMarkerAt(jpeg, 0xC0, false);
    // A baseline frame of length 8 + 3 per component, precision 8, height 16, the given width and
    // component count.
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
    // The original one-component frame takes 2 + 11 bytes, and the new segment replaces it.
    jpeg.erase(jpeg.begin() + long(frame), jpeg.begin() + long(frame + 2 + 11));
    jpeg.insert(jpeg.begin() + long(frame), segment.begin(), segment.end());
    return jpeg;
}

Bytes JpegWithHierarchyMarker()
{
    // A DHP marker (0xDE) after the start of image, carrying a 16 × 16 one-component frame header.
    return JpegWith(2, {0xFF, 0xDE, 0, 11, 8, 0, 16, 0, 16, 1, 1, 0x11, 0});
}

Bytes BmpOfKind(std::uint32_t compression, std::uint16_t bitsPerPixel)
{
    Bytes bmp = Bmp(16, 16, bitsPerPixel);
    // The compression field, little-endian at bytes 30 to 33.
    for (int k = 0; k < 4; ++k)
        bmp[30 + k] = static_cast<unsigned char>(compression >> (8 * k));
    // 1024 bytes of 0x40 follow the header as pixel data.
    bmp.resize(bmp.size() + 16 * 16 * 4, 0x40);
    return bmp;
}

Bytes BmpOfEndsOfLines(int count)
{
    Bytes bmp = Bmp(16, 32767, 8);
    bmp[30] = 1; // RLE8
    bmp[46] = 2; // two colours
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = static_cast<unsigned char>(bmp.size());
    // Each 0, 0 escape ends a line, so count of them moves down that many rows of the 32767 before
    // the end of bitmap.
    for (int k = 0; k < count; ++k)
        bmp.insert(bmp.end(), {0, 0});
    bmp.insert(bmp.end(), {0, 1});
    return bmp;
}

Bytes TopDownBmp(std::int32_t width, std::int32_t height)
{
    // A negative height stores the rows top down; a palette follows, with no pixel data.
    Bytes bmp = Bmp(width, -height, 1);
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = static_cast<unsigned char>(bmp.size());
    return bmp;
}

Bytes PngWithEmptyChunks(const char* name, int count)
{
    const Bytes chunk = PngChunk(name, {});
    Bytes chunks;
    // Each empty chunk is 12 bytes.
    chunks.reserve(chunk.size() * size_t(count));
    for (int k = 0; k < count; ++k)
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    Bytes png = Saved(wxImage(1, 1), wxBITMAP_TYPE_PNG);
    png.insert(png.begin() + 33, chunks.begin(), chunks.end()); // after the signature and IHDR
    return png;
}

Bytes PngOfOneByteChunks(int side)
{
    // Each row its filter byte (None) and samples of noise, which deflate leaves as literals
    Bytes rows(size_t(side) * size_t(side + 1));
    std::uint32_t noise = 1;
    for (size_t k = 0; k < rows.size(); ++k)
        rows[k] = k % size_t(side + 1) == 0
                      ? 0
                      : static_cast<unsigned char>((noise = noise * 1103515245u + 12345u) >> 24);
    uLongf size = compressBound(uLong(rows.size()));
    Bytes data(size);
    compress2(data.data(), &size, rows.data(), uLong(rows.size()), Z_DEFAULT_COMPRESSION);
    Bytes chunks;
    // Each one-byte IDAT chunk takes 13 bytes.
    chunks.reserve(size_t(size) * 13);
    for (uLongf k = 0; k < size; ++k) {
        const Bytes chunk = PngChunk("IDAT", {data[k]});
        chunks.insert(chunks.end(), chunk.begin(), chunk.end());
    }
    Bytes png = PngOfShape(std::uint32_t(side), std::uint32_t(side), 8, 0, Bytes());
    // Bytes 33 to 45 are the empty IDAT that PngOfShape wrote for the empty data.
    png.erase(png.begin() + 33, png.begin() + 45); // its one empty IDAT, after the signature and IHDR
    png.insert(png.begin() + 33, chunks.begin(), chunks.end());
    return png;
}

Bytes JpegWithStuffedScan(int megabytes)
{
    Bytes jpeg = GreyJpeg(4096, true);
    const size_t second = JpegScanStarts(jpeg)[1];
    const size_t sos = second + JpegMarkerAt(Bytes(jpeg.begin() + long(second), jpeg.end()), 0xDA, false);
    // The coded data of the second scan starts right after its header.
    const size_t data = sos + 2 + (size_t(jpeg[sos + 2]) << 8 | jpeg[sos + 3]);
    Bytes stuffed(size_t(megabytes) << 20);
    // 0xFF 0x00 pairs, each a stuffed data byte 0xFF, give the given number of megabytes of extra
    // scan data.
    for (size_t k = 0; k < stuffed.size(); k += 2)
        stuffed[k] = 0xFF;
    jpeg.insert(jpeg.begin() + long(data), stuffed.begin(), stuffed.end());
    return jpeg;
}

Bytes JpegOfRefinementScans(int side, int refinements)
{
    // The vector zero-fills both entries, so scan 0 covers the DC coefficient with Ss and Se 0.
    std::vector<jpeg_scan_info> scans(2);
    scans[0].comps_in_scan = scans[1].comps_in_scan = 1;
    scans[1].Ss = 1;
    scans[1].Se = 63;
    // The AC scan first sends coefficients 1 to 63 shifted right by refinements bits.
    scans[1].Al = refinements;
    // One refinement scan per bit, for example 2 gives (Ah 2, Al 1) then (Ah 1, Al 0).
    for (int bit = refinements; bit > 0; --bit) {
        jpeg_scan_info refine = scans[1];
        refine.Ah = bit;
        refine.Al = bit - 1;
        scans.push_back(refine);
    }
    JpegSpec spec;
    spec.width = spec.height = side;
    spec.components = 1;
    spec.lumaSampling = 1;
    spec.progressive = spec.flat = true;
    spec.scans = scans;
    return MakeJpeg(spec);
}

Bytes FlatBaselineJpeg(int width, int height)
{
    JpegSpec spec;
    spec.width = width;
    spec.height = height;
    spec.components = 1;
    spec.lumaSampling = 1;
    spec.flat = true;
    return MakeJpeg(spec);
}
