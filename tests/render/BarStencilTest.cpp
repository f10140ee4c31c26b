// Bars on the module grid become stencils of that grid, and anything off it is left to be filled as
// rectangles.

#include <gtest/gtest.h>

#include "render/BarStencil.h"

namespace
{

std::vector<unsigned char> Cells(const char* pattern)
{
    std::vector<unsigned char> cells;
    for (const char* c = pattern; *c; ++c)
        cells.push_back(*c == '1');
    return cells;
}

TEST(BarStencil, LinearBarsMakeOneRowOfModules)
{
    const double m = 0.013;
    // Bars of 2, 1 and 3 modules at modules 0, 3 and 5, from x 0.25.
    const std::vector<BarRect> bars = {
        {0.25, 0.1, 2 * m, 0.5}, {0.25 + 3 * m, 0.1, m, 0.5}, {0.25 + 5 * m, 0.1, 3 * m, 0.5}};
    const std::vector<BarStencil> stencils = StencilsOfBars(bars, m);
    ASSERT_EQ(stencils.size(), 1u);
    EXPECT_DOUBLE_EQ(stencils[0].x, 0.25);
    EXPECT_DOUBLE_EQ(stencils[0].y, 0.1);
    EXPECT_DOUBLE_EQ(stencils[0].cellWidth, m);
    EXPECT_DOUBLE_EQ(stencils[0].cellHeight, 0.5);
    EXPECT_EQ(stencils[0].rows, 1);
    EXPECT_EQ(stencils[0].cells, Cells("11010111"));
}

TEST(BarStencil, TwoBarHeightsMakeTwoRows)
{
    const double m = 0.01;
    const std::vector<BarRect> bars = {{0, 0, m, 1.0}, {2 * m, 0, m, 0.905}, {4 * m, 0, m, 1.0}};
    const std::vector<BarStencil> stencils = StencilsOfBars(bars, m);
    ASSERT_EQ(stencils.size(), 2u);
    EXPECT_DOUBLE_EQ(stencils[0].cellHeight, 1.0);
    EXPECT_EQ(stencils[0].cells, Cells("10001"));
    EXPECT_DOUBLE_EQ(stencils[1].cellHeight, 0.905);
    EXPECT_EQ(stencils[1].cells, Cells("00100"));
}

TEST(BarStencil, ModuleBlocksMakeOneGridOfSquareModules)
{
    const double m = 0.02;
    // Blocks of a 3 x 3 symbol: the top row whole, two modules down the left, one module at (2, 2).
    const std::vector<BarRect> bars = {{1, 2, 3 * m, m}, {1, 2 + m, m, 2 * m}, {1 + 2 * m, 2 + 2 * m, m, m}};
    const std::vector<BarStencil> stencils = StencilsOfBars(bars, m);
    ASSERT_EQ(stencils.size(), 1u);
    EXPECT_EQ(stencils[0].columns, 3);
    EXPECT_EQ(stencils[0].rows, 3);
    EXPECT_DOUBLE_EQ(stencils[0].cellHeight, m);
    EXPECT_EQ(stencils[0].cells, Cells("111100101"));
}

TEST(BarStencil, BarsOffTheGridAreLeftAsRectangles)
{
    const double m = 0.01;
    // A wide bar of 2.5 modules, as a wide-to-narrow ratio of 2.5 makes.
    EXPECT_TRUE(StencilsOfBars({{0, 0, m, 1}, {2 * m, 0, 2.5 * m, 1}, {5 * m, 0, m, 1}}, m).empty());
    EXPECT_TRUE(StencilsOfBars({}, m).empty());
    EXPECT_TRUE(StencilsOfBars({{0, 0, m, 1}}, 0.0).empty());
    // More rows than a linear symbol has, with tops off the grid.
    std::vector<BarRect> ragged;
    for (int k = 0; k < 6; ++k)
        ragged.push_back(BarRect{2 * k * m, 0.001 * k, m, 1});
    EXPECT_TRUE(StencilsOfBars(ragged, m).empty());
}

} // namespace
