#pragma once

#include <vector>
#include <wx/string.h>

class BarTarget;
class CBarcode;

// Element widths in modules, bar first, from a pattern of N/W letters (either case; N one module,
// W `ratio` modules, any other character an element of width 0).
std::vector<double> ElementsOfNWPattern(const wxString& pattern, double ratio);
// Element widths in modules from width digits ('1' to '4'; any other character an element of width 0).
std::vector<double> ElementsOfWidthPattern(const wxString& pattern);
// Width of the elements in modules, summed in single precision as the module width has always been
// derived from it.
double ElementsWidth(const std::vector<double>& elements);

// Module width in label units for a pattern P modules wide: the full barcode width, less the text band
// when the text stands beside the bars. An empty pattern gives an infinite width (and draws no bar).
double LinearModuleWidth(const CBarcode& barcode, double patternModules, double h);

// The layout every back end shares: bars from the left edge of the bar area, each element
// CBarcode::m_moduleWidth x its width, the text band 2h below, above, left or right of the bars, the
// text inside it. Text positions outside 0 to 3 draw nothing.
void PaintLinearPattern(const CBarcode& barcode, BarTarget& target, const std::vector<double>& elements,
                        double h);
