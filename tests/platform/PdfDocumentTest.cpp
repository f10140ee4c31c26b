#include <cairo.h>
#include <cstdio>
#include <gtest/gtest.h>
#include <wx/defs.h>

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

TEST(PdfDocument, DrawsPngImagesStretched)
{
    const std::string png = TemporaryPath(".png");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, 0, 0, 5, 5); // only the top-left quarter is black
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, png.c_str());
    cairo_surface_destroy(surface);

    const std::string path = TemporaryPath(".pdf");
    PdfDocument pdf(wxPORTRAIT, 2, 2, wxT("in"));
    pdf.AddPage();
    EXPECT_TRUE(pdf.Image(wxString::FromUTF8(png), 0.5, 0.5, 1, 1));
    EXPECT_FALSE(pdf.Image(wxT("/nonexistent/picture.png"), 0, 0, 1, 1));
    ASSERT_TRUE(pdf.SaveAsFile(wxString::FromUTF8(path), nullptr));
    const GreyImage page = RenderPdfPage(path, 100);
    EXPECT_TRUE(IsDark(page, 60, 60));
    EXPECT_FALSE(IsDark(page, 140, 140));
    EXPECT_FALSE(IsDark(page, 25, 25));
    std::remove(png.c_str());
    std::remove(path.c_str());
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
