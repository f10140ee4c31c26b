// A label with a turned picture, drawn on the canvas (selected and under the mouse), exported as PNG files
// and as PDF. Each output of a picture drawn from what was kept of its file is compared with the same
// output drawn just after its file was decoded: keeping the decoded picture changes none of them.

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/dcmemory.h>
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
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

// FNV-1a over the size and the red, green, blue and alpha values of every pixel.
std::uint64_t PixelDigest(const wxImage& image)
{
    std::uint64_t digest = 1469598103934665603ULL;
    auto add = [&digest](unsigned value) {
        digest ^= value;
        digest *= 1099511628211ULL;
    };
    add(static_cast<unsigned>(image.GetWidth()));
    add(static_cast<unsigned>(image.GetHeight()));
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            add(image.GetRed(x, y));
            add(image.GetGreen(x, y));
            add(image.GetBlue(x, y));
            add(image.HasAlpha() ? image.GetAlpha(x, y) : 255u);
        }
    return digest;
}

// 240 x 160 pixels of colour gradients with a translucent band, so that scaling, brightening and the
// alpha channel all show in the digests.
bool WritePicture(const wxString& path)
{
    wxImage image(240, 160);
    image.InitAlpha();
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y * 3 / 2),
                         static_cast<unsigned char>((x * y) % 256));
            image.SetAlpha(x, y, y >= 60 && y < 80 ? 128 : 255);
        }
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

class PictureOutputTest : public ::testing::Test
{
  protected:
    PictureOutputTest()
    {
        LayoutSettingsGuard::SetStartValues();
        m_folder = wxString::FromUTF8(TemporaryPath("-picture-output"));
        wxMkdir(m_folder);
    }
    ~PictureOutputTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    LayoutSettingsGuard m_guard;
    ViewStateGuard m_view;
    wxString m_folder;
};

// Digests of the label's outputs: the canvas with the picture selected (brightened by 100) and under the
// mouse (by 50), each PNG file of the export, and the PDF's first page in colour as poppler draws it.
// beforeEach runs before each of the four drawings.
std::vector<std::uint64_t> OutputDigests(DesignObjects& design, CPicture& picture, const wxString& folder,
                                         const std::function<void()>& beforeEach)
{
    std::vector<std::uint64_t> digests;
    for (const int state : {STATE_SELECTED, STATE_HOVER}) {
        beforeEach();
        picture.m_state = state;
        wxBitmap bitmap(240, 160, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
            DrawObjectsOnCanvas(gc.get(), design, 0, 0, 0);
        }
        digests.push_back(PixelDigest(bitmap.ConvertToImage()));
    }
    picture.m_state = 0;

    wxMkdir(folder);
    beforeEach();
    ExportFolder = folder;
    const ImageBatchResult images = ExportImages([&](wxGraphicsContext* gc, long long record) {
        DrawLabelCellForOutput(gc, design, nullptr, 0, 0, static_cast<int>(record));
        return true;
    });
    EXPECT_EQ(images.written, 3);
    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(folder, &files, wxT("_*.png"), wxDIR_FILES), 3u);
    for (const wxString& file : files) {
        wxImage label;
        EXPECT_TRUE(label.LoadFile(file, wxBITMAP_TYPE_PNG)) << file;
        digests.push_back(PixelDigest(label));
    }

    beforeEach();
    const wxString base = PdfBasePath(folder + wxT("/labels.pdf"));
    const PdfExportResult pdf =
        WritePdfParts(base, [&](PdfDocument& document, double x, double y, long long record) {
            DrawLabelCellToPdf(&document, design, nullptr, x, y, static_cast<int>(record), 72.0 / 25.4);
        });
    EXPECT_TRUE(pdf.Completed());
    const std::string prefix = (folder + wxT("/page")).utf8_string();
    int status = -1;
    RunAndCapture("pdftoppm -r 150 -png -f 1 -l 1 '" + PdfPartPath(base, 1).utf8_string() + "' '" + prefix +
                      "'",
                  &status);
    EXPECT_EQ(status, 0);
    wxImage page;
    EXPECT_TRUE(page.LoadFile(wxString::FromUTF8(prefix + "-1.png"), wxBITMAP_TYPE_PNG));
    digests.push_back(PixelDigest(page));
    return digests;
}

} // namespace

TEST_F(PictureOutputTest, CanvasPngAndPdfShowThePictureUnchanged)
{
    OneLabelSheets(3);
    ViewStateGuard::Set(false, 96.0 / 25.4);
    const wxString path = m_folder + wxT("/picture.png");
    ASSERT_TRUE(WritePicture(path));
    DesignObjects design;
    auto placed = std::make_unique<CPicture>(LabelPoint(6, 5), 31, 19);
    CPicture* picture = placed.get();
    picture->m_angle = 15;
    picture->SetImagePath(path);
    ASSERT_TRUE(picture->m_bitmap.IsOk());
    design.push_back(std::move(placed));

    // The reference: before each drawing, the picture takes a copy of its file under a new name, which
    // nothing was kept of, so the drawing itself decodes the file and makes its image in its own mode and
    // size.
    int copies = 0;
    const auto freshCopy = [&]() {
        const wxString copy = m_folder + wxString::Format(wxT("/copy%d.png"), ++copies);
        ASSERT_TRUE(wxCopyFile(path, copy));
        picture->m_imagePath = copy;
    };
    const std::vector<std::uint64_t> decoded =
        OutputDigests(design, *picture, m_folder + wxT("/decoded"), freshCopy);
    ASSERT_EQ(decoded.size(), 6u);

    // The picture's own file, kept after its first decode: the first round makes each image from the
    // kept file, the second takes every image from what was kept.
    picture->SetImagePath(path);
    const auto nothing = []() {};
    EXPECT_EQ(OutputDigests(design, *picture, m_folder + wxT("/first"), nothing), decoded);
    EXPECT_EQ(OutputDigests(design, *picture, m_folder + wxT("/again"), nothing), decoded);
}
