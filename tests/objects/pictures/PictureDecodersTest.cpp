// The program's PNG, JPEG and BMP decoders give the pixels the toolkit's decoders give: exactly at full
// size, and close to the toolkit's own reduction when they reduce a picture while decoding it; they keep
// within the budget of their decode.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include "HostilePictureFiles.h"
#include "objects/pictures/BmpDecoder.h"
#include "objects/pictures/DecodeBudget.h"
#include "objects/pictures/JpegDecoder.h"
#include "objects/pictures/PictureHeader.h"
#include "objects/pictures/PngDecoder.h"
#include "support/ImageFolders.h"
#include "support/PictureMaking.h"

namespace
{
void Append(PictureBytes& bytes, std::uint32_t value, int count)
{
    for (int k = 0; k < count; ++k)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * k)));
}

// A 16-bit BMP of red, green and blue in 5, 6 and 5 bits (bit fields) after an info header of the size
// given: 40 bytes and the three masks, or 40 bytes and the pixels at once (as ImageMagick writes RGB565),
// or the 124 bytes of the fifth version, which holds the masks.
PictureBytes Rgb565Bmp(int width, int height, std::uint32_t infoBytes, bool masksAfterHeader = true)
{
    const std::uint32_t masksAfter = infoBytes == 40 && masksAfterHeader ? 12 : 0;
    const std::uint32_t rowBytes = (std::uint32_t(width) * 2 + 3) / 4 * 4;
    const std::uint32_t pixelsAt = 14 + infoBytes + masksAfter;
    PictureBytes bmp = {'B', 'M'};
    Append(bmp, pixelsAt + rowBytes * std::uint32_t(height), 4);
    Append(bmp, 0, 4);
    Append(bmp, pixelsAt, 4);
    Append(bmp, infoBytes, 4);
    Append(bmp, std::uint32_t(width), 4);
    Append(bmp, std::uint32_t(height), 4);
    Append(bmp, 1, 2);
    Append(bmp, 16, 2);
    Append(bmp, 3, 4); // bit fields
    Append(bmp, rowBytes * std::uint32_t(height), 4);
    bmp.resize(14 + 40, 0);
    for (const std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu})
        Append(bmp, mask, 4);
    bmp.resize(pixelsAt, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t r = std::uint32_t(SampleAt(x, y, 0, width, height)) >> 3,
                                g = std::uint32_t(SampleAt(x, y, 1, width, height)) >> 2,
                                b = std::uint32_t(SampleAt(x, y, 2, width, height)) >> 3;
            Append(bmp, r << 11 | g << 5 | b, 2);
        }
        bmp.resize(bmp.size() + rowBytes - std::uint32_t(width) * 2, 0);
    }
    return bmp;
}

// The header of a BMP of the common 40-byte info header, whose pixels start after the palette.
PictureBytes BmpHeader(int width, int height, int bitsPerPixel, std::uint32_t compression,
                       std::uint32_t colours)
{
    const std::uint32_t pixelsAt = 14 + 40 + 4 * colours;
    PictureBytes bmp = {'B', 'M'};
    Append(bmp, 0, 4); // the file's size, set once known
    Append(bmp, 0, 4);
    Append(bmp, pixelsAt, 4);
    Append(bmp, 40, 4);
    Append(bmp, std::uint32_t(width), 4);
    Append(bmp, std::uint32_t(height), 4);
    Append(bmp, 1, 2);
    Append(bmp, std::uint32_t(bitsPerPixel), 2);
    Append(bmp, compression, 4);
    Append(bmp, 0, 4);
    Append(bmp, 0, 4);
    Append(bmp, 0, 4);
    Append(bmp, colours, 4);
    Append(bmp, 0, 4);
    for (std::uint32_t k = 0; k < colours; ++k)
        Append(bmp, (k * 17 % 256) << 16 | (255 - k * 13 % 256) << 8 | (k * 7 % 256), 4);
    return bmp;
}

void SetFileSize(PictureBytes& bmp)
{
    for (int k = 0; k < 4; ++k)
        bmp[2 + size_t(k)] = static_cast<unsigned char>(bmp.size() >> (8 * k));
}

