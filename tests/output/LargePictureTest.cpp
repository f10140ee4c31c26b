// A picture placed far larger than its label (a single pixel 40 inches wide on a 4 x 2 inch label) costs
// what the label shows of it, in the PNG export and on the canvas at any scale, and is drawn. A turned
// picture cut by its cell is drawn as the whole picture, scaled and turned, shows through the cell.

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "OutputTestSupport.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "app/logic/PdfExport.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "objects/pictures/KeptPictures.h"
#include "platform/PdfDocument.h"
#include "support/ChildRun.h"
#include "support/DrawOnBitmap.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

const wxColour PictureColour(200, 40, 90);

class LargePictureTest : public ::testing::Test
{
  protected:
    LargePictureTest()
    {
        m_folder = wxString::FromUTF8(TemporaryPath("-large-picture"));
        wxMkdir(m_folder);
        OneLabelSheets(1, FourByTwoInchLabel);
    }
    ~LargePictureTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // A picture of the file, placed and turned, as the whole design.
    CPicture* Place(const wxString& path, double x, double y, double width, double height, double angle = 0)
    {
        auto placed = std::make_unique<CPicture>(LabelPoint(x, y), width, height);
        placed->m_angle = angle;
        placed->SetImagePath(path);
        CPicture* picture = placed.get();
        m_design.push_back(std::move(placed));
        return picture;
    }
    // A single pixel of PictureColour, as a PNG file.
    wxString PixelFile()
    {
        wxImage pixel(1, 1);
        pixel.SetRGB(0, 0, PictureColour.Red(), PictureColour.Green(), PictureColour.Blue());
        const wxString path = m_folder + wxT("/pixel.png");
        EXPECT_TRUE(pixel.SaveFile(path, wxBITMAP_TYPE_PNG));
        return path;
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    wxString m_folder;
    DesignObjects m_design;
};

bool IsPictureColour(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == PictureColour.Red() && image.GetGreen(x, y) == PictureColour.Green() &&
           image.GetBlue(x, y) == PictureColour.Blue();
}

// The largest difference of a red, green or blue value between two images of one size.
int LargestDifference(const wxImage& a, const wxImage& b)
{
    if (a.GetSize() != b.GetSize())
        return 256;
    int largest = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (long i = 0; i < 3L * a.GetWidth() * a.GetHeight(); ++i)
        largest = std::max(largest, std::abs(p[i] - q[i]));
    return largest;
}

// The picture as it was drawn before only its shown part was scaled: the whole file scaled to the size
// given, turned about the picture's centre and drawn over the placed rectangle (in the context's pixels,
// pixelsPerUnit each, from the origin), within the clip rectangle when one is given.
void DrawWhole(wxGraphicsContext* gc, const CPicture& picture, const wxSize& scaled, double pixelsPerUnit,
               double originX, double originY, const wxRect2DDouble& clip = wxRect2DDouble())
{
    wxImage file;
    ASSERT_TRUE(file.LoadFile(picture.m_imagePath, wxBITMAP_TYPE_PNG));
    const wxBitmap whole(file.Scale(scaled.x, scaled.y, wxIMAGE_QUALITY_HIGH));
    const double p = pixelsPerUnit;
    const double pivotX = p * (picture.m_position.x + picture.m_width / 2) + originX;
    const double pivotY = p * (picture.m_position.y + picture.m_height / 2) + originY;
    gc->PushState();
    if (clip.m_width > 0)
        gc->Clip(clip.m_x, clip.m_y, clip.m_width, clip.m_height);
    gc->Translate(pivotX, pivotY);
    gc->Rotate(picture.m_angle * M_PI / 180.0);
    gc->Translate(-pivotX, -pivotY);
    gc->DrawBitmap(whole, p * picture.m_position.x + originX, p * picture.m_position.y + originY,
                   p * picture.m_width, p * picture.m_height);
    gc->PopState();
}

} // namespace

