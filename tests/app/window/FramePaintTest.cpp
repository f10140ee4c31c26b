/*
 * Pixel tests of the canvas paint. A fixture places a red picture, a Code 128 and a QR Code, lays
 * the frame out, paints it into a bitmap and checks colours at spots computed from label units
 * times dScreenPixelsPerUnit plus a cell's corner. ExpectSheet visits each cell of the current
 * page and expects the design only where the cell's record is below nTotalRecords.
 * SwitchToMillimetres needs the objects placed first, since it converts them before changing the
 * sheet values.
 */
#include <cmath>
#include <wx/filename.h>
#include <wx/image.h>

#include "app/window/FrameFixture.h"
#include "data/bound/CTTFWithDatasource.h"
#include "layout/SheetLayout.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "objects/LayoutSettings.h"

namespace
{

bool IsRed(const wxImage& image, int x, int y)
{
    // The loose thresholds let smoothed edges pass; the test picture's 230, 20, 20 is well inside
    // them.
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 70 && image.GetBlue(x, y) < 70;
}

bool IsWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 240 && image.GetGreen(x, y) > 240 && image.GetBlue(x, y) > 240;
}

// The integer mean of the three channels, from 0 for black to 255 for white.
int Brightness(const wxImage& image, int x, int y)
{
    return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
}

// The darkest pixel within one pixel of (x, y): lines of one pixel may be spread over two.
int DarkestNear(const wxImage& image, int x, int y)
{
    // Starts at 255, the brightest mean, so any pixel of the 3 x 3 block can only lower it.
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            darkest = std::min(darkest, Brightness(image, x + dx, y + dy));
    return darkest;
}

// Share of dark pixels in a rectangle of label units, the cell's corner at (cellX, cellY) on the image.
double DarkShare(const wxImage& image, double cellX, double cellY, double x, double y, double w, double h)
{
    // For example, with 100 pixels per unit, cellX 10, x 0.2 and w 1.6, columns 30 to 189 are
    // counted: both ends are truncated and the far end is left out.
    const double ppu = dScreenPixelsPerUnit;
    int dark = 0, all = 0;
    for (int py = static_cast<int>(cellY + y * ppu); py < static_cast<int>(cellY + (y + h) * ppu); ++py)
        for (int px = static_cast<int>(cellX + x * ppu); px < static_cast<int>(cellX + (x + w) * ppu); ++px) {
            ++all;
            dark += Brightness(image, px, py) < 100;
        }
    // A rectangle with no pixels gives 0 rather than a division by zero.
    return all ? static_cast<double>(dark) / all : 0.0;
}

class FramePaintTest : public FrameTest
{
  protected:
    // A small design in inches: a red picture, a Code 128, a QR Code and a text.
    void PlaceDesign()
    {
        m_red = wxFileName::CreateTempFileName(wxT("redpicture")) + wxT(".png");
        // One colour over the whole picture, so any pixel inside it is red however it is scaled.
        wxImage red(8, 8);
        red.SetRGB(wxRect(0, 0, 8, 8), 230, 20, 20);
        ASSERT_TRUE(red.SaveFile(m_red, wxBITMAP_TYPE_PNG));
        // A 0.5 square at 0.2, 0.2, whose centre 0.45, 0.45 is the pixel ExpectDesignAt tests.
        auto picture = std::make_unique<CPicture>(LabelPoint(0.2, 0.2), 0.5, 0.5);
        picture->SetImagePath(m_red);
        m_frame->m_objects.push_back(std::move(picture));
        auto code128 = std::make_unique<CBarcode>(LabelPoint(0.2, 1.1), SYMBOLOGY_CODE128, wxT("QS-1234"));
        code128->m_width = 1.6;
        code128->SetHeight(0.7);
        m_frame->m_objects.push_back(std::move(code128));
        auto qr = std::make_unique<CBarcode>(LabelPoint(1.0, 0.2), SYMBOLOGY_QR_CODE, wxT("Quillon"));
        qr->m_width = 0.7;
        qr->SetHeight(0.7);
        m_frame->m_objects.push_back(std::move(qr));
    }
    // Removes the PNG only when PlaceDesign has run.
    ~FramePaintTest() override
    {
        if (!m_red.empty())
            wxRemoveFile(m_red);
    }

