/*
 * Converts canvas pixels to label coordinates and builds the objects the placing tools drop there.
 * Plain pictures, texts and barcodes get the program's defaults. Bound texts and barcodes each own
 * a clone of the chosen field's string store, made by CloneFieldStore. Failures come back as null
 * plus a warning string, never as an exception, so the caller places nothing and reports the
 * warning.
 */
#include "app/logic/Placement.h"

#include "app/logic/HitTest.h"
#include "data/ColumnBinding.h"
#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "objects/CPicture.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"

namespace
{

// Makes a data-bound object with `make` that owns a copy of the field's store, with the field's name in
// square brackets as its formula.
template <typename Maker>
auto MakeBoundObject(Maker make, const LabelPoint& u, const std::vector<ColumnBinding>& bindings,
                     int fieldIndex, wxString& warning) -> decltype(make(u, DataBoundStores()))
{
    // The field is checked and cloned first; on failure the warning is already set and no object
    // is made.
    std::unique_ptr<CStringMemoryPool> store = CloneFieldStore(bindings, fieldIndex, warning);
    if (!store)
        return nullptr;
    DataBoundStores stores;
    stores.push_back(std::move(store));
    auto object = make(LabelPoint(u.x, u.y), std::move(stores));
    // The formula names the bound column: a column Price gives "[Price]".
    object->m_formula = wxT("[") + bindings[fieldIndex].strColumnName + wxT("]");
    return object;
}

} // namespace

LabelPoint LabelPointAtPixel(int x, int y)
{
    const double p = dScreenPixelsPerUnit;
    // In the label view only the canvas origin is taken off: with p = 4 and origin x 10, pixel x
    // 50 gives (50 - 10) / 4 = 10 units.
    if (bLabelView)
        return LabelPoint((x - dCanvasOriginX) / p, (y - dCanvasOriginY) / p);
    int row = -1, column = -1;
    // A pixel in a sheet margin or gap belongs to no cell and maps to (0, 0).
    if (!LabelCellAtPixel(x, y, row, column))
        return LabelPoint(0, 0);
    const LabelPoint cell = LabelCellOrigin(column, row);
    // The cell's corner is turned into pixels and subtracted: with p = 4, origin 10 and cell.x 25
    // the cell starts at pixel 110, so pixel 130 gives 5 units.
    return LabelPoint((x - (cell.x * p + dCanvasOriginX)) / p, (y - (cell.y * p + dCanvasOriginY)) / p);
}

std::unique_ptr<CPicture> MakePlacedPicture(const LabelPoint& u)
{
    // The size is given in inches and converted, so the picture has the same physical size in
    // either unit.
    const double size = InchesInLabelUnits(NewPictureSize);
    auto picture = std::make_unique<CPicture>(LabelPoint(u.x, u.y), size, size);
    picture->SetImagePath(DefaultLogoPath);
    return picture;
}

std::unique_ptr<CTruetypeFont> MakePlacedText(const LabelPoint& u)
{
    return std::make_unique<CTruetypeFont>(LabelPoint(u.x, u.y), SampleTextFace,
                                           static_cast<float>(SampleTextSize), SampleText);
}

std::unique_ptr<CBarcode> MakePlacedBarcode(const LabelPoint& u)
{
    auto barcode = std::make_unique<CBarcode>(LabelPoint(u.x, u.y), DefaultSymbology, DefaultBarcodeData);
    // Replaces the constructor's size with the size of a new barcode in the unit in force.
    barcode->SizeAsNewInUnitInForce();
    return barcode;
}

std::unique_ptr<CStringMemoryPool> CloneFieldStore(const std::vector<ColumnBinding>& bindings, int fieldIndex,
                                                   wxString& warning)
{
    // A negative index or one past the end of the bindings names no field.
    if (fieldIndex < 0 || static_cast<size_t>(fieldIndex) >= bindings.size()) {
        warning =
            wxString::Format("The chosen data field %d no longer exists; load the fields again", fieldIndex);
        return nullptr;
    }
    const ColumnBinding& binding = bindings[fieldIndex];
    if (!binding.pPool) {
        warning = wxString::Format("Memory pool is null for [%s]", binding.strColumnName);
        return nullptr;
    }
    // Clone returns the base type; the dynamic_cast check rejects a pool that is no text store,
    // which `clone` then frees on return.
    std::unique_ptr<CMemoryPool> clone = binding.pPool->Clone();
    if (!dynamic_cast<CStringMemoryPool*>(clone.get())) {
        warning = wxString::Format("Failed to clone CStringMemoryPool for [%s]", binding.strColumnName);
        return nullptr;
    }
    // Ownership passes from the base pointer to the typed one without a second copy.
    return std::unique_ptr<CStringMemoryPool>(static_cast<CStringMemoryPool*>(clone.release()));
}

std::unique_ptr<CTTFWithDatasource> MakePlacedBoundText(const LabelPoint& u,
                                                        const std::vector<ColumnBinding>& bindings,
                                                        int fieldIndex, wxString& warning)
{
    std::unique_ptr<CTTFWithDatasource> text =
        MakeBoundObject(MakeTTFWithDatasource, u, bindings, fieldIndex, warning);
    // Null passes through untouched, with the warning already set.
    if (text)
        text->BoxAsNewInUnitInForce();
    return text;
}

std::unique_ptr<CBarcodeWithDataSource> MakePlacedBoundBarcode(const LabelPoint& u,
                                                               const std::vector<ColumnBinding>& bindings,
                                                               int fieldIndex, wxString& warning)
{
    std::unique_ptr<CBarcodeWithDataSource> barcode =
        MakeBoundObject(MakeBarcodeWithDataSource, u, bindings, fieldIndex, warning);
    if (barcode)
        barcode->SizeAsNewInUnitInForce();
    return barcode;
}
