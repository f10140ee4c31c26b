#pragma once

#include <memory>
#include <vector>
#include <wx/string.h>

#include "objects/LabelPoint.h"

class CBarcode;
class CBarcodeWithDataSource;
class CPicture;
class CStringMemoryPool;
class CTTFWithDatasource;
class CTruetypeFont;
struct ColumnBinding;

// A canvas pixel in label units relative to the label: to the label's top-left corner in the label view,
// to the top-left corner of the cell under the pixel in the sheet view, (0, 0) in a sheet margin or gap.
// Nothing clamps it: left of or above the label in the label view it is negative.
LabelPoint LabelPointAtPixel(int x, int y);

// New objects of the placing tools at the label point u, with the program's defaults.
// Their lengths are the same in either unit: a picture 0.5 x 0.5 inches (12.7 x 12.7 mm) showing the
// default logo (left without a picture when the file can't be read).
std::unique_ptr<CPicture> MakePlacedPicture(const LabelPoint& u);
// "quick brown fox" in Arial 12.
std::unique_ptr<CTruetypeFont> MakePlacedText(const LabelPoint& u);
// Code 39 with the data "ABCD1234", 1.0 x 0.8 inches (25.4 x 20.32 mm), text below the bars.
std::unique_ptr<CBarcode> MakePlacedBarcode(const LabelPoint& u);

// A copy of the text store of the data field chosen for a bound placement. Null, with the warning for the
// log in `warning`, when the index names no binding, the binding has no store, or the copy is no text store.
std::unique_ptr<CStringMemoryPool> CloneFieldStore(const std::vector<ColumnBinding>& bindings, int fieldIndex,
                                                   wxString& warning);

// A data-bound text or barcode at u that owns a copy of the field's store and has the formula
// "[" + column name + "]"; null and the warning as for CloneFieldStore. The barcode has the size of a
// new barcode, the text the box of a new text, in the unit in force.
std::unique_ptr<CTTFWithDatasource> MakePlacedBoundText(const LabelPoint& u,
                                                        const std::vector<ColumnBinding>& bindings,
                                                        int fieldIndex, wxString& warning);
std::unique_ptr<CBarcodeWithDataSource> MakePlacedBoundBarcode(const LabelPoint& u,
                                                               const std::vector<ColumnBinding>& bindings,
                                                               int fieldIndex, wxString& warning);
