#include "render/ModuleBlocks.h"

#include <algorithm>

std::vector<ModuleBlock>
DarkModuleBlocks(const unsigned char (&matrix)[ModuleMatrixRows][ModuleMatrixColumns], int rows, int columns)
{
    rows = std::min(rows, ModuleMatrixRows);
    columns = std::min(columns, ModuleMatrixColumns);
    std::vector<ModuleBlock> blocks;
    // Blocks that reach the row above, in column order; the ones the current row continues move on to
    // `next`, the others are finished.
    std::vector<ModuleBlock> open, next;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* line = matrix[row];
        size_t above = 0;
        next.clear();
        for (int column = 0; column < columns;) {
            if (line[column] != 1) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && line[column] == 1)
                ++column;
            const int width = column - first;
            while (above < open.size() && open[above].column < first)
                blocks.push_back(open[above++]);
            if (above < open.size() && open[above].column == first && open[above].columns == width) {
                ++open[above].rows;
                next.push_back(open[above++]);
            } else {
                next.push_back(ModuleBlock{first, row, width, 1});
            }
        }
        blocks.insert(blocks.end(), open.begin() + static_cast<long>(above), open.end());
        open.swap(next);
    }
    blocks.insert(blocks.end(), open.begin(), open.end());
    return blocks;
}