// A BMP coded in runs (RLE8 of 16 colours, or RLE4 of 8) of the test content, bottom up, a row a line.
PictureBytes RunsBmp(int width, int height, int bitsPerPixel)
{
    const int colours = bitsPerPixel == 8 ? 16 : 8;
    PictureBytes bmp =
        BmpHeader(width, height, bitsPerPixel, bitsPerPixel == 8 ? 1 : 2, std::uint32_t(colours));
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width;) {
            const int index = SampleAt(x, y, 0, width, height) * colours / 256;
            int run = 1;
            while (x + run < width && run < 255 &&
                   SampleAt(x + run, y, 0, width, height) * colours / 256 == index)
                ++run;
            bmp.push_back(static_cast<unsigned char>(run));
            bmp.push_back(static_cast<unsigned char>(bitsPerPixel == 8 ? index : index << 4 | index));
            x += run;
        }
        bmp.insert(bmp.end(), {0, 0});
    }
    bmp.insert(bmp.end(), {0, 1});
    SetFileSize(bmp);
    return bmp;
}

// A 32-bit BMP of blue, green, red and alpha.
PictureBytes AlphaBmp(int width, int height)
{
    PictureBytes bmp = BmpHeader(width, height, 32, 0, 0);
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x)
            for (const int channel : {2, 1, 0, 3})
                bmp.push_back(static_cast<unsigned char>(SampleAt(x, y, channel, width, height)));
    SetFileSize(bmp);
    return bmp;
}

// The toolkit's BMP of the test content at the bits a pixel given (1, 4 and 8 with a palette; 24).
PictureBytes ToolkitBmp(int width, int height, int format)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetRGB(x, y, SampleAt(x, y, 0, width, height), SampleAt(x, y, 1, width, height),
                         SampleAt(x, y, 2, width, height));
    image.SetOption(wxIMAGE_OPTION_BMP_FORMAT, format);
    wxMemoryOutputStream saved;
    EXPECT_TRUE(image.SaveFile(saved, wxBITMAP_TYPE_BMP));
    PictureBytes bmp(saved.GetLength());
    saved.CopyTo(bmp.data(), bmp.size());
    return bmp;
}

struct Pixel {
    int red, green, blue, alpha;
};

// A pixel as drawn: a masked pixel is transparent, whatever its colour.
Pixel PixelAt(const wxImage& image, int x, int y)
{
    Pixel pixel = {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y), 255};
    if (image.HasAlpha())
        pixel.alpha = image.GetAlpha(x, y);
    else if (image.HasMask() && pixel.red == image.GetMaskRed() && pixel.green == image.GetMaskGreen() &&
             pixel.blue == image.GetMaskBlue())
        pixel.alpha = 0;
    return pixel;
}

// The largest and the mean difference of any sample, transparent pixels' colours aside.
void Compare(const wxImage& ours, const wxImage& toolkits, int* largest, double* mean)
{
    *largest = 0;
    double sum = 0;
    long samples = 0;
    for (int y = 0; y < ours.GetHeight(); ++y)
        for (int x = 0; x < ours.GetWidth(); ++x) {
            const Pixel a = PixelAt(ours, x, y), b = PixelAt(toolkits, x, y);
            int differences[4] = {std::abs(a.alpha - b.alpha), 0, 0, 0};
            if (a.alpha != 0 || b.alpha != 0) {
                differences[1] = std::abs(a.red - b.red);
                differences[2] = std::abs(a.green - b.green);
                differences[3] = std::abs(a.blue - b.blue);
            }
            for (const int difference : differences) {
                *largest = std::max(*largest, difference);
                sum += difference;
                ++samples;
            }
        }
    *mean = samples > 0 ? sum / double(samples) : 0;
}

class PictureDecodersTest : public testing::Test
{
  protected:
    wxString Write(const wxString& name, const PictureBytes& bytes)
    {
        return WritePictureFile(m_folders.Temp(), name, bytes);
    }

    ImageFolders m_folders;
};
} // namespace

