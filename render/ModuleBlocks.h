#pragma once

// The dark modules of a two-dimensional symbol gathered into few rectangles, so that a back end fills a
// few hundred rectangles per symbol rather than one per module, and painted as one shape.

#include <cstddef>
#include <vector>

#include "objects/CBarcode.h"

class BarTarget;

// A rectangle of dark cells in cell units: its first column and row and its size in cells. The cells of
// QR Code, Data Matrix and Aztec Code are their modules; a PDF417 cell is a module wide and four high.
struct ModuleBlock {
    int column, row, columns, rows;
};

// Every dark cell (value 1) of a grid of rows x columns cells, row r starting at cells + r x stride,
// covered exactly once: each horizontal run of dark cells in a row is one block, and a run that covers the
// same columns as a run of the row above extends that run's block downward.
std::vector<ModuleBlock> DarkCellBlocks(const unsigned char* cells, int rows, int columns, size_t stride);

// The dark modules (matrix byte 1) of the first `rows` x `columns` modules of the matrix as blocks.
std::vector<ModuleBlock>
DarkModuleBlocks(const unsigned char (&matrix)[ModuleMatrixRows][ModuleMatrixColumns], int rows, int columns);

// Paints the blocks from the symbol's top-left corner, turned with the barcode, as one shape; a cell is
// CBarcode::m_moduleWidth wide and cellModules module widths high. Every edge is placed from its column or
// row index, so that touching blocks meet on one edge whatever the module width.
void PaintModuleBlocks(CBarcode& barcode, BarTarget& target, const std::vector<ModuleBlock>& blocks,
                       int cellModules);
