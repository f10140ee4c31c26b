#pragma once

// The dark modules of a two-dimensional symbol gathered into few rectangles, so that a back end fills a
// few hundred rectangles per symbol rather than one per module.

#include <vector>

#include "objects/CBarcode.h"

// A rectangle of dark modules in module units: its first column and row and its size in modules.
struct ModuleBlock {
    int column, row, columns, rows;
};

// Every dark module (matrix byte 1) of the first `rows` x `columns` modules covered exactly once: each
// horizontal run of dark modules in a row is one block, and a run that covers the same columns as a
// run of the row above extends that run's block downward.
std::vector<ModuleBlock>
DarkModuleBlocks(const unsigned char (&matrix)[ModuleMatrixRows][ModuleMatrixColumns], int rows, int columns);