// Every colour type and depth of PNG (palettes, grey with alpha, 16 bits, transparent colours,
// interlaced), JPEG baseline and progressive sampled 4:2:0 and 4:4:4 (and progressive with a scan script
// that sends AC coefficients 1 to 5 alone), grey, CMYK and arithmetic-coded,
// and BMP (the toolkit's own at 1, 4, 8 and 24 bits, RLE8, RLE4, 32 bits with alpha, and 16 bits of bit
// fields after the common 40-byte header, with or without the masks after it, against the same pixels
// after a fifth-version header) decode to the toolkit's pixels. Reduced while decoding toward a third of
// their size, they are of the size their header check states, cover the size asked, and stay close to
// the toolkit's own reduction of its full decode, where the content is smooth.
TEST_F(PictureDecodersTest, DecodeToTheToolkitsPixels)
{
    constexpr int Width = 97, Height = 61;
    const auto png = [](int colourType, int bitDepth, bool interlaced = false, bool transparency = false) {
        PngSpec spec;
        spec.width = Width;
        spec.height = Height;
        spec.colourType = colourType;
        spec.bitDepth = bitDepth;
        spec.interlaced = interlaced;
        spec.transparency = transparency;
        return MakePng(spec);
    };
    const auto jpeg = [](int components, int lumaSampling, bool progressive, bool arithmetic = false,
                         int lastCoefficient = 63) {
        JpegSpec spec;
        spec.width = Width;
        spec.height = Height;
        spec.components = components;
        spec.lumaSampling = lumaSampling;
        spec.progressive = progressive;
        spec.arithmetic = arithmetic;
        spec.lastCoefficient = lastCoefficient;
        return MakeJpeg(spec);
    };
    const PictureBytes rgb565 = Rgb565Bmp(Width, Height, 40), rgb565V5 = Rgb565Bmp(Width, Height, 124);
    const struct {
        const wxChar* name;
        PictureBytes bytes;
        wxBitmapType type;
        bool smooth; // close to the toolkit's reduction; palettes and high bits are not
        const PictureBytes* toolkitReads =
            nullptr; // the same pixels as the toolkit reads them, when not the file
    } files[] = {
        {wxT("grey1.png"), png(PNG_COLOR_TYPE_GRAY, 1), wxBITMAP_TYPE_PNG, false},
        {wxT("grey2.png"), png(PNG_COLOR_TYPE_GRAY, 2), wxBITMAP_TYPE_PNG, false},
        {wxT("grey4.png"), png(PNG_COLOR_TYPE_GRAY, 4), wxBITMAP_TYPE_PNG, true},
        {wxT("grey8.png"), png(PNG_COLOR_TYPE_GRAY, 8), wxBITMAP_TYPE_PNG, true},
        {wxT("grey16.png"), png(PNG_COLOR_TYPE_GRAY, 16), wxBITMAP_TYPE_PNG, true},
        {wxT("grey8-transparent.png"), png(PNG_COLOR_TYPE_GRAY, 8, false, true), wxBITMAP_TYPE_PNG, false},
        {wxT("rgb8.png"), png(PNG_COLOR_TYPE_RGB, 8), wxBITMAP_TYPE_PNG, true},
        {wxT("rgb16.png"), png(PNG_COLOR_TYPE_RGB, 16), wxBITMAP_TYPE_PNG, true},
        {wxT("rgb16-transparent.png"), png(PNG_COLOR_TYPE_RGB, 16, false, true), wxBITMAP_TYPE_PNG, false},
        {wxT("palette1.png"), png(PNG_COLOR_TYPE_PALETTE, 1), wxBITMAP_TYPE_PNG, false},
        {wxT("palette2.png"), png(PNG_COLOR_TYPE_PALETTE, 2), wxBITMAP_TYPE_PNG, false},
        {wxT("palette4.png"), png(PNG_COLOR_TYPE_PALETTE, 4), wxBITMAP_TYPE_PNG, false},
        {wxT("palette8-alphas.png"), png(PNG_COLOR_TYPE_PALETTE, 8, false, true), wxBITMAP_TYPE_PNG, false},
        {wxT("grey-alpha8.png"), png(PNG_COLOR_TYPE_GRAY_ALPHA, 8), wxBITMAP_TYPE_PNG, true},
        {wxT("grey-alpha16.png"), png(PNG_COLOR_TYPE_GRAY_ALPHA, 16), wxBITMAP_TYPE_PNG, true},
        {wxT("rgba8.png"), png(PNG_COLOR_TYPE_RGB_ALPHA, 8), wxBITMAP_TYPE_PNG, true},
        {wxT("rgba16.png"), png(PNG_COLOR_TYPE_RGB_ALPHA, 16), wxBITMAP_TYPE_PNG, true},
        {wxT("rgba8-interlaced.png"), png(PNG_COLOR_TYPE_RGB_ALPHA, 8, true), wxBITMAP_TYPE_PNG, true},
        {wxT("grey16-interlaced.png"), png(PNG_COLOR_TYPE_GRAY, 16, true), wxBITMAP_TYPE_PNG, true},
        {wxT("palette4-interlaced.png"), png(PNG_COLOR_TYPE_PALETTE, 4, true, true), wxBITMAP_TYPE_PNG,
         false},
        {wxT("baseline420.jpg"), jpeg(3, 2, false), wxBITMAP_TYPE_JPEG, true},
        {wxT("baseline444.jpg"), jpeg(3, 1, false), wxBITMAP_TYPE_JPEG, true},
        {wxT("progressive420.jpg"), jpeg(3, 2, true), wxBITMAP_TYPE_JPEG, true},
        {wxT("progressive444.jpg"), jpeg(3, 1, true), wxBITMAP_TYPE_JPEG, true},
        {wxT("progressive-partial.jpg"), jpeg(3, 2, true, false, 5), wxBITMAP_TYPE_JPEG, true},
        {wxT("grey.jpg"), jpeg(1, 1, false), wxBITMAP_TYPE_JPEG, true},
        {wxT("cmyk.jpg"), jpeg(4, 1, false), wxBITMAP_TYPE_JPEG, true},
        {wxT("arithmetic.jpg"), jpeg(3, 2, true, true), wxBITMAP_TYPE_JPEG, true},
        {wxT("toolkit24.bmp"), ToolkitBmp(Width, Height, wxBMP_24BPP), wxBITMAP_TYPE_BMP, true},
        {wxT("toolkit8.bmp"), ToolkitBmp(Width, Height, wxBMP_8BPP), wxBITMAP_TYPE_BMP, false},
        {wxT("toolkit4.bmp"), ToolkitBmp(Width, Height, wxBMP_4BPP), wxBITMAP_TYPE_BMP, false},
        {wxT("toolkit1.bmp"), ToolkitBmp(Width, Height, wxBMP_1BPP), wxBITMAP_TYPE_BMP, false},
        {wxT("runs8.bmp"), RunsBmp(Width, Height, 8), wxBITMAP_TYPE_BMP, false},
        {wxT("runs4.bmp"), RunsBmp(Width, Height, 4), wxBITMAP_TYPE_BMP, false},
        {wxT("alpha32.bmp"), AlphaBmp(Width, Height), wxBITMAP_TYPE_BMP, true},
        {wxT("rgb565.bmp"), rgb565, wxBITMAP_TYPE_BMP, true, &rgb565V5},
        {wxT("rgb565-no-masks.bmp"), Rgb565Bmp(Width, Height, 40, false), wxBITMAP_TYPE_BMP, true, &rgb565V5},
    };
    const wxSize fit(Width / 3, Height / 3);
    for (const auto& file : files) {
        const wxString path = Write(file.name, file.bytes);
        const wxString toolkitPath =
            file.toolkitReads ? Write(wxString(wxT("toolkit-")) + file.name, *file.toolkitReads) : path;
        wxImage toolkits;
        ASSERT_TRUE(toolkits.LoadFile(toolkitPath, file.type)) << file.name;
        wxImage ours;
        wxString reason;
        ASSERT_TRUE(LoadPictureFile(path, file.type, &ours, 0, wxSize(), &reason)) << file.name << reason;
        ASSERT_EQ(ours.GetSize(), toolkits.GetSize()) << file.name;
        int largest;
        double mean;
        Compare(ours, toolkits, &largest, &mean);
        EXPECT_EQ(largest, 0) << file.name;

        PictureHeader header;
        ASSERT_EQ(ReadPictureHeader(path, &header, fit), ImageHeader::Read) << file.name;
        wxImage reduced;
        ASSERT_TRUE(LoadPictureFile(path, file.type, &reduced, 0, fit)) << file.name;
        EXPECT_EQ(std::uint64_t(reduced.GetWidth()), header.decodedWidth) << file.name;
        EXPECT_EQ(std::uint64_t(reduced.GetHeight()), header.decodedHeight) << file.name;
        EXPECT_GE(reduced.GetWidth(), fit.x) << file.name;
        EXPECT_GE(reduced.GetHeight(), fit.y) << file.name;
        EXPECT_LT(reduced.GetWidth(), Width) << file.name;
        if (!file.smooth)
            continue;
        Compare(reduced, toolkits.Scale(reduced.GetWidth(), reduced.GetHeight(), wxIMAGE_QUALITY_HIGH),
                &largest, &mean);
        std::printf("%s reduced to %dx%d: largest difference %d, mean %.2f\n",
                    wxString(file.name).utf8_string().c_str(), reduced.GetWidth(), reduced.GetHeight(),
                    largest, mean);
        // The toolkit's boxes are of 97 / 33 pixels, ours of 3: a gradient differs by part of a step.
        EXPECT_LE(mean, 4.0) << file.name;
        EXPECT_LE(largest, 32) << file.name;
    }
}

