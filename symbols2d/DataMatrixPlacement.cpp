#include "symbols2d/DataMatrixPlacement.h"

namespace
{

struct Placement {
    std::vector<int>& array;
    int rows;
    int columns;
};

// Places bit `bit` (1 the most significant, 8 the least) of codeword `codeword` at a position that may
// lie outside the area; such positions wrap around to the opposite edge, shifted as the standard says.
void PlaceModule(Placement& p, int row, int column, int codeword, int bit)
{
    if (row < 0) {
        row += p.rows;
        column += 4 - ((p.rows + 4) % 8);
    }
    if (column < 0) {
        column += p.columns;
        row += 4 - ((p.columns + 4) % 8);
    }
    // Some rectangular-extension areas wrap a row past the bottom edge.
    if (row >= p.rows)
        row -= p.rows;
    p.array[row * p.columns + column] = codeword * 8 + (8 - bit);
}

// The utah-shaped codeword whose bit 8 lies at (row, column).
void DataMatrixPlaceBlock(Placement& p, int row, int column, int codeword)
{
    PlaceModule(p, row - 2, column - 2, codeword, 1);
    PlaceModule(p, row - 2, column - 1, codeword, 2);
    PlaceModule(p, row - 1, column - 2, codeword, 3);
    PlaceModule(p, row - 1, column - 1, codeword, 4);
    PlaceModule(p, row - 1, column, codeword, 5);
    PlaceModule(p, row, column - 2, codeword, 6);
    PlaceModule(p, row, column - 1, codeword, 7);
    PlaceModule(p, row, column, codeword, 8);
}

// The four corner codewords, bit 1 first; a negative coordinate counts from the far edge (-1 the last
// row or column).
using CornerShape = int[8][2];
const CornerShape DataMatrixCornerA = {{-1, 0}, {-1, 1}, {-1, 2}, {0, -2},
                                       {0, -1}, {1, -1}, {2, -1}, {3, -1}};
const CornerShape DataMatrixCornerB = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -4},
                                       {0, -3}, {0, -2}, {0, -1}, {1, -1}};
const CornerShape DataMatrixCornerC = {{-3, 0}, {-2, 0}, {-1, 0}, {0, -2},
                                       {0, -1}, {1, -1}, {2, -1}, {3, -1}};
const CornerShape DataMatrixCornerD = {{-1, 0}, {-1, -1}, {0, -3}, {0, -2},
                                       {0, -1}, {1, -3},  {1, -2}, {1, -1}};

void DataMatrixPlaceCorner(Placement& p, const CornerShape& shape, int codeword)
{
    for (int bit = 0; bit < 8; ++bit) {
        const int row = shape[bit][0] < 0 ? p.rows + shape[bit][0] : shape[bit][0];
        const int column = shape[bit][1] < 0 ? p.columns + shape[bit][1] : shape[bit][1];
        PlaceModule(p, row, column, codeword, bit + 1);
    }
}

} // namespace

void DataMatrixPlacement(std::vector<int>& array, int rows, int columns)
{
    Placement p{array, rows, columns};
    auto empty = [&](int row, int column) { return array[row * columns + column] == 0; };

    int codeword = 1;
    int row = 4;
    int column = 0;
    do {
        // The corner cases start where a sweep would leave the area at the bottom-left corner.
        if (row == rows && column == 0)
            DataMatrixPlaceCorner(p, DataMatrixCornerA, codeword++);
        if (row == rows - 2 && column == 0 && columns % 4 != 0)
            DataMatrixPlaceCorner(p, DataMatrixCornerB, codeword++);
        if (row == rows - 2 && column == 0 && columns % 8 == 4)
            DataMatrixPlaceCorner(p, DataMatrixCornerC, codeword++);
        if (row == rows + 4 && column == 2 && columns % 8 == 0)
            DataMatrixPlaceCorner(p, DataMatrixCornerD, codeword++);

        // Diagonal sweep up and to the right.
        do {
            if (row < rows && column >= 0 && empty(row, column))
                DataMatrixPlaceBlock(p, row, column, codeword++);
            row -= 2;
            column += 2;
        } while (row >= 0 && column < columns);
        row += 1;
        column += 3;

        // Diagonal sweep down and to the left.
        do {
            if (row >= 0 && column < columns && empty(row, column))
                DataMatrixPlaceBlock(p, row, column, codeword++);
            row += 2;
            column -= 2;
        } while (row < rows && column >= 0);
        row += 3;
        column += 1;
    } while (row < rows || column < columns);

    // An area whose size is not a whole number of codewords keeps two fixed dark modules.
    if (empty(rows - 1, columns - 1)) {
        array[(rows - 1) * columns + columns - 1] = 1;
        array[(rows - 2) * columns + columns - 2] = 1;
    }
}
