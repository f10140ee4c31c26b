#include "render/BarStencil.h"

#include <algorithm>
#include <cmath>

namespace
{

// An edge within this share of a module of a grid line lies on it: the painters place every edge at a
// sum of whole module widths, which rounding moves by far less.
constexpr double OnGrid = 1e-3;
// Linear symbols have one row of bars, UPC/EAN two heights and an add-on a third.
constexpr size_t MaxBarRows = 4;

// The whole number of modules from origin to v, or -1 when v lies off the grid.
long long ModulesTo(double v, double origin, double module)
{
    const double modules = (v - origin) / module;
    const double whole = std::round(modules);
    return std::fabs(modules - whole) <= OnGrid && whole >= 0 ? static_cast<long long>(whole) : -1;
}

bool SameLength(double a, double b, double module)
{
    return std::fabs(a - b) <= OnGrid * module;
}

struct Span {
    long long first, end;
};

// One grid of square cells for bars whose top and bottom edges all lie on the module grid; empty when
// one does not.
std::vector<BarStencil> ModuleGrid(const std::vector<BarRect>& bars, const std::vector<Span>& spans,
                                   double left, double top, long long columns, double module)
{
    long long rows = 0;
    std::vector<Span> rowSpans;
    rowSpans.reserve(bars.size());
    for (const BarRect& bar : bars) {
        const long long first = ModulesTo(bar.y, top, module);
        const long long end = ModulesTo(bar.y + bar.h, top, module);
        if (first < 0 || end <= first)
            return {};
        rowSpans.push_back(Span{first, end});
        rows = std::max(rows, end);
    }
    if (columns * rows > MaxStencilCells)
        return {};
    BarStencil grid{left,
                    top,
                    module,
                    module,
                    static_cast<int>(columns),
                    static_cast<int>(rows),
                    std::vector<unsigned char>(static_cast<size_t>(columns * rows), 0)};
    for (size_t k = 0; k < bars.size(); ++k)
        for (long long row = rowSpans[k].first; row < rowSpans[k].end; ++row)
            std::fill(grid.cells.begin() + row * columns + spans[k].first,
                      grid.cells.begin() + row * columns + spans[k].end, 1);
    return {std::move(grid)};
}

} // namespace

std::vector<BarStencil> StencilsOfBars(const std::vector<BarRect>& bars, double module)
{
    if (bars.empty() || !(module > 0) || !std::isfinite(module))
        return {};
    double left = bars.front().x, top = bars.front().y, right = left;
    for (const BarRect& bar : bars) {
        left = std::min(left, bar.x);
        top = std::min(top, bar.y);
        right = std::max(right, bar.x + bar.w);
    }
    const long long columns = ModulesTo(right, left, module);
    if (columns <= 0)
        return {};

    // Columns of each bar, and the rows of bars by (top, height).
    std::vector<Span> spans;
    spans.reserve(bars.size());
    std::vector<BarRect> barRows; // x unused: top and height of each row
    std::vector<size_t> rowOfBar;
    rowOfBar.reserve(bars.size());
    for (const BarRect& bar : bars) {
        const long long first = ModulesTo(bar.x, left, module);
        const long long end = ModulesTo(bar.x + bar.w, left, module);
        if (first < 0 || end <= first)
            return {};
        spans.push_back(Span{first, end});
        // Past a few rows the bars are a two-dimensional symbol's blocks: no need to go on counting.
        if (barRows.size() > MaxBarRows)
            continue;
        size_t row = 0;
        while (row < barRows.size() &&
               !(SameLength(barRows[row].y, bar.y, module) && SameLength(barRows[row].h, bar.h, module)))
            ++row;
        if (row == barRows.size())
            barRows.push_back(BarRect{0, bar.y, 0, bar.h});
        rowOfBar.push_back(row);
    }

    if (barRows.size() > 1) {
        std::vector<BarStencil> grid = ModuleGrid(bars, spans, left, top, columns, module);
        if (!grid.empty())
            return grid;
    }
    if (barRows.size() <= MaxBarRows) {
        std::vector<BarStencil> stencils;
        if (columns * static_cast<long long>(barRows.size()) > MaxStencilCells)
            return {};
        for (const BarRect& row : barRows)
            stencils.push_back(BarStencil{left, row.y, module, row.h, static_cast<int>(columns), 1,
                                          std::vector<unsigned char>(static_cast<size_t>(columns), 0)});
        for (size_t k = 0; k < bars.size(); ++k)
            std::fill(stencils[rowOfBar[k]].cells.begin() + spans[k].first,
                      stencils[rowOfBar[k]].cells.begin() + spans[k].end, 1);
        return stencils;
    }

    return {};
}
