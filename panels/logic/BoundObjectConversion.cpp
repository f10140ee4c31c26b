/*
 * Converts a data-bound text into a data-bound barcode and back. The new object is made at the old
 * position with copies of the column stores, takes over the formula, and is then sized as a new
 * object in the unit in force.
 */
#include "panels/logic/BoundObjectConversion.h"

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"

std::unique_ptr<CBarcodeWithDataSource> BarcodeFromBoundText(const CTTFWithDatasource& text)
{
    std::unique_ptr<CBarcodeWithDataSource> barcode =
        MakeBarcodeWithDataSource(text.m_position, CopyStores(text.m_pools));
    barcode->m_formula = text.m_formula;
    barcode->SizeAsNewInUnitInForce();
    return barcode;
}

std::unique_ptr<CTTFWithDatasource> TextFromBoundBarcode(const CBarcodeWithDataSource& barcode)
{
    std::unique_ptr<CTTFWithDatasource> text =
        MakeTTFWithDatasource(barcode.m_origin, CopyStores(barcode.m_pools));
    text->m_formula = barcode.m_formula;
    text->BoxAsNewInUnitInForce();
    return text;
}
