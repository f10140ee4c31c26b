#include "symbols2d/AztecPlacement.h"

#include <algorithm>
#include <cstdlib>

#include "symbols2d/AztecTables.h"

namespace
{

// Marks the finder rings out to `finderRadius` around the centre, the orientation marks on the ring
// one further out and that ring's mode-message positions, `perSide` of them on each side clockwise
// from the top-left, skipping the centre line when `skipCentre` (full range, whose grid crosses it).
void PlaceCore(std::vector<int>& map, int size, int centre, int finderRadius, int perSide, int firstModeValue,
               bool skipCentre)
{
    auto at = [&](int row, int column) -> int& { return map[row * size + column]; };
    for (int r = centre - finderRadius; r <= centre + finderRadius; ++r)
        for (int c = centre - finderRadius; c <= centre + finderRadius; ++c)
            at(r, c) = std::max(std::abs(r - centre), std::abs(c - centre)) % 2 == 0 ? 1 : 0;

    const int low = centre - finderRadius - 1;
    const int high = centre + finderRadius + 1;
    // Three marks at the top-left corner, two at the top-right, one at the bottom-right.
    at(low, low) = at(low, low + 1) = at(low + 1, low) = 1;
    at(low, high) = at(low + 1, high) = 1;
    at(high - 1, high) = 1;

    // Positions along one side from its start, past the corner and the module beside it.
    std::vector<int> offsets;
    for (int k = 2; static_cast<int>(offsets.size()) < perSide; ++k)
        if (!skipCentre || low + k != centre)
            offsets.push_back(k);
    int value = firstModeValue;
    for (int k : offsets)
        at(low, low + k) = value++;
    for (int k : offsets)
        at(low + k, high) = value++;
    for (int k : offsets)
        at(high, high - k) = value++;
    for (int k : offsets)
        at(high - k, low) = value++;
}

// A coordinate of the full-range layers (0 to 140) in the map, stepping over the grid lines.
int Across(int x)
{
    return x <= 10 ? x : x + (x - 11) / 15 + 1;
}

std::vector<int> BuildCompactMap()
{
    const int size = AztecCompactMapSize;
    std::vector<int> map(static_cast<size_t>(size * size), 0);
    auto at = [&](int row, int column) -> int& { return map[row * size + column]; };
    for (int i = 0; i < 4; ++i) {
        const int h = 13 + 4 * i;
        int n = 88 * i + 16 * i * i + 2;
        for (int k = 0; k < h; ++k, n += 2) {
            at(7 - 2 * i, 8 - 2 * i + k) = n;
            at(6 - 2 * i, 8 - 2 * i + k) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(8 - 2 * i + k, 19 + 2 * i) = n;
            at(8 - 2 * i + k, 20 + 2 * i) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(19 + 2 * i, 18 + 2 * i - k) = n;
            at(20 + 2 * i, 18 + 2 * i - k) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(18 + 2 * i - k, 7 - 2 * i) = n;
            at(18 + 2 * i - k, 6 - 2 * i) = n + 1;
        }
    }
    PlaceCore(map, size, 13, 4, 7, AztecCompactModeBit + 2, false);
    return map;
}

} // namespace

void AztecBuildMap(std::vector<int>& map, int layers)
{
    const int size = AztecFullRangeMapSize;
    const int centre = size / 2;
    map.assign(static_cast<size_t>(size * size), 0);
    auto at = [&](int row, int column) -> int& { return map[row * size + column]; };
    for (int i = 0; i < layers; ++i) {
        const int h = 16 + 4 * i;
        int n = 112 * i + 16 * i * i + 2;
        for (int k = 0; k < h; ++k, n += 2) {
            at(Across(63 - 2 * i), Across(64 - 2 * i + k)) = n;
            at(Across(62 - 2 * i), Across(64 - 2 * i + k)) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(Across(64 - 2 * i + k), Across(78 + 2 * i)) = n;
            at(Across(64 - 2 * i + k), Across(79 + 2 * i)) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(Across(78 + 2 * i), Across(77 + 2 * i - k)) = n;
            at(Across(79 + 2 * i), Across(77 + 2 * i - k)) = n + 1;
        }
        for (int k = 0; k < h; ++k, n += 2) {
            at(Across(77 + 2 * i - k), Across(63 - 2 * i)) = n;
            at(Across(77 + 2 * i - k), Across(62 - 2 * i)) = n + 1;
        }
    }
    PlaceCore(map, size, centre, 6, 10, AztecFullRangeModeBit + 2, true);

    // The reference grid: every 16th row and column from the centre, dark on odd coordinates.
    const int first = AztecFullRangeMargin[layers - 1];
    for (int line = centre % 16; line < size; line += 16) {
        if (line < first || line > size - 1 - first)
            continue;
        for (int x = first; x <= size - 1 - first; ++x) {
            at(line, x) = x % 2;
            at(x, line) = x % 2;
        }
    }
}

const std::vector<int>& AztecCompactMap()
{
    static const std::vector<int> map = BuildCompactMap();
    return map;
}
