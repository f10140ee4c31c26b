/*
 * The start values describe an 8.5 x 11 inch sheet of 2-inch labels in 3 columns and 4 rows, which
 * makes the 12 records.
 */
#include "objects/LayoutSettings.h"

int nTotalRecords = 12;
bool bUseMetric = false;
wxString ExportFolder;
double dLabelWidth = 2.0;
double dLabelHeight = 2.0;
double dSheetWidth = 8.5;
double dSheetHeight = 11.0;
int nLayoutColumn = 3;
int nLayoutRow = 4;
double dSheetLeftMargin = 1.0;
double dSheetRightMargin = 1.0;
double dSheetTopMargin = 1.0;
double dSheetBottomMargin = 1.0;
double dSheetHorizontalSpace = 0.0;
double dSheetVerticalSpace = 0.0;

// 25.4 millimetres an inch: 2 inches give 50.8 while bUseMetric is set.
double InchesInLabelUnits(double inches)
{
    return bUseMetric ? inches * 25.4 : inches;
}
