/*
 * Builds the shared fixtures of the output tests. The first is a two-barcode design whose geometry
 * is copied from the global label size when it is constructed. The second writes a
 * one-label-per-sheet layout into the global layout settings. The rest are helpers that crop grey
 * images, write a gradient PNG and export one label through the image export. A TestDesign must
 * therefore be made after the label size is set. Each of its drawing calls rewrites both data
 * texts for its record before drawing, so one instance serves a whole run.
 */
#include "OutputTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <wx/image.h>

#include "app/logic/DesignDrawing.h"
#include "app/logic/ImageExport.h"
#include "objects/LayoutSettings.h"
#include "support/PdfRender.h"

TestDesign::TestDesign()
    : code128(std::make_unique<CBarcode>(LabelPoint(0.1 * dLabelWidth, 0.1 * dLabelHeight), SYMBOLOGY_CODE128,
                                         wxT("R0"))),
      qrCode(std::make_unique<CBarcode>(LabelPoint(0.66 * dLabelWidth, 0.1 * dLabelHeight), SYMBOLOGY_QR_CODE,
                                        wxT("Record 0")))
{
    code128->m_width = 0.46 * dLabelWidth;
    code128->m_height = 0.5 * dLabelHeight;
    code128->m_fontSize = 8;
    // The QR symbol stays square and must fit both the width right of its corner and the label's
    // height. For 58 x 36 this gives min(15.08, 21.6) = 15.08, so the symbol ends at 0.92 of the
    // width.
    const double side = std::min(0.26 * dLabelWidth, 0.6 * dLabelHeight);
    qrCode->m_width = qrCode->m_height = side;
}

void TestDesign::DrawForOutput(wxGraphicsContext* gc, double x, double y, long long record)
{
    // The texts are set before either symbol draws, so both always show the record being drawn.
    SetRecord(record);
    code128->DrawForOutput(gc, x, y);
    qrCode->DrawForOutput(gc, x, y);
}

void TestDesign::DrawToPdf(PdfDocument& pdf, double x, double y, long long record)
{
    SetRecord(record);
    code128->DrawToPdf(&pdf, x, y);
    qrCode->DrawToPdf(&pdf, x, y);
}

void TestDesign::SetRecord(long long record)
{
    code128->m_data = wxString::FromUTF8(Code128Text(record));
    qrCode->m_data = wxString::FromUTF8(QrText(record));
}

GreyImage Crop(const GreyImage& image, int left, int top, int width, int height)
{
    GreyImage part;
    left = std::max(0, left);
    top = std::max(0, top);
    // The size is clipped to what lies right of and below the corner, and never goes below zero.
    // For example, on a 100-pixel-wide image, left 90 and width 20 give 10 columns. A rectangle
    // wholly outside gives an empty image.
    part.width = std::max(0, std::min(width, image.width - left));
    part.height = std::max(0, std::min(height, image.height - top));
    part.pixels.resize(static_cast<size_t>(part.width) * part.height);
    // Rows are copied one at a time because the part's row length differs from the source's.
    for (int y = 0; y < part.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<long>(top + y) * image.width + left, part.width,
                    part.pixels.begin() + static_cast<long>(y) * part.width);
    return part;
}

void OneLabelSheets(int records, const LabelAloneOnSheet& label)
{
    bUseMetric = label.metric;
    dLabelWidth = label.width;
    dLabelHeight = label.height;
    // The sheet is the label plus the margin on both sides: 58 + 2 * 2 = 62 and 36 + 2 * 2 = 40
    // for SmallMetricLabel.
    dSheetWidth = label.width + 2 * label.margin;
    dSheetHeight = label.height + 2 * label.margin;
    nLayoutColumn = nLayoutRow = 1;
    dSheetLeftMargin = dSheetRightMargin = dSheetTopMargin = dSheetBottomMargin = label.margin;
    dSheetHorizontalSpace = dSheetVerticalSpace = 0.0;
    // With one column and one row, each record takes a sheet of its own.
    nTotalRecords = records;
}

void ExpectOneLabelSheetsPdf(const std::string& path, int pages)
{
    SCOPED_TRACE(path);
    int status = -1;
    // stderr is merged into the captured text, so qpdf's complaints appear in the failure message.
    const std::string check = RunAndCapture("qpdf --check '" + path + "' 2>&1", &status);
    EXPECT_EQ(status, 0) << check;
    const std::string info = PdfInfo(path);
    EXPECT_NE(info.find("Creator:         Quillon"), std::string::npos) << info;
    // These are the 62 x 40 mm sheet's points at 72 / 25.4 per millimetre, so this check holds
    // only for SmallMetricLabel runs.
    EXPECT_NE(info.find("Page size:       175.748 x 113.386 pts"), std::string::npos) << info;
    EXPECT_EQ(PdfPageCount(path), pages);
}

bool WriteGradientPicture(const wxString& path)
{
    wxImage image(240, 160);
    image.InitAlpha();
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 240; ++x) {
            // Red follows x, green runs 0 to 238 down the rows, and blue wraps every 256 of x * y.
            // Rows 60 to 79 are half transparent.
            image.SetRGB(x, y, static_cast<unsigned char>(x), static_cast<unsigned char>(y * 3 / 2),
                         static_cast<unsigned char>((x * y) % 256));
            image.SetAlpha(x, y, y >= 60 && y < 80 ? 128 : 255);
        }
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

GreyImage ExportedLabelAsGrey(const DesignObjects& design)
{
    const std::string png = TemporaryPath("_label.png");
    wxString error;
    const ImageResult result = RenderLabelToBitmap(
        wxString::FromUTF8(png), 0,
        [&](wxGraphicsContext* gc, long long record) {
            // The cell is drawn at the bitmap's origin, so the PNG holds just the label.
            DrawLabelCellForOutput(gc, design, nullptr, 0, 0, static_cast<int>(record));
            return true;
        },
        &error);
    EXPECT_EQ(result, ImageResult::Written) << error;
    // EXPECT_EQ has already failed the test, so the caller gets an empty image rather than reading
    // a missing file.
    if (result != ImageResult::Written)
        return GreyImage();
    const GreyImage image = LoadPngAsGrey(png);
    // The temporary PNG is deleted once it has been read into memory.
    std::remove(png.c_str());
    return image;
}