// The PNG export at 300 pixels an inch of a single pixel placed 40 inches wide: the label is the picture's
// colour, and the export (in a child process, so that only its own memory counts) adds far less than the
// 12000 x 12000 picture it once scaled (over 1,300 MB and 8 s of processor time).
TEST_F(LargePictureTest, PngExportOfAPixelPlacedFortyInchesWideIsDrawnWithinBounds)
{
    Place(PixelFile(), -18.0, -19.0, 40.0, 40.0);
    ExportFolder = m_folder;
    const ChildRun work = RunInChild([&]() {
        const ImageBatchResult images = ExportImages([&](wxGraphicsContext* gc, long long record) {
            DrawLabelCellForOutput(gc, m_design, nullptr, 0, 0, static_cast<int>(record));
            return true;
        });
        return std::to_string(images.written);
    });
    ASSERT_TRUE(work.finished) << work.report;
    std::printf("the PNG export added %ld KB and took %ld ms of processor time\n", work.addedKilobytes,
                work.milliseconds);
    EXPECT_EQ(work.report, "1");
    EXPECT_LT(work.addedKilobytes, 100 * 1024);
    EXPECT_LT(work.milliseconds, 2000);

    wxArrayString files;
    ASSERT_EQ(wxDir::GetAllFiles(m_folder, &files, wxT("_*.png"), wxDIR_FILES), 1u);
    wxImage label;
    ASSERT_TRUE(label.LoadFile(files[0], wxBITMAP_TYPE_PNG));
    ASSERT_EQ(label.GetSize(), wxSize(1200, 600));
    for (const wxPoint& at : {wxPoint(0, 0), wxPoint(600, 300), wxPoint(1199, 599)})
        EXPECT_TRUE(IsPictureColour(label, at.x, at.y)) << at.x << ", " << at.y;
}

// The label view enlarged to 3000 pixels an inch, where the whole picture would be 120000 pixels a side:
// the canvas shows the picture, from a bitmap no larger than the canvas.
TEST_F(LargePictureTest, CanvasAtHighScaleShowsAPixelPlacedFortyInchesWide)
{
    CPicture* picture = Place(PixelFile(), -18.0, -19.0, 40.0, 40.0);
    ViewStateGuard::Set(true, 3000.0, 20.0, 10.0);
    const wxImage canvas =
        DrawOnBitmap(800, 500, [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, m_design, 0, 0, 0); });
    for (const wxPoint& at : {wxPoint(20, 10), wxPoint(400, 250), wxPoint(799, 499)})
        EXPECT_TRUE(IsPictureColour(canvas, at.x, at.y)) << at.x << ", " << at.y;
    ASSERT_TRUE(picture->m_bitmap.IsOk());
    EXPECT_LE(picture->m_bitmap.GetWidth(), 800 + 6);
    EXPECT_LE(picture->m_bitmap.GetHeight(), 500 + 6);
}