    // Every object of PlaceDesign drawn in the cell whose corner is at (x, y) on the image, or, for an
    // empty cell, nothing there.
    void ExpectDesignAt(const wxImage& image, double x, double y, bool drawn, const wxString& where)
    {
        SCOPED_TRACE(where.ToStdString());
        const double ppu = dScreenPixelsPerUnit;
        auto picture = static_cast<CPicture*>(m_frame->m_objects[0].get());
        // The picture's centre in image pixels, e.g. x + ppu * (0.2 + 0.25).
        const int centreX = static_cast<int>(x + ppu * (picture->m_position.x + picture->m_width / 2));
        const int centreY = static_cast<int>(y + ppu * (picture->m_position.y + picture->m_height / 2));
        auto code128 = static_cast<CBarcode*>(m_frame->m_objects[1].get());
        auto qr = static_cast<CBarcode*>(m_frame->m_objects[2].get());
        // The upper half of the symbol's height holds bars only, whatever the text takes below them.
        const double barsShare = DarkShare(image, x, y, code128->m_origin.x, code128->m_origin.y,
                                           code128->m_width, code128->m_height / 2);
        // The QR Code is measured as a square of its width.
        const double qrShare =
            DarkShare(image, x, y, qr->m_origin.x, qr->m_origin.y, qr->m_width, qr->m_width);
        if (drawn) {
            EXPECT_TRUE(IsRed(image, centreX, centreY));
            // A quarter against a hundredth leaves a wide margin for scaling and smoothing.
            EXPECT_GT(barsShare, 0.25);
            EXPECT_GT(qrShare, 0.25);
            // Just left of the bars and above the symbol the label stays white.
            EXPECT_TRUE(IsWhite(image, static_cast<int>(x + ppu * code128->m_origin.x) - 4,
                                static_cast<int>(y + ppu * (code128->m_origin.y + 0.2))));
            EXPECT_TRUE(IsWhite(image, static_cast<int>(x + ppu * (qr->m_origin.x + 0.3)),
                                static_cast<int>(y + ppu * qr->m_origin.y) - 4));
        } else {
            // In an empty cell even the picture's centre must be white.
            EXPECT_TRUE(IsWhite(image, centreX, centreY));
            EXPECT_LT(barsShare, 0.01);
            EXPECT_LT(qrShare, 0.01);
        }
    }

    // Each cell's frame, shadow and content where the sheet layout puts them.
    void ExpectSheet(const wxImage& image)
    {
        const double ppu = dScreenPixelsPerUnit;
        // The label's size in pixels, truncated; thirds of it place the probes on the frame's
        // edges.
        const int pw = static_cast<int>(dLabelWidth * ppu);
        const int ph = static_cast<int>(dLabelHeight * ppu);
        int cells = 0;
        ForEachLabelCell(nCurrentPage, [&](const LabelCell& cell) {
            ++cells;
            // The cell's corner in pixels: its label-unit position scaled, truncated, then moved
            // by the canvas origin.
            const double x = std::trunc(cell.x * ppu) + dCanvasOriginX;
            const double y = std::trunc(cell.y * ppu) + dCanvasOriginY;
            const wxString where = wxString::Format(wxT("cell %d, %d"), cell.column, cell.row);
            // The left edge of the frame, a third of the way down, must be dark.
            EXPECT_LT(DarkestNear(image, static_cast<int>(x), static_cast<int>(y + ph / 3)), 90) << where;
            // Three pixels below the bottom edge lies the shadow, which only needs to be greyer
            // than 200.
            EXPECT_LT(DarkestNear(image, static_cast<int>(x + pw / 3), static_cast<int>(y + ph + 3)), 200)
                << where;
            // Just inside the bottom-right corner no object reaches, so the label must be white
            // there.
            EXPECT_TRUE(IsWhite(image, static_cast<int>(x + pw) - 3, static_cast<int>(y + ph) - 3)) << where;
            ExpectDesignAt(image, x, y, cell.record < nTotalRecords, where);
        });
        // Every cell is drawn, with or without a record.
        EXPECT_EQ(cells, nLayoutColumn * nLayoutRow);
    }

