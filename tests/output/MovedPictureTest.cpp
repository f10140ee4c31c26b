// A picture moved, turned or resized after it was drawn is drawn from what shows of it where it stands
// now: a picture sticking out of its label (and of the canvas) gives, in the print and image output, on the
// canvas and in the PDF, the pixels of the same picture placed afresh there.

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "OutputTestSupport.h"
#include "app/logic/DesignDrawing.h"
#include "app/logic/DesignModel.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"
#include "support/DrawOnBitmap.h"
#include "support/LayoutSettingsGuard.h"
#include "support/PdfRender.h"
#include "support/ViewStateGuard.h"

namespace
{

// Where a picture stands: top-left corner and size in inches, angle in degrees, and the state that picks
// its look on the canvas.
struct Placement {
    double x, y, width, height, angle;
    int state;
};

// A 6 x 3 inch picture over a 4 x 2 inch label, sticking out of it on every side.
constexpr Placement Start{-1.0, -0.5, 6.0, 3.0, 0.0, STATE_IDLE};

// The placements a picture takes one after another, each drawn in every back end.
struct Change {
    const char* name;
    std::vector<Placement> steps;
};

// What the back ends draw of the design: the output at 300 pixels an inch, the label view at 100 pixels an
// inch with the label's corner at (50, 40) of a canvas that shows part of the picture beyond the label,
// and the PDF page rendered at 100 dots an inch.
struct Drawn {
    wxImage output;
    wxImage canvas;
    GreyImage pdf;
};

class MovedPictureTest : public ::testing::Test
{
  protected:
    MovedPictureTest()
    {
        m_folder = wxString::FromUTF8(TemporaryPath("-moved-picture"));
        wxMkdir(m_folder);
        OneLabelSheets(1, FourByTwoInchLabel);
        dPrintPixelsPerUnit = 300;
        ViewStateGuard::Set(true, 100.0, 50.0, 40.0);
    }
    ~MovedPictureTest() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    // Draws the design in every back end; the PDF page is read back only when it is to be looked at.
    Drawn Draw(const DesignObjects& design, bool readPdf = true)
    {
        Drawn drawn;
        drawn.output = DrawOnBitmap(
            1200, 600, [&](wxGraphicsContext* gc) { DrawLabelCellForOutput(gc, design, nullptr, 0, 0, 0); });
        drawn.canvas =
            DrawOnBitmap(600, 320, [&](wxGraphicsContext* gc) { DrawObjectsOnCanvas(gc, design, 0, 0, 0); });
        PdfDocument pdf(wxPORTRAIT, dSheetWidth, dSheetHeight, wxT("in"));
        EXPECT_TRUE(pdf.AddPage());
        DrawLabelCellToPdf(&pdf, design, nullptr, dSheetLeftMargin, dSheetTopMargin, 0, 72);
        const wxString file = m_folder + wxT("/page.pdf");
        wxString error;
        EXPECT_TRUE(pdf.SaveAsFile(file, &error)) << error;
        if (!readPdf)
            return drawn;
        drawn.pdf = RenderPdfPage(file.utf8_string(), 100, 1, PdfRasteriser::Pdftocairo);
        EXPECT_FALSE(drawn.pdf.pixels.empty());
        return drawn;
    }

    LayoutSettingsGuard m_layout;
    ViewStateGuard m_view;
    wxString m_folder;
};

void Put(CPicture& picture, const Placement& at)
{
    picture.m_position = LabelPoint(at.x, at.y);
    picture.m_width = at.width;
    picture.m_height = at.height;
    picture.m_angle = at.angle;
    picture.m_state = at.state;
}

// The pixels of two images of one size whose red, green or blue values differ, and the largest difference.
struct Difference {
    long pixels = 0;
    int largest = 0;
};
Difference Compare(const wxImage& a, const wxImage& b)
{
    Difference difference;
    if (a.GetSize() != b.GetSize())
        return Difference{-1, 256};
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (long i = 0; i < long(a.GetWidth()) * a.GetHeight(); ++i) {
        int largest = 0;
        for (int channel = 0; channel < 3; ++channel)
            largest = std::max(largest, std::abs(p[3 * i + channel] - q[3 * i + channel]));
        difference.pixels += largest > 0;
        difference.largest = std::max(difference.largest, largest);
    }
    return difference;
}
Difference Compare(const GreyImage& a, const GreyImage& b)
{
    Difference difference;
    if (a.pixels.size() != b.pixels.size())
        return Difference{-1, 256};
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const int apart = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
        difference.pixels += apart > 0;
        difference.largest = std::max(difference.largest, apart);
    }
    return difference;
}

std::ostream& operator<<(std::ostream& out, const Difference& difference)
{
    return out << difference.pixels << " pixels differ, by up to " << difference.largest;
}

// Every back end drew the same pixels for both.
void ExpectSameInEveryBackEnd(const Drawn& drawn, const Drawn& expected)
{
    const Difference output = Compare(drawn.output, expected.output);
    EXPECT_EQ(output.pixels, 0) << "output: " << output;
    const Difference canvas = Compare(drawn.canvas, expected.canvas);
    EXPECT_EQ(canvas.pixels, 0) << "canvas: " << canvas;
    const Difference pdf = Compare(drawn.pdf, expected.pdf);
    EXPECT_EQ(pdf.pixels, 0) << "PDF: " << pdf;
}

} // namespace

