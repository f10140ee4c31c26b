#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>
#include <wx/defs.h>
#include <wx/image.h>

#include "platform/PdfDocument.h"
#include "support/PdfRender.h"

namespace
{

bool IsDark(const GreyImage& image, int x, int y)
{
    return image.At(x, y) < 128;
}

TEST(PdfDocument, WritesPagesOfTheGivenSizeAndUnit)
{
    const std::string path = TemporaryPath(".pdf");
    PdfDocument pdf(wxPORTRAIT, 100, 50, wxT("mm")); // portrait puts the short side across
    pdf.SetCreator(wxT("Quillon Solvane"));
    ASSERT_TRUE(pdf.AddPage());
    pdf.Rect(10, 20, 5, 5);
    ASSERT_TRUE(pdf.AddPage());
    wxString error;
    ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), &error)) << error;
    EXPECT_EQ(PdfPageCount(path), 2);

    const GreyImage page = RenderPdfPage(path, 254); // 10 pixels per millimetre
    EXPECT_NEAR(page.width, 500, 1);
    EXPECT_NEAR(page.height, 1000, 1);
    EXPECT_TRUE(IsDark(page, 125, 225));
    EXPECT_FALSE(IsDark(page, 95, 225));
    EXPECT_FALSE(IsDark(page, 155, 225));
    std::remove(path.c_str());
}

TEST(PdfDocument, NegatedAngleTurnsClockwiseAsOnTheScreen)
{
    const std::string path = TemporaryPath(".pdf");
    PdfDocument pdf(wxLANDSCAPE, 3, 2, wxT("in"));
    pdf.AddPage();
    pdf.StartTransform();
    pdf.Rotate(-90, 1.5, 1.0);
    pdf.Rect(1.8, 0.95, 0.5, 0.1); // a bar to the right of the centre ...
    pdf.StopTransform();
    pdf.Rect(0.1, 0.1, 0.1, 0.1); // ... and drawing after the transform is not turned
    ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
    const GreyImage page = RenderPdfPage(path, 100);
    ASSERT_EQ(page.width, 300);
    EXPECT_TRUE(IsDark(page, 150, 150)); // ... ends up below it
    EXPECT_FALSE(IsDark(page, 150, 50));
    EXPECT_FALSE(IsDark(page, 200, 100));
    EXPECT_TRUE(IsDark(page, 15, 15));
    std::remove(path.c_str());
}

// Bytes of the file at the path, -1 when it cannot be read.
long long FileBytes(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::fseek(file, 0, SEEK_END);
    const long long bytes = std::ftell(file);
    std::fclose(file);
    return bytes;
}

// A picture handed over from memory is drawn stretched over its rectangle, as one image: its bottom
// edge (black) shows nowhere along its top edge, where a repeating pattern's smoothing would put a thin
// line. Drawn again under the same key it is kept once, in a file without faults; the mask colour is
// transparent.
TEST(PdfDocument, DrawsPicturesFromMemoryStretchedAndKeepsEachKeyOnce)
{
    wxImage picture(64, 64);
    picture.SetRGB(wxRect(0, 0, 64, 64), 255, 255, 255);
    picture.SetRGB(wxRect(0, 0, 32, 32), 0, 0, 0);  // the top-left quarter black ...
    picture.SetRGB(wxRect(0, 60, 64, 4), 0, 0, 0);  // ... and the bottom edge
    picture.SetRGB(wxRect(40, 8, 16, 16), 1, 2, 3); // a square of the mask colour, see-through
    picture.SetMaskColour(1, 2, 3);

    const auto write = [](const wxImage& image, int draws, bool sameKey, const std::string& path) {
        PdfDocument pdf(wxPORTRAIT, 2, 2 + draws, wxT("in"));
        pdf.AddPage();
        pdf.Rect(1.15, 0.5, 0.2, 0.5); // under the see-through square and below it
        for (int k = 0; k < draws; ++k)
            EXPECT_TRUE(
                pdf.Picture(image, sameKey ? "logo" : "logo " + std::to_string(k), 0.5, 0.5 + k, 1, 1));
        EXPECT_FALSE(pdf.Picture(wxImage(), "none", 0, 0, 1, 1));
        EXPECT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
    };
    const std::string path = TemporaryPath(".pdf");
    write(picture, 1, true, path);
    const GreyImage page = RenderPdfPage(path, 100);
    ASSERT_GT(page.width, 0);
    EXPECT_TRUE(IsDark(page, 60, 60));
    EXPECT_FALSE(IsDark(page, 140, 120));
    EXPECT_TRUE(IsDark(page, 100, 147)); // the bottom edge ...
    for (int x = 102; x < 148; ++x)
        EXPECT_FALSE(IsDark(page, x, 50)) << x; // ... is not along the top
    EXPECT_TRUE(IsDark(page, 125, 75));         // the rectangle shows through the mask colour
    EXPECT_FALSE(IsDark(page, 125, 95));        // and is covered below it
    EXPECT_FALSE(IsDark(page, 25, 25));

    // Noise of 49,152 bytes, which compression cannot shrink.
    wxImage noise(128, 128);
    unsigned char* rgb = noise.GetData();
    unsigned state = 12345;
    for (int i = 0; i < 128 * 128 * 3; ++i) {
        state = state * 1103515245u + 12345u;
        rgb[i] = static_cast<unsigned char>(state >> 16);
    }
    write(noise, 1, true, path);
    const long long once = FileBytes(path);
    write(noise, 12, true, path);
    const long long sameKey = FileBytes(path);
    int status = -1;
    const std::string check = RunAndCapture("qpdf --check '" + path + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    write(noise, 12, false, path);
    const long long ownKeys = FileBytes(path);
    std::remove(path.c_str());
    EXPECT_LT(sameKey - once, 11 * 2000) << once << " " << sameKey;
    EXPECT_GT(ownKeys - once, 11 * 45000) << once << " " << ownKeys;
}

// The pixels of the PPM file (P6, 8 bits) that pdfimages writes for an RGB image; empty when it cannot be
// read.
std::vector<unsigned char> PpmPixels(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255)
        return {};
    in.get(); // the one white-space character before the pixels
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
    in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    return in ? pixels : std::vector<unsigned char>();
}

