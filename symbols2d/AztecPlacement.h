#pragma once

// Where each bit of an Aztec Code symbol goes: the maps of the compact and full-range symbols.

#include <vector>

// Map values: 0 a light module, 1 a dark one, v of 2 or more bit v - 2 of the placed bit sequence
// (the codewords reversed, then the mode message from AztecCompactModeBit or AztecFullRangeModeBit).
constexpr int AztecCompactModeBit = 1998;
constexpr int AztecFullRangeModeBit = 19998;
constexpr int AztecFullRangeMapSize = 151;
constexpr int AztecCompactMapSize = 27;

// Fills `map` (AztecFullRangeMapSize squared values, row by row) for a full-range symbol of 1 to 32
// layers: finder, orientation marks, mode message, the data layers in use and the reference grid.
// The symbol is the centred square of 151 - 2 x AztecFullRangeMargin[layers - 1] modules.
void AztecBuildMap(std::vector<int>& map, int layers);

// The map of the compact symbol of 4 layers (AztecCompactMapSize squared values); a symbol of fewer
// layers is its centred square of 11 + 4 x layers modules.
const std::vector<int>& AztecCompactMap();