    // The design in inches changed to millimetres with a metric A4-like sheet of the same cells.
    void SwitchToMillimetres()
    {
        // The objects are converted first, then the global sheet values are set in millimetres.
        m_frame->ConvertObjectUnits(false);
        bUseMetric = true;
        // 50.8 mm is 2 inches, 215.9 x 279.4 mm is 8.5 x 11 inches and 25.4 mm is one inch.
        dLabelWidth = dLabelHeight = 50.8;
        dSheetWidth = 215.9;
        dSheetHeight = 279.4;
        dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = 25.4;
    }

    wxString m_red;
};

} // namespace

TEST_F(FramePaintTest, SheetViewDrawsEveryCellAndTheDesignForItsRecordInInchesAndMillimetres)
{
    Build();
    PlaceDesign();
    nTotalRecords = 5; // cells 5 to 11 stay empty frames
    LayOut(false);
    EXPECT_NEAR(dSheetHorizontalSpace, 0.25, 1e-12);
    EXPECT_NEAR(dSheetVerticalSpace, 1.0 / 3.0, 1e-12);
    ExpectSheet(Paint());

    SwitchToMillimetres();
    LayOut(false);
    // 6.35 mm is the same 0.25 inch as the gap measured above.
    EXPECT_NEAR(dSheetHorizontalSpace, 6.35, 1e-9);
    ExpectSheet(Paint());
}

TEST_F(FramePaintTest, LabelViewDrawsTheWhiteLabelWithTheDesignInInchesAndMillimetres)
{
    Build();
    PlaceDesign();
    LayOut(true);
    // The label is square, so the fitted width and height agree.
    EXPECT_EQ(m_frame->m_fittedWidth, m_frame->m_fittedHeight); // a square label
    wxImage image = Paint();
    ExpectDesignAt(image, dCanvasOriginX, dCanvasOriginY, true, wxT("label view"));
    // The design ends by 1.8 in both directions, so 1.9, 1.9 must be bare label.
    EXPECT_TRUE(IsWhite(image, static_cast<int>(dCanvasOriginX + 1.9 * dScreenPixelsPerUnit),
                        static_cast<int>(dCanvasOriginY + 1.9 * dScreenPixelsPerUnit)));

    SwitchToMillimetres();
    LayOut(true);
    image = Paint();
    ExpectDesignAt(image, dCanvasOriginX, dCanvasOriginY, true, wxT("label view, mm"));
}

TEST_F(FramePaintTest, TheNextSheetShowsOnlyTheRecordsLeftAndPageKeysStopAtTheEnds)
{
    Build();
    PlaceDesign();
    // Thirteen records need two sheets of twelve, so a second next stays on sheet 1.
    nTotalRecords = 13;
    LayOut(false);
    wxCommandEvent next(wxEVT_MENU, ID_NEXT_PAGE);
    wxCommandEvent previous(wxEVT_MENU, ID_PREVIOUS_PAGE);
    m_frame->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(nCurrentPage, 1);
    m_frame->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(nCurrentPage, 1);
    ExpectSheet(Paint()); // only cell (0, 0), record 12, holds the design
    m_frame->GetEventHandler()->ProcessEvent(previous);
    // Two presses back stop at the first sheet.
    m_frame->GetEventHandler()->ProcessEvent(previous);
    EXPECT_EQ(nCurrentPage, 0);

    // Twelve records fill one sheet exactly, so next has nowhere to go.
    nTotalRecords = 12;
    m_frame->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ(nCurrentPage, 0);
}

TEST_F(FramePaintTest, TextIsDrawnAtItsPositionInTheLabelView)
{
    Build();
    LayOut(true);
    m_frame->m_objects.push_back(std::make_unique<CTruetypeFont>(LabelPoint(0.3, 1.2), wxT("DejaVu Sans"), 24,
                                                                 wxT("quick brown fox")));
    const wxImage image = Paint();
    // Ink must appear in the 0.3 band from the text's position, and almost none in the same band
    // 0.8 higher.
    EXPECT_GT(DarkShare(image, dCanvasOriginX, dCanvasOriginY, 0.3, 1.2, 1.2, 0.3), 0.01);
    EXPECT_LT(DarkShare(image, dCanvasOriginX, dCanvasOriginY, 0.3, 0.4, 1.2, 0.3), 0.001);
}
