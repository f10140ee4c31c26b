#include <gtest/gtest.h>
#include <memory>
#include <wx/brush.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "app/logic/PngFileWriters.h"
#include "support/PdfRender.h"
#include "support/Scan.h"

namespace
{

// A label of its own per record: black from the left edge over record + 1 tenths of the width.
void DrawRecord(LabelRaster& raster, int record)
{
    std::unique_ptr<wxGraphicsContext> gc = raster.CreateContext();
    ASSERT_TRUE(gc);
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(0, 0, raster.Width(), raster.Height());
    gc->SetBrush(*wxBLACK_BRUSH);
    gc->DrawRectangle(0, 0, raster.Width() * (record + 1) / 10, raster.Height());
    gc.reset();
    raster.EndDrawing();
}

// Files written on the workers hold their own label, whatever raster went round to draw it; a file that
// cannot be written is reported with its name and record, in record order, and the others still are.
TEST(PngFileWriters, EachFileHoldsItsLabelAndFailuresAreNamedInRecordOrder)
{
    const wxString folder = wxString::FromUTF8(TemporaryPath("-pngwriters"));
    wxMkdir(folder);
    constexpr int Labels = 9, Width = 120, Height = 30;
    long long written = 0;
    std::vector<PngFileWriters::Failure> failures;
    {
        PngFileWriters writers(3, Width, Height);
        for (int record = 0; record < Labels; ++record) {
            std::unique_ptr<LabelRaster> raster = writers.TakeRaster();
            ASSERT_TRUE(raster->IsOk());
            DrawRecord(*raster, record);
            const bool lost = record == 6 || record == 2;
            const wxString path =
                wxString::Format(wxT("%s/%s%d.png"), folder, lost ? wxT("missing/") : wxT(""), record);
            writers.Write(record, path, std::move(raster));
        }
        written = writers.Finish(&failures);
    }
    EXPECT_EQ(written, Labels - 2);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].record, 2);
    EXPECT_EQ(failures[0].line,
              wxT("Cannot write the file '") + folder +
                  wxT("/missing/2.png': No such file or directory. Choose a folder that exists."));
    EXPECT_EQ(failures[1].record, 6);
    for (int record = 0; record < Labels; ++record) {
        if (record == 6 || record == 2)
            continue;
        const GreyImage image =
            LoadPngAsGrey(wxString::Format(wxT("%s/%d.png"), folder, record).ToStdString());
        ASSERT_EQ(image.width, Width);
        ASSERT_EQ(image.height, Height);
        const int edge = Width * (record + 1) / 10;
        EXPECT_EQ(image.pixels[edge - 1], 0) << record;
        if (edge < Width) {
            EXPECT_EQ(image.pixels[edge], 255) << record;
        }
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
