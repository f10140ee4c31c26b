/*
 * Turns the layout, kept in inches or millimetres as bUseMetric says, into printer terms: page
 * count, pixels per unit, sheet size in millimetres, and each page's cells that hold a record.
 */
#include "app/logic/PrintPages.h"

#include <algorithm>
#include <cmath>

#include "layout/SheetLayout.h"
#include "objects/LayoutSettings.h"

namespace
{
constexpr double MillimetresPerInch = 25.4;
}

int PrintPageCount()
{
    // No sheets still gives one page.
    return std::max(SheetCount(), 1);
}

double OutputPixelsPerUnit(double pixelsPerInch)
{
    // 600 pixels per inch in millimetres gives 600 / 25.4, about 23.62 per unit.
    return bUseMetric ? pixelsPerInch / MillimetresPerInch : pixelsPerInch;
}

SheetMillimetres SheetSizeInMillimetres()
{
    const double perUnit = bUseMetric ? 1.0 : MillimetresPerInch;
    return SheetMillimetres{dSheetWidth * perUnit, dSheetHeight * perUnit};
}

std::vector<PrintCell> PrintCellsOfPage(int page, double pixelsPerUnit, double paperX, double paperY)
{
    std::vector<PrintCell> cells;
    // Pages count from 1; a lower page has no cells.
    if (page < 1)
        return cells;
    ForEachLabelCell(page - 1, [&](const LabelCell& cell) {
        // Cells past the last record, on the final sheet, are left out.
        if (cell.record < nTotalRecords)
            cells.push_back(PrintCell{std::trunc(cell.x * pixelsPerUnit) + paperX,
                                      std::trunc(cell.y * pixelsPerUnit) + paperY, cell.record});
    });
    return cells;
}
