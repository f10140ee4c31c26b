#include "render/Pdf417Draw.h"

#include <cstring>

#include "objects/CBarcode.h"
#include "render/BarTarget.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

// Builds the symbol afresh and sizes its modules to the barcode's width. A failure is not reported: the
// cleared matrix text then paints nothing.
void BuildPdf417(CBarcode& barcode)
{
    barcode.m_inputMode = INPUT_MODE_BYTES;
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    std::memset(barcode.m_matrixText, 0, sizeof barcode.m_matrixText);
    const wxString data = barcode.m_data;
    const int length = static_cast<int>(std::strlen(data.utf8_str()));
    Pdf417Context context;
    context.Encode(barcode, data, length);
    // After a failed build the previous symbol's width still sizes the modules.
    if (barcode.m_columns > 0)
        barcode.m_moduleWidth = barcode.m_width / barcode.m_columns;
}

int HexValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

void DrawPdf417Symbol(CBarcode& barcode, BarTarget& target)
{
    BuildPdf417(barcode);
    PaintPdf417MatrixText(barcode, target);
}

} // namespace

void PaintPdf417MatrixText(CBarcode& barcode, BarTarget& target)
{
    if (barcode.m_matrixText[0] == '\0')
        return;
    barcode.GetOutline();
    target.BeginTurned();
    const double m = barcode.m_moduleWidth;
    const float cellHeight = static_cast<float>(4 * m);
    float bandTop = 0;
    float x = 0;
    for (const char* c = barcode.m_matrixText; *c != '\0' && c < barcode.m_matrixText + MatrixTextSize; ++c) {
        if (*c == 'Z') {
            bandTop += 4 * cellHeight;
            x = 0;
            continue;
        }
        const int digit = HexValue(*c);
        for (int cell = 0; cell < 4; ++cell)
            if (digit & (8 >> cell))
                target.Bar(barcode.m_origin.x + x, barcode.m_origin.y + bandTop + cell * cellHeight, m,
                           cellHeight);
        x += static_cast<float>(m);
    }
}

void CBarcode::DrawPDF417(wxGraphicsContext* gc, double cellX, double cellY)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    DrawPdf417Symbol(*this, target);
}

void CBarcode::DrawPDF417ForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    DrawPdf417Symbol(*this, target);
}

void CBarcode::DrawPDF417ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    DrawPdf417Symbol(*this, target);
}
