#pragma once

#include <utility>
#include <vector>
#include <wx/string.h>

class BarTarget;
class CBarcode;

// One human-readable text of a UPC/EAN symbol: x and spreading width in modules from the symbol's left
// edge (negative x lies left of it); a one-module width draws the single character at x.
struct UpcEanText {
    wxString text;
    double x;
    double spread;
};

// What a UPC/EAN drawing needs of its symbol object, taken before the object is deleted.
struct UpcEanSymbol {
    wxString modules;     // main module string, '1' dark
    wxString addOn;       // EAN-2 or EAN-5 module string, empty without add-on
    double symbolModules; // width of the main symbol in modules, quiet zones included
    std::vector<UpcEanText> digits;
    std::vector<std::pair<int, int>> shortRanges; // modules (first, last) of the data digits' bars
    double addOnTextX;                            // add-on digits: modules after the add-on start, less 1
    double addOnSpreadShare;                      // add-on digits: share of the add-on width
};

// Builds the barcode's symbol from its data normalised (digits only, completed with '0' to 13 digits for
// EAN-13 and 11 for the others); the data itself stays as it is. The barcode's data must not be empty and
// its symbology must be 3 to 7.
UpcEanSymbol BuildUpcEanSymbol(CBarcode& barcode);

// Module width in label units: the barcode width over the symbol, plus a 12-module gap and the add-on.
double UpcEanModuleWidth(const CBarcode& barcode, const UpcEanSymbol& symbol);

// The layout all back ends share, in label units from the barcode's top-left corner (X, Y) with the
// rectangle height H and the digit height h: long bars (guards and digits outside the data ranges) from
// Y down to Y + H - h/2, short bars to Y + H - h, the digits' boxes from Y + H - h to the bottom; the
// add-on 9 light modules after the main symbol's last bar, its bars from Y + 2h to Y + H - h and its digits
// from Y. m is the module width in label units.
void PaintUpcEan(const CBarcode& barcode, BarTarget& target, const UpcEanSymbol& symbol, double m, double h);
