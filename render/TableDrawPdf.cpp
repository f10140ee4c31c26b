// The table's PDF back end; it runs on the export worker and uses no window-system object.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "platform/PdfDocument.h"
#include "render/TableDraw.h"

namespace
{
// Pattern pixels per inch of band thickness in the PDF: the same in inch and mm mode, so thin bands in
// millimetre labels still get a picture (0.1 inch gives 60 pixels).
constexpr int PdfPatternPixelsPerInch = 600;

// Names the table's drawing in the document: the pattern, the thickness and every line's end points. The
// design cannot change while an export runs, so every label of a run gives the same name.
std::string TableDrawingKey(const CTable& table, const std::string& patternKey, double thickness)
{
    std::string key = "table " + patternKey + ' ';
    const auto append = [&key](double value) {
        char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        key.append(bytes, sizeof value);
    };
    append(thickness);
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list)
            if (line) {
                append(line->m_start.x);
                append(line->m_start.y);
                append(line->m_end.x);
                append(line->m_end.y);
            }
    return key;
}

// The box around every line's end points, widened by the band's thickness on each side.
PdfRect TableBounds(const CTable& table, double thickness)
{
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list)
            if (line)
                for (const LabelPoint& p : {line->m_start, line->m_end}) {
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    top = std::min(top, p.y);
                    bottom = std::max(bottom, p.y);
                }
    if (left > right)
        return PdfRect{0, 0, 0, 0};
    return PdfRect{left - thickness, top - thickness, right - left + 2 * thickness,
                   bottom - top + 2 * thickness};
}
} // namespace

void CTable::DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double pointsPerUnit)
{
    (void)pointsPerUnit; // the pattern's resolution is set per inch of thickness, whatever the unit
    if (!pdf)
        return;
    const wxString path = TablePatternPath(m_lineStyle);
    if (path.empty())
        return;
    const ScaledPattern pattern = LoadScaledImage(path, m_lineWidth, PdfPatternPixelsPerInch);
    if (!pattern.image)
        return;
    const double thickness = bUseMetric ? m_lineWidth * 25.4 : m_lineWidth;
    // The table is the same on every label: drawn once into the document and placed on each label.
    const bool placed = pdf->KeptDrawing(
        TableDrawingKey(*this, pattern.key, thickness), TableBounds(*this, thickness), cellX, cellY, [&] {
            for (const auto* list : {&m_lines1, &m_lines2})
                for (const auto& line : *list)
                    if (line)
                        DrawPatternLineToPdf(pdf, *pattern.image, pattern.key, line->m_start, line->m_end,
                                             thickness);
        });
    // Lines left out of a PDF that reads as complete: the export's part writer reports this instead.
    if (!placed)
        throw std::runtime_error("the table's lines could not be placed in the PDF");
}

void CTable::DrawPatternLineToPdf(PdfDocument* pdf, const wxImage& pattern, const std::string& patternKey,
                                  const LabelPoint& start, const LabelPoint& end, double thickness)
{
    TileRun run;
    if (!pdf || !pattern.IsOk() ||
        !TileRunAlong(start.x, start.y, end.x, end.y, thickness, pattern.GetWidth(), pattern.GetHeight(),
                      &run))
        return;
    pdf->StartTransform();
    // The page turns counter-clockwise for positive angles; the screen's y points down.
    pdf->Rotate(-run.angle * 180.0 / M_PI, start.x, start.y);
    // Whole tiles as one row of the picture, then the last one squeezed into what is left of the line.
    const double top = start.y - thickness / 2;
    const double wholeWidth = run.whole * run.tileWidth;
    const bool drawn =
        (run.whole == 0 ||
         pdf->PictureRow(pattern, patternKey, start.x, top, wholeWidth, thickness, run.tileWidth)) &&
        pdf->PictureRow(pattern, patternKey, start.x + wholeWidth, top, run.rest, thickness, run.rest);
    pdf->StopTransform();
    // A line left out would pass for a complete document: the export's part writer reports this instead.
    if (!drawn)
        throw std::runtime_error("a line of the table could not be drawn in the PDF: " +
                                 pdf->PictureFailure().utf8_string());
}
