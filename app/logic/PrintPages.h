#pragma once

#include <vector>

// Page arithmetic of printing: one page per sheet, label cells in printer pixels measured from the
// paper's edge. Reads LayoutSettings; lengths in the current unit.

// Pages of a print: one per sheet of the run, and one empty page when there is nothing to print.
int PrintPageCount();

// Output pixels per unit for a device of the given pixels per inch: divided by 25.4 in millimetres.
double OutputPixelsPerUnit(double pixelsPerInch);

// The sheet's size in millimetres, whatever the current unit.
struct SheetMillimetres {
    double width;
    double height;
};
SheetMillimetres SheetSizeInMillimetres();

// One label cell to print: its top-left corner in whole device pixels, the record it shows.
struct PrintCell {
    double x;
    double y;
    long long record;
};

// The cells of page `page` (from 1) that hold a record, row by row. The corners are the layout's cell
// corners times pixelsPerUnit, cut to whole pixels, plus the device position of the paper's top-left
// corner (paperX, paperY), so the margins are measured from the paper's edge.
std::vector<PrintCell> PrintCellsOfPage(int page, double pixelsPerUnit, double paperX, double paperY);