// A JPEG scaled while it is decoded keeps of each block only the coefficients the scaled inverse DCT
// reads (objects/pictures/JpegCoefficients), yet gives exactly libjpeg's own scaled pixels, at every scale:
// for progressive files, whose later scans refine coefficients kept and not kept, sampled 4:4:4 and 4:2:0
// (whose chroma libjpeg scales at twice the luma's size), grey and arithmetic-coded.
TEST_F(PictureDecodersTest, ScaledJpegsKeepLibjpegsPixels)
{
    constexpr int Width = 97, Height = 61;
    const struct {
        const wxChar* name;
        int components, lumaSampling;
        bool arithmetic;
    } files[] = {
        {wxT("progressive444.jpg"), 3, 1, false},
        {wxT("progressive420.jpg"), 3, 2, false},
        {wxT("grey.jpg"), 1, 1, false},
        {wxT("arithmetic.jpg"), 3, 2, true},
    };
    for (const auto& file : files) {
        JpegSpec spec;
        spec.width = Width;
        spec.height = Height;
        spec.components = file.components;
        spec.lumaSampling = file.lumaSampling;
        spec.progressive = true;
        spec.arithmetic = file.arithmetic;
        const PictureBytes jpeg = MakeJpeg(spec);
        const wxString path = Write(file.name, jpeg);
        for (int eighths = 1; eighths < 8; ++eighths) {
            int width = 0, height = 0;
            const std::vector<unsigned char> libjpegs = DecodeJpegScaled(jpeg, eighths, &width, &height);
            wxImage ours;
            ASSERT_TRUE(LoadPictureFile(path, wxBITMAP_TYPE_JPEG, &ours, 0, wxSize(width, height)))
                << file.name << " " << eighths;
            ASSERT_EQ(ours.GetSize(), wxSize(width, height)) << file.name << " " << eighths;
            EXPECT_EQ(std::memcmp(ours.GetData(), libjpegs.data(), libjpegs.size()), 0)
                << file.name << " at " << eighths << "/8";
        }
    }
}

