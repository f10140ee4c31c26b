#include "render/Pdf417Draw.h"

#include "objects/CBarcode.h"
#include "render/BarTarget.h"

namespace
{

int HexValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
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
    std::vector<BarRect> bars;
    for (const char* c = barcode.m_matrixText; *c != '\0' && c < barcode.m_matrixText + MatrixTextSize; ++c) {
        if (*c == 'Z') {
            bandTop += 4 * cellHeight;
            x = 0;
            continue;
        }
        const int digit = HexValue(*c);
        for (int cell = 0; cell < 4; ++cell)
            if (digit & (8 >> cell))
                bars.push_back(BarRect{barcode.m_origin.x + x,
                                       barcode.m_origin.y + bandTop + cell * cellHeight, m, cellHeight});
        x += static_cast<float>(m);
    }
    // One shape: the wide start and stop bars and every other run of bars stay whole in any rasteriser.
    target.Bars(bars);
}
