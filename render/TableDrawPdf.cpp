// The table's PDF back end; it runs on the export worker and uses no window-system object.

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <wx/filefn.h>

#include "objects/CTable.h"
#include "objects/ImageUtils.h"
#include "objects/LayoutSettings.h"
#include "platform/PdfDocument.h"
#include "render/TableDraw.h"

namespace
{
// Pattern pixels per inch of band thickness in the PDF: the same in inch and mm mode, so thin bands in
// millimetre labels still get a picture (0.1 inch gives 60 pixels).
constexpr int PdfPatternPixelsPerInch = 600;
} // namespace

void CTable::DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double pointsPerUnit)
{
    (void)pointsPerUnit; // the pattern's resolution is set per inch of thickness, whatever the unit
    if (!pdf)
        return;
    const double thickness = bUseMetric ? m_lineWidth * 25.4 : m_lineWidth;
    const wxString pattern = TablePatternPath(m_lineStyle);
    m_patternBitmap =
        pattern.empty() ? wxImage() : LoadScaledImage(pattern, m_lineWidth, PdfPatternPixelsPerInch);
    if (m_pdfImagePath.empty()) {
        wxString error;
        m_pdfImagePath = SaveTemporaryPng(m_patternBitmap, &error);
        if (m_pdfImagePath.empty()) {
            const bool hadPattern = m_patternBitmap.IsOk();
            m_patternBitmap = wxImage();
            // Lines left out of a PDF that reads as complete: the export's part writer reports this.
            if (hadPattern)
                throw std::runtime_error("the table's lines could not be placed in the PDF: " +
                                         error.utf8_string());
            return;
        }
    }
    for (const auto* list : {&m_lines1, &m_lines2})
        for (const auto& line : *list)
            if (line)
                DrawPatternLineToPdf(pdf, m_pdfImagePath,
                                     LabelPoint(cellX + line->m_start.x, cellY + line->m_start.y),
                                     LabelPoint(cellX + line->m_end.x, cellY + line->m_end.y), thickness);
    wxRemoveFile(m_pdfImagePath);
    m_pdfImagePath.clear();
    m_patternBitmap = wxImage();
}

void CTable::DrawPatternLineToPdf(PdfDocument* pdf, const wxString& pngPath, const LabelPoint& start,
                                  const LabelPoint& end, double thickness)
{
    if (!pdf || pngPath.empty() || thickness <= 0 || !m_patternBitmap.IsOk() ||
        m_patternBitmap.GetHeight() <= 0)
        return;
    const double tileWidth = thickness * m_patternBitmap.GetWidth() / m_patternBitmap.GetHeight();
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    if (!(length > 0))
        return;
    // Whole tiles as one row of the picture, then the last one squeezed into what is left of the line.
    double whole = std::floor(length / tileWidth);
    if (whole * tileWidth >= length)
        whole -= 1;
    const double rest = length - whole * tileWidth;
    pdf->StartTransform();
    // The page turns counter-clockwise for positive angles; the screen's y points down.
    pdf->Rotate(-angle * 180.0 / M_PI, start.x, start.y);
    if (whole > 0)
        pdf->ImageRow(pngPath, start.x, start.y - thickness / 2, whole * tileWidth, thickness, tileWidth);
    pdf->ImageRow(pngPath, start.x + whole * tileWidth, start.y - thickness / 2, rest, thickness, rest);
    pdf->StopTransform();
}