namespace
{
// A BMP of width x height pixels at one bit a pixel, all of colour 0, or coded in runs (RLE8) of 250 pixels.
PictureBytes BlankBmp(int width, int height, bool runs)
{
    PictureBytes bmp = Bmp(width, height, runs ? 8 : 1);
    bmp[30] = runs ? 1 : 0;
    bmp[46] = 2; // two colours
    bmp.insert(bmp.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    bmp[10] = static_cast<unsigned char>(bmp.size());
    for (int y = 0; y < height; ++y) {
        if (!runs) {
            bmp.resize(bmp.size() + size_t((width + 31) / 32 * 4), 0);
            continue;
        }
        for (int x = 0; x < width; x += 250)
            bmp.insert(bmp.end(), {static_cast<unsigned char>(std::min(250, width - x)), 0});
        bmp.insert(bmp.end(), {0, 0});
    }
    if (runs)
        bmp.insert(bmp.end(), {0, 1});
    return bmp;
}
} // namespace

// The PNG and BMP decoders count their work and memory against the budget as they go, their rows
// included, and stop where it would pass it. Each of blank pictures of 2000 x 1500 pixels, whose files
// are small beside their rows (PNG, plain and interlaced; BMP at one bit a pixel and in runs), decodes
// with all the work and memory it spends, and ends OverBudget, its image not set, with a unit less (the
// last rows' merge), with a byte of memory less, or with a budget that covers the reading of its file
// twice over and more but not its rows (each pixel reduced costs BoxReducer::PixelUnits at least): the
// decode stops in its rows. The budget its placed size fixes decodes them.
TEST_F(PictureDecodersTest, DecodersStopWhereTheirBudgetEnds)
{
    constexpr int Width = 2000, Height = 1500;
    const struct {
        const char* name;
        PictureBytes bytes;
        DecodeOutcome (*decode)(wxInputStream&, const wxSize&, DecodeBudget&, wxImage*);
    } files[] = {
        {"PNG", PngOfShape(Width, Height, 8, 2, ZerosInMegabytes(9)), DecodePng},
        {"interlaced PNG", PngOfShape(Width, Height, 8, 2, ZerosInMegabytes(10), true), DecodePng},
        {"BMP", BlankBmp(Width, Height, false), DecodeBmp},
        {"RLE8 BMP", BlankBmp(Width, Height, true), DecodeBmp},
    };
    const wxSize fit(100, 75);
    const auto decode = [&fit](const auto& file, DecodeBudget budget, wxImage* image) {
        wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
        return file.decode(stream, fit, budget, image);
    };
    constexpr std::uint64_t Plenty = std::uint64_t{1} << 40;
    const std::uint64_t rowsWork = std::uint64_t{Width} * Height * BoxReducer::PixelUnits;
    for (const auto& file : files) {
        wxMemoryInputStream stream(file.bytes.data(), file.bytes.size());
        DecodeBudget measured(Plenty, Plenty);
        wxImage image;
        ASSERT_EQ(file.decode(stream, fit, measured, &image), DecodeOutcome::Decoded) << file.name;
        const std::uint64_t work = measured.WorkSpent(), memory = measured.PeakBytes();
        const std::uint64_t reading = 2 * file.bytes.size() + 100000;
        ASSERT_LT(reading, rowsWork) << file.name;
        const struct {
            DecodeBudget budget;
            DecodeOutcome outcome;
        } budgets[] = {
            {DecodeBudget(work, memory), DecodeOutcome::Decoded},
            {DecodeBudget(work - 1, memory), DecodeOutcome::OverBudget},
            {DecodeBudget(work, memory - 1), DecodeOutcome::OverBudget},
            {DecodeBudget(reading, memory), DecodeOutcome::OverBudget},
            {PlacedDecodeBudget(fit), DecodeOutcome::Decoded},
        };
        for (const auto& given : budgets) {
            wxImage decoded;
            EXPECT_EQ(decode(file, given.budget, &decoded), given.outcome) << file.name;
            EXPECT_EQ(decoded.IsOk(), given.outcome == DecodeOutcome::Decoded) << file.name;
        }
    }
}

// A JPEG decode counts its work and the memory it holds against its budget as it goes, and ends as over
// budget at the first unit past it: a budget of all it spends decodes, one unit less of work or one byte
// less of memory does not. So for a progressive file scaled (the coefficients kept packed) and at full
// size (in libjpeg's own arrays), and for a sequential one.
TEST_F(PictureDecodersTest, JpegDecodeEndsAtItsBudget)
{
    constexpr int Width = 300, Height = 200;
    const auto jpeg = [](bool progressive) {
        JpegSpec spec;
        spec.width = Width;
        spec.height = Height;
        spec.progressive = progressive;
        return MakeJpeg(spec);
    };
    const struct {
        const char* name;
        PictureBytes bytes;
        wxSize fitWithin;
    } files[] = {
        {"progressive scaled", jpeg(true), wxSize(Width / 3, Height / 3)},
        {"progressive", jpeg(true), wxSize()},
        {"sequential scaled", jpeg(false), wxSize(Width / 3, Height / 3)},
    };
    const auto decode = [](const PictureBytes& bytes, const wxSize& fitWithin, DecodeBudget& budget) {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxImage image;
        return DecodeJpeg(stream, fitWithin, 0, budget, &image);
    };
    for (const auto& file : files) {
        constexpr std::uint64_t Plenty = std::uint64_t{1} << 40;
        DecodeBudget measured(Plenty, Plenty);
        ASSERT_EQ(decode(file.bytes, file.fitWithin, measured), DecodeOutcome::Decoded) << file.name;
        const std::uint64_t work = Plenty - measured.WorkLeft(), memory = measured.PeakBytes();
        EXPECT_GT(work, std::uint64_t{Width} * Height) << file.name;
        EXPECT_GT(memory, std::uint64_t{Width} * Height / 9 * 3) << file.name;
        DecodeBudget enough(work, memory), lessWork(work - 1, memory), lessMemory(work, memory - 1);
        EXPECT_EQ(decode(file.bytes, file.fitWithin, enough), DecodeOutcome::Decoded) << file.name;
        EXPECT_EQ(decode(file.bytes, file.fitWithin, lessWork), DecodeOutcome::OverBudget) << file.name;
        EXPECT_EQ(decode(file.bytes, file.fitWithin, lessMemory), DecodeOutcome::OverBudget) << file.name;
    }
}
