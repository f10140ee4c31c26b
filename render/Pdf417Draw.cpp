/*
 * Turns a PDF417 matrix text into a grid of cells, four rows per line and one column per
 * character, and gathers the grid's dark cells with DarkCellBlocks. PaintPdf417MatrixText uses the
 * blocks of the last build when that build wrote the same text, and otherwise derives them from
 * the text; either way cells are painted four modules high.
 */
#include "render/Pdf417Draw.h"

#include <algorithm>
#include <cstring>

#include "objects/CBarcode.h"
#include "render/MatrixSymbolBuild.h"

namespace
{

// '0', lowercase letters and any other character give 0, four light cells.
int HexValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

constexpr int CellsPerLine = 4;

} // namespace

std::vector<ModuleBlock> Pdf417CellBlocks(const char* matrixText, size_t size)
{
    const size_t length = strnlen(matrixText, size);
    int lines = 0;
    size_t widest = 0, lineStart = 0;
    // A first pass counts lines and the widest line so the grid is sized once.
    for (size_t k = 0; k < length; ++k)
        if (matrixText[k] == 'Z') {
            ++lines;
            widest = std::max(widest, k - lineStart);
            lineStart = k + 1;
        }
    // A last line without its 'Z'.
    if (lineStart < length) {
        ++lines;
        widest = std::max(widest, length - lineStart);
    }
    // An empty text, or one of only 'Z's, gives no blocks.
    if (widest == 0)
        return {};
    std::vector<unsigned char> cells(static_cast<size_t>(lines) * CellsPerLine * widest, 0);
    size_t line = 0, column = 0;
    for (size_t k = 0; k < length; ++k) {
        if (matrixText[k] == 'Z') {
            ++line;
            column = 0;
            continue;
        }
        const int digit = HexValue(matrixText[k]);
        // Example: 'A' is 10, binary 1010; 8 >> 0 and 8 >> 2 match, so cells 0 and 2 are dark.
        for (int cell = 0; cell < CellsPerLine; ++cell)
            if (digit & (8 >> cell))
                cells[(line * CellsPerLine + cell) * widest + column] = 1;
        ++column;
    }
    return DarkCellBlocks(cells.data(), lines * CellsPerLine, static_cast<int>(widest), widest);
}

void PaintPdf417MatrixText(CBarcode& barcode, BarTarget& target)
{
    if (barcode.m_matrixText[0] == '\0')
        return;
    // The build that wrote this text holds its blocks already.
    const MatrixSymbolBuild* kept = barcode.m_lastMatrixBuild.get();
    // The whole kept text must equal the record's text up to its zero byte or MatrixTextSize.
    const bool keptForText = kept && kept->key.symbology == MatrixSymbology::Pdf417 &&
                             kept->matrixText.compare(0, std::string::npos, barcode.m_matrixText,
                                                      strnlen(barcode.m_matrixText, MatrixTextSize)) == 0;
    if (keptForText)
        PaintModuleBlocks(barcode, target, kept->blocks, CellsPerLine);
    else
        PaintModuleBlocks(barcode, target, Pdf417CellBlocks(barcode.m_matrixText, MatrixTextSize),
                          CellsPerLine);
}