// A gradient placed 12 x 8 inches, turned by 30 degrees, sticking out of its 4 x 2 inch label on every
// side: printed or exported, on the canvas and in the PDF it is drawn as the whole picture scaled and
// turned shows through the label, and what was scaled for it is no larger than what the label shows.
TEST_F(LargePictureTest, TurnedPictureCutByItsCellIsDrawnAsTheWholeOneWas)
{
    const wxString path = m_folder + wxT("/gradient.png");
    ASSERT_TRUE(WriteGradientPicture(path));
    CPicture* picture = Place(path, -3.0, -2.5, 12.0, 8.0, 30.0);

    // Output at 300 pixels an inch: the whole picture would be 3600 x 2400 pixels, 34 MB.
    dPrintPixelsPerUnit = 300;
    KeptPictures& kept = KeptPictures::Shared();
    const std::size_t keptBefore = kept.Bytes();
    const wxImage output = DrawOnBitmap(
        1200, 600, [&](wxGraphicsContext* gc) { DrawLabelCellForOutput(gc, m_design, nullptr, 0, 0, 0); });
    EXPECT_LT(kept.Bytes(), keptBefore + (std::size_t{8} << 20));
    const wxImage outputBefore = DrawOnBitmap(1200, 600, [&](wxGraphicsContext* gc) {
        DrawWhole(gc, *picture, wxSize(3600, 2400), 300, 0, 0, wxRect2DDouble(0, 0, 1200, 600));
    });
    // Within rounding: the part lands where it stood in the whole picture, up to the last bits of the
    // position the smoothing of the drawing reads.
    EXPECT_LE(LargestDifference(output, outputBefore), 2);

    // The label view at 100 pixels an inch, the label's corner at (50, 40) of a canvas that shows part of
    // the picture beyond the label too.
    ViewStateGuard::Set(true, 100.0, 50.0, 40.0);
    const wxImage canvas =
        DrawOnBitmap(600, 320, [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, m_design, 0, 0, 0); });
    const wxImage canvasBefore = DrawOnBitmap(
        600, 320, [&](wxGraphicsContext* gc) { DrawWhole(gc, *picture, wxSize(1200, 800), 100, 50, 40); });
    EXPECT_LE(LargestDifference(canvas, canvasBefore), 2);
    // The canvas turned back under the picture: about 680 x 577 of the 1200 x 800 pixels.
    EXPECT_LE(picture->m_bitmap.GetWidth() * picture->m_bitmap.GetHeight(), 690 * 590);

    // The PDF holds the file's picture at its own 240 x 160 pixels: only what the label shows of it.
    const auto pdfPage = [&](const wxString& name, const std::function<void(PdfDocument&)>& draw) {
        PdfDocument pdf(wxPORTRAIT, 5.0, 3.0, wxT("in"));
        EXPECT_TRUE(pdf.AddPage());
        draw(pdf);
        wxString error;
        const wxString file = m_folder + wxT("/") + name;
        EXPECT_TRUE(pdf.SaveAsFile(file, &error)) << error;
        return RenderPdfPage(file.utf8_string(), 100, 1, PdfRasteriser::Pdftocairo);
    };
    const GreyImage page = pdfPage(wxT("part.pdf"), [&](PdfDocument& pdf) {
        DrawLabelCellToPdf(&pdf, m_design, nullptr, 0.5, 0.5, 0, 72);
    });
    const GreyImage pageBefore = pdfPage(wxT("whole.pdf"), [&](PdfDocument& pdf) {
        wxImage file;
        ASSERT_TRUE(file.LoadFile(path, wxBITMAP_TYPE_PNG));
        pdf.StartTransform();
        pdf.ClipRect(0.5, 0.5, 4.0, 2.0);
        pdf.Rotate(-30.0, 0.5 + 3.0, 0.5 + 1.5);
        EXPECT_TRUE(pdf.Picture(file, "whole", 0.5 - 3.0, 0.5 - 2.5, 12.0, 8.0));
        pdf.StopTransform();
    });
    ASSERT_EQ(page.pixels.size(), pageBefore.pixels.size());
    ASSERT_FALSE(page.pixels.empty());
    int largest = 0;
    for (std::size_t i = 0; i < page.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(page.pixels[i]) - int(pageBefore.pixels[i])));
    EXPECT_LE(largest, 1);
    const wxULongLong partBytes = wxFileName::GetSize(m_folder + wxT("/part.pdf"));
    const wxULongLong wholeBytes = wxFileName::GetSize(m_folder + wxT("/whole.pdf"));
    EXPECT_LT(partBytes, wholeBytes);
}

// A printer's page has no pixels of its own: a label 40 inches square at 1200 pixels an inch shows 48000 x
// 48000 pixels of a picture that covers it, more than the memory there is (here bounded for the child).
// The print goes on without the picture and the status line says why.
TEST_F(LargePictureTest, PictureThatCannotBeScaledSaysSoInTheStatusLine)
{
    dSheetWidth = dSheetHeight = 41.0;
    dLabelWidth = dLabelHeight = 40.0;
    const wxString path = PixelFile();
    Place(path, 0.0, 0.0, 40.0, 40.0);
    dPrintPixelsPerUnit = 1200;
    const ChildRun work = RunInChild([&]() {
        // Two gigabytes beyond the address space the child has.
        unsigned long long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        const bool read = statm && std::fscanf(statm, "%llu", &pages) == 1;
        if (statm)
            std::fclose(statm);
        const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{2} << 30);
        rlimit limit{room, room};
        if (!read || setrlimit(RLIMIT_AS, &limit) != 0)
            return std::string("no limit");
        wxString said;
        InstallStatusLine([&said](const wxString& text) { said = text; });
        cairo_surface_t* page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cairo = cairo_create(page);
        {
            std::unique_ptr<wxGraphicsContext> gc(
                wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
            DrawLabelCellForOutput(gc.get(), m_design, nullptr, 0, 0, 0);
        }
        cairo_destroy(cairo);
        cairo_surface_destroy(page);
        return said.utf8_string();
    });
    ASSERT_TRUE(work.finished) << work.report;
    EXPECT_EQ(work.report, "The picture '" + path.utf8_string() +
                               "' cannot be drawn: there is not enough memory to scale it. Close other "
                               "programs, or make the picture smaller, and draw it again.");
}
