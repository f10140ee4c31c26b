/*
 * Gathers a grid's dark cells into rectangles by letting each row's runs extend equal runs
 * directly above, then paints those rectangles through a BarTarget. DarkModuleBlocks applies the
 * gathering to the barcode's fixed module matrix; PaintModuleBlocks turns cell units into
 * positions from the barcode's origin and module width.
 */
#include "render/ModuleBlocks.h"

#include <algorithm>

#include "render/BarTarget.h"

std::vector<ModuleBlock> DarkCellBlocks(const unsigned char* cells, int rows, int columns, size_t stride)
{
    std::vector<ModuleBlock> blocks;
    // Blocks that reach the row above, in column order; the ones the current row continues move on to
    // `next`, the others are finished.
    std::vector<ModuleBlock> open, next;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* line = cells + static_cast<size_t>(row) * stride;
        size_t above = 0;
        next.clear();
        for (int column = 0; column < columns;) {
            // Only value 1 is dark; any other byte is light.
            if (line[column] != 1) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && line[column] == 1)
                ++column;
            const int width = column - first;
            // Open blocks are in column order, so one starting left of this run can no longer
            // continue and is finished. Example: open {column 0 width 3, column 5 width 2}, run at
            // column 5 width 2: the first is finished, the second grows to two rows.
            while (above < open.size() && open[above].column < first)
                blocks.push_back(open[above++]);
            // Same start but another width gives a new block; the open one stays at `above` and is
            // finished by a later run or below.
            if (above < open.size() && open[above].column == first && open[above].columns == width) {
                ++open[above].rows;
                next.push_back(open[above++]);
            } else {
                next.push_back(ModuleBlock{first, row, width, 1});
            }
        }
        // Open blocks that no run of this row continued are finished.
        blocks.insert(blocks.end(), open.begin() + static_cast<long>(above), open.end());
        open.swap(next);
    }
    blocks.insert(blocks.end(), open.begin(), open.end());
    return blocks;
}

std::vector<ModuleBlock>
DarkModuleBlocks(const unsigned char (&matrix)[ModuleMatrixRows][ModuleMatrixColumns], int rows, int columns)
{
    // rows and columns are clamped so the walk stays inside the matrix.
    return DarkCellBlocks(&matrix[0][0], std::min(rows, ModuleMatrixRows),
                          std::min(columns, ModuleMatrixColumns), ModuleMatrixColumns);
}

void PaintModuleBlocks(CBarcode& barcode, BarTarget& target, const std::vector<ModuleBlock>& blocks,
                       int cellModules)
{
    barcode.GetOutline();
    target.BeginTurned();
    const double cellWidth = barcode.m_moduleWidth;
    const double cellHeight = cellModules * cellWidth;
    const double x = barcode.m_origin.x, y = barcode.m_origin.y;
    std::vector<BarRect> bars;
    bars.reserve(blocks.size());
    for (const ModuleBlock& block : blocks) {
        const double left = x + block.column * cellWidth;
        const double top = y + block.row * cellHeight;
        // Example, cellWidth 0.3, columns 1 to 3: left x + 0.3, width (x + 1.2) - (x + 0.3).
        bars.push_back(BarRect{left, top, x + (block.column + block.columns) * cellWidth - left,
                               y + (block.row + block.rows) * cellHeight - top});
    }
    target.Bars(bars);
}