TEST_F(MovedPictureTest, MovedTurnedOrResizedPictureIsDrawnAsOnePlacedThereAfresh)
{
    const wxString path = m_folder + wxT("/gradient.png");
    ASSERT_TRUE(WriteGradientPicture(path));
    const Change changes[] = {
        {"moved half an inch right", {{-0.5, -0.5, 6.0, 3.0, 0.0, STATE_IDLE}}},
        {"moved left and up", {{-1.3, -0.8, 6.0, 3.0, 0.0, STATE_IDLE}}},
        {"turned by 30 degrees", {{-1.0, -0.5, 6.0, 3.0, 30.0, STATE_IDLE}}},
        {"turned by 90 degrees", {{-1.0, -0.5, 6.0, 3.0, 90.0, STATE_IDLE}}},
        {"turned by 180 degrees", {{-1.0, -0.5, 6.0, 3.0, 180.0, STATE_IDLE}}},
        {"turned by 270 degrees", {{-1.0, -0.5, 6.0, 3.0, 270.0, STATE_IDLE}}},
        {"made smaller", {{-1.0, -0.5, 5.0, 2.5, 0.0, STATE_IDLE}}},
        {"made larger", {{-1.0, -0.5, 7.0, 3.5, 0.0, STATE_IDLE}}},
        {"left edge dragged in", {{-0.6, -0.5, 5.6, 3.0, 0.0, STATE_IDLE}}},
        {"dragged in steps and let go",
         {{-0.9, -0.45, 6.0, 3.0, 0.0, STATE_MOVING},
          {-0.8, -0.4, 6.0, 3.0, 0.0, STATE_MOVING},
          {-0.7, -0.35, 6.0, 3.0, 0.0, STATE_MOVING},
          {-0.6, -0.3, 6.0, 3.0, 0.0, STATE_MOVING},
          {-0.6, -0.3, 6.0, 3.0, 0.0, STATE_SELECTED}}},
        {"turned in steps",
         {{-1.0, -0.5, 6.0, 3.0, 10.0, STATE_ROTATING}, {-1.0, -0.5, 6.0, 3.0, 25.0, STATE_ROTATING}}},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        DesignObjects moved;
        moved.push_back(std::make_unique<CPicture>(LabelPoint(Start.x, Start.y), Start.width, Start.height));
        auto& picture = static_cast<CPicture&>(*moved.front());
        picture.SetImagePath(path);
        Draw(moved, false);
        Drawn last;
        for (const Placement& step : change.steps) {
            Put(picture, step);
            last = Draw(moved, &step == &change.steps.back());
        }

        DesignObjects fresh;
        const Placement& end = change.steps.back();
        fresh.push_back(std::make_unique<CPicture>(LabelPoint(end.x, end.y), end.width, end.height));
        auto& placed = static_cast<CPicture&>(*fresh.front());
        Put(placed, end);
        placed.SetImagePath(path);
        const Drawn expected = Draw(fresh);

        ExpectSameInEveryBackEnd(last, expected);
    }
}

// A picture moved, turned by 90, 180 or 270 degrees, or resized after it was drawn, then undone: the picture
// the undo brings back is drawn in every back end as one placed afresh where it first stood.
TEST_F(MovedPictureTest, UndoneChangeIsDrawnAsThePictureFirstPlaced)
{
    const wxString path = m_folder + wxT("/gradient.png");
    ASSERT_TRUE(WriteGradientPicture(path));
    DesignObjects fresh;
    fresh.push_back(std::make_unique<CPicture>(LabelPoint(Start.x, Start.y), Start.width, Start.height));
    static_cast<CPicture&>(*fresh.front()).SetImagePath(path);
    const Drawn expected = Draw(fresh);

    const Placement changes[] = {{-0.4, -0.2, 6.0, 3.0, 0.0, STATE_IDLE},
                                 {-1.0, -0.5, 6.0, 3.0, 90.0, STATE_IDLE},
                                 {-1.0, -0.5, 6.0, 3.0, 180.0, STATE_IDLE},
                                 {-1.0, -0.5, 6.0, 3.0, 270.0, STATE_IDLE},
                                 {-1.0, -0.5, 2.0, 1.0, 0.0, STATE_IDLE}};
    for (const Placement& change : changes) {
        SCOPED_TRACE(change.angle);
        SCOPED_TRACE(change.width);
        DesignObjects design;
        design.push_back(std::make_unique<CPicture>(LabelPoint(Start.x, Start.y), Start.width, Start.height));
        static_cast<CPicture&>(*design.front()).SetImagePath(path);
        Draw(design, false);
        UndoStack undo, redo;
        PushUndo(design, undo, redo);
        Put(static_cast<CPicture&>(*design.front()), change);
        Draw(design, false);
        ASSERT_TRUE(Undo(design, undo, redo));
        const Drawn undone = Draw(design);

        ExpectSameInEveryBackEnd(undone, expected);
    }
}