// The cleanup of the repeated keys cairo writes touches dictionaries only. A picture whose pixels hold what
// reads like a resource dictionary with a repeated key, or with entries that are no names, is stored
// verbatim (noise does not compress) and comes back byte for byte, from a file that qpdf finds without
// fault or warning: the picture's real repeated key, drawn twice, is gone all the same.
TEST(PdfDocument, RepeatedKeyCleanupLeavesPictureDataAlone)
{
    for (const std::string payload :
         {"/XObject << /x1 1 0 R /x1 1 0 R >>", "/XObject << // >>", "/XObject << /> >>"}) {
        SCOPED_TRACE(payload);
        wxImage noise(256, 128);
        unsigned char* rgb = noise.GetData();
        const size_t bytes = 256 * 128 * 3;
        unsigned state = 4711;
        for (size_t i = 0; i < bytes; ++i) {
            state = state * 1103515245u + 12345u;
            rgb[i] = static_cast<unsigned char>(state >> 16);
        }
        // One copy, which the compressor stores as it is, like the noise around it.
        std::copy(payload.begin(), payload.end(), rgb + 1001);

        const std::string path = TemporaryPath(".pdf");
        PdfDocument pdf(wxPORTRAIT, 3, 3, wxT("in"));
        pdf.AddPage();
        ASSERT_TRUE(pdf.Picture(noise, "noise", 0.5, 0.5, 1, 0.5));
        ASSERT_TRUE(pdf.Picture(noise, "noise", 1.5, 2, 1, 0.5));
        wxString error;
        ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), &error)) << error;

        std::ifstream in(path, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(file.find(payload), std::string::npos); // stored as given
        int status = -1;
        const std::string check = RunAndCapture("qpdf --check '" + path + "' 2>&1", &status);
        EXPECT_EQ(status, 0) << check;
        const std::string images = TemporaryPath("_images");
        RunAndCapture("pdfimages '" + path + "' '" + images + "'", &status);
        EXPECT_EQ(status, 0);
        const std::vector<unsigned char> back = PpmPixels(images + "-000.ppm");
        ASSERT_EQ(back.size(), bytes);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), rgb));
        std::remove((images + "-000.ppm").c_str());
        std::remove(path.c_str());
    }
}

TEST(PdfDocument, ReportsAFileThatCannotBeWritten)
{
    PdfDocument pdf(wxPORTRAIT, 8.5, 11, wxT("in"));
    pdf.AddPage();
    wxString error;
    EXPECT_FALSE(pdf.SaveAsFile(wxT("/nonexistent-folder/labels.pdf"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(PdfDocument, FontsResolveThroughTheFontMap)
{
    PdfDocument pdf(wxPORTRAIT, 8.5, 11, wxT("in"));
    EXPECT_TRUE(pdf.AddFont(wxT("Arial"), wxT("BI")));
    EXPECT_FALSE(pdf.AddFont(wxString(), wxString()));
}

} // namespace
