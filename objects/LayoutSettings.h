#pragma once

#include <wx/string.h>

// The sheet of label stock and the run; lengths in inches, or millimetres while bUseMetric is set.
// Compiled-in start values; edited by the settings dialog, the sheet panel and the settings file.

extern int nTotalRecords;     // labels (records) to print or export
extern bool bUseMetric;       // lengths in millimetres when true
extern wxString ExportFolder; // folder of exported images; empty means the working directory
extern double dLabelWidth;
extern double dLabelHeight;
extern double dSheetWidth;
extern double dSheetHeight;
extern int nLayoutColumn;
extern int nLayoutRow;
extern double dSheetLeftMargin;
extern double dSheetRightMargin;
extern double dSheetTopMargin;
extern double dSheetBottomMargin;
extern double dSheetHorizontalSpace;
extern double dSheetVerticalSpace;

// A length given in inches, in the unit in force: in millimetres while bUseMetric is set.
double InchesInLabelUnits(double inches);
