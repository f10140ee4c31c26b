#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/string.h>

#include "objects/CLine.h"

class PdfDocument;

// Look of the table's lines. The first three repeat a pattern picture along the line and are the ones
// the table panel offers; the others have no picture and draw nothing, only a pen style.
enum TableLineStyle {
    TABLE_SCALLOP = 0,
    TABLE_WAVE = 1,
    TABLE_ZIGZAG = 2,
    TABLE_SOLID = 3,
    TABLE_SHORT_DASH = 4,
    TABLE_DOT = 5,
    TABLE_DOT_DASH = 6,
    TABLE_LONG_DASH = 7,
    TABLE_USER_DASH = 8,
};

// Relative path of the style's pattern picture ("\image\wave.png"); empty for styles without one.
wxString TablePatternPath(int style);

// A list of the table's lines, which the table owns.
using LineList = std::vector<std::unique_ptr<CLine>>;

// The label's one table of ruled lines. It owns its lines.
class CTable : public CObject
{
  public:
    CTable() = default;
    CTable(const CTable&) = delete;

    // Screen back end; the cell origin in canvas pixels. Bands m_lineWidth inches thick at the canvas's
    // scale, as printed.
    void Draw(wxGraphicsContext* gc, double cellX, double cellY);
    // Printer and image back end; the cell origin in output pixels.
    void DrawForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    // PDF back end on the export worker; the cell origin in document units, pointsPerUnit 72 for inch
    // and 72 / 25.4 for mm. The pattern is handed to the document from memory; the table is written into
    // the document once and placed on every label.
    void DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double pointsPerUnit);
    // One line from start to end (document units) tiled with the pattern, thickness in document units;
    // the tile width follows the pattern's aspect. patternKey names the pattern's contents in the document.
    // Throws std::runtime_error naming the cause when the document cannot take the pattern.
    static void DrawPatternLineToPdf(PdfDocument* pdf, const wxImage& pattern, const std::string& patternKey,
                                     const LabelPoint& start, const LabelPoint& end, double thickness);
    // A black pen of the style (TableLineStyle) and the width truncated to whole pixels.
    static wxGraphicsPen MakeLinePen(wxGraphicsContext* gc, int style, double width);

    // Multiplies both coordinates of every end point by 25.4 (toMetric) or by 1 / 25.4; the line
    // width, a thickness in inches, stays.
    void ConvertUnits(bool toMetric);
    // Deletes every line of both lists and empties them; no line is selected afterwards.
    void ClearLines();

    int m_lineStyle = TABLE_WAVE;
    double m_lineWidth = 0.1;                   // inches in both unit modes
    LineList m_lines1;                          // vertical lines, kept sorted by x
    LineList m_lines2;                          // horizontal lines, kept sorted by y
    std::pair<int, int> m_selectedLine{-1, -1}; // list (0 vertical, 1 horizontal) and index; -1 when none
};

// A new table with the start values: wave style, width 0.1, no lines.
std::unique_ptr<CTable> MakeDefaultTable();
