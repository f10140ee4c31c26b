// Picture files as their headers say and as their decoders make them: only PNG, JPEG and BMP are ever
// decoded, sized as their decoders size them, and hostile files of any format are refused before any
// decoder sees them, or decoded within what their header stated.

#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include "objects/PictureHeader.h"
#include "support/ImageFolders.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// What the load path may use in these tests, whatever the machine has free.
constexpr std::uint64_t Budget = std::uint64_t{256} << 20;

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

class PictureHeaderTest : public testing::Test
{
  protected:
    wxString Write(const wxString& name, const Bytes& bytes)
    {
        const wxString path = m_folders.Temp() + wxT("/") + name;
        wxFFile file(path, wxT("wb"));
        EXPECT_EQ(file.Write(bytes.data(), bytes.size()), bytes.size());
        return path;
    }

    ImageFolders m_folders;
};

// Runs the program's load path on the file in a child process, as the kept pictures do: the header check,
// then the decode as the checked type. Tells why the file was refused, or the size it decoded to next to
// the size its header stated; a child that dies tells its signal.
std::string LoadInChild(const wxString& path)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        alarm(60); // a hang ends by a signal too
        wxString reason;
        wxBitmapType type = wxBITMAP_TYPE_INVALID;
        std::string report;
        if (IsPictureTooLarge(path, &reason, Budget, &type)) {
            report = "refused: " + reason.utf8_string();
        } else {
            PictureHeader header;
            ReadPictureHeader(path, &header);
            wxImage image;
            if (type != wxBITMAP_TYPE_INVALID && LoadPictureFile(path, type, &image, Budget))
                report = "decoded " + std::to_string(image.GetWidth()) + "x" +
                         std::to_string(image.GetHeight()) + " of " + std::to_string(header.width) + "x" +
                         std::to_string(header.height);
            else
                report = "not decoded";
        }
        const ssize_t written = write(pipeEnds[1], report.data(), report.size());
        _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "no child";
    if (WIFSIGNALED(status))
        return "died by signal " + std::to_string(WTERMSIG(status));
    return report;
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
// PNM's magic, an XPM whose size first shows in a comment), sizes that overflow a product, a 1 x 1 PNG
// whose comments expand to hundreds of megabytes, and a JPEG with stray bytes, which loads. Each is
// refused with its reason or decoded at the size its header stated, in a child process that must not
// die by a signal.
TEST_F(PictureHeaderTest, HostileFilesAreRefusedOrDecodedWithinTheirHeader)
{
    const wxString notOffered =
        wxT("is not a PNG, JPEG or BMP picture, and pictures can only be one of these");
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
    const struct {
        const wxChar* name;
        Bytes bytes;
        const wxChar* expected;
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
        {wxT("expanding-comments.png"), PngWithCompressedComments(40),
         wxT("1 x 1 pixels need about 317 MB to decode, and 256 MB are free")},
        {wxT("cut-short.png"), WithoutEnd(PngHeaderOnly(10, 10)),
         wxT("its PNG, JPEG or BMP header is damaged or cut short")},
        {wxT("stray-bytes-jpeg.png"), JpegWith(2, {0x00, 0x12, 0x34}), wxT("decoded 16x8 of 16x8")},
    };
    for (const auto& file : files) {
        const wxString path = Write(file.name, file.bytes);
        const wxString report = wxString::FromUTF8(LoadInChild(path));
        EXPECT_NE(report.Find(file.expected), wxNOT_FOUND) << file.name << ": " << report;
        if (report.StartsWith(wxT("refused"))) {
            EXPECT_NE(report.Find(path), wxNOT_FOUND) << report;
        }
    }
}
