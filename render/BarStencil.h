#pragma once

#include <vector>

#include "render/BarTarget.h"

// A grid of cells, each dark or light: the form in which the PDF back end writes a symbol's bars, as a
// 1-bit image of its exact module grid.
struct BarStencil {
    double x, y;                  // top-left corner in label units
    double cellWidth, cellHeight; // in label units
    int columns, rows;
    std::vector<unsigned char> cells; // row by row from the top, 1 dark
};

// The bars as stencils, when they lie on a grid of the module width: every bar's left and right edge a
// whole number of modules from the leftmost edge, and either every top and bottom edge a whole number
// of modules from the topmost edge, as the blocks of a two-dimensional symbol have (one stencil of
// square cells), or few different (top, height) pairs, as the bars of a linear symbol have (one stencil
// a row for each pair, its cells a module wide). One pair alone always makes one row. Empty when the bars fit
// neither, or would make a grid of more than MaxStencilCells cells; the caller then fills the rectangles
// themselves.
constexpr long long MaxStencilCells = 1 << 22;
std::vector<BarStencil> StencilsOfBars(const std::vector<BarRect>& bars, double module);
