#pragma once

#include <memory>

class CBarcodeWithDataSource;
class CTTFWithDatasource;

// The two conversions between a data-bound text and a data-bound barcode. The new object stands where
// the old one stood (the text's position, the barcode's origin), takes the same formula and a copy of
// each column store in the same order, and keeps every other setting of a new object (a new barcode's
// size, and a new text's box, in the unit in force). An empty store entry stays empty at its place, so
// each store still belongs to the same bracketed name.
// Throws std::bad_alloc when a store cannot be copied; the source is never changed.
std::unique_ptr<CBarcodeWithDataSource> BarcodeFromBoundText(const CTTFWithDatasource& text);
std::unique_ptr<CTTFWithDatasource> TextFromBoundBarcode(const CBarcodeWithDataSource& barcode);
