/*
 * Holds the tables and tests the barcode panel uses to fill its choosers and decide which rows
 * show. Symbology ids map to chooser items by their position in SymbologyEntries. IsRowShown
 * combines the linear test, the UPC/EAN family test and single-symbology checks for each row. The
 * ratio and Code 128 subset lists pair display texts with stored values.
 */
#include "panels/logic/BarcodePanelRows.h"

#include <cmath>

#include "objects/CBarcode.h"

// The order here is the chooser's item order, and SymbologyItemOf returns positions in it.
const std::array<SymbologyEntry, SymbologyEntryCount> SymbologyEntries = {{
    {SYMBOLOGY_CODE39, "Code39"},
    {SYMBOLOGY_CODE39_FULL_ASCII, "Code39Extended"},
    {SYMBOLOGY_CODE93, "Code93"},
    {SYMBOLOGY_UPCA, "UPC-A"},
    {SYMBOLOGY_UPCE, "UPC-E"},
    {SYMBOLOGY_EAN13, "EAN13"},
    {SYMBOLOGY_EAN8, "EAN8"},
    {SYMBOLOGY_BOOKLAND, "Bookland"},
    {SYMBOLOGY_CODE128, "Code128"},
    {SYMBOLOGY_GS1_128, "GS1128"},
    {SYMBOLOGY_CODABAR, "Codabar"},
    {SYMBOLOGY_INTERLEAVED_2OF5, "Interleaved2of5"},
    {SYMBOLOGY_STANDARD_2OF5, "Code25"},
    {SYMBOLOGY_CODE11, "Code11"},
    {SYMBOLOGY_MSI_PLESSEY, "MSIPlessey"},
    {SYMBOLOGY_QR_CODE, "QRCode"},
    {SYMBOLOGY_DATA_MATRIX, "DataMatrix"},
    {SYMBOLOGY_PDF417, "PDF417"},
    {SYMBOLOGY_AZTEC, "AZTEC"},
}};

int SymbologyItemOf(int symbology)
{
    // This is a linear scan, so an id listed twice would always resolve to its first item.
    for (int item = 0; item < SymbologyEntryCount; ++item)
        if (SymbologyEntries[item].id == symbology)
            return item;
    return -1;
}

bool IsLinearSymbology(int symbology)
{
    // Both tests are needed: an id in the linear range that has no entry does not count as linear.
    return symbology >= 0 && symbology <= SYMBOLOGY_MSI_PLESSEY && SymbologyItemOf(symbology) >= 0;
}

namespace
{
bool IsUpcEanFamily(int s)
{
    // Every id from SYMBOLOGY_UPCA to SYMBOLOGY_BOOKLAND inclusive counts, so any id numbered
    // between them joins the family.
    return s >= SYMBOLOGY_UPCA && s <= SYMBOLOGY_BOOKLAND;
}

// The linear symbologies whose text the panel lets the user move and hide: all but the UPC/EAN family,
// whose digits always stand under the bars.
bool HasMovableText(int s)
{
    return IsLinearSymbology(s) && !IsUpcEanFamily(s);
}
} // namespace

bool IsRowShown(BarcodeRow row, int s, bool showText)
{
    // There is no default case, so a compiler can warn when an enumerator is left out; the final
    // return only catches values outside the enum.
    switch (row) {
    case BarcodeRow::ApplicationIdentifier:
        return s == SYMBOLOGY_GS1_128;
    case BarcodeRow::Code128Subset:
        return s == SYMBOLOGY_CODE128;
    case BarcodeRow::Addon:
        return IsUpcEanFamily(s);
    case BarcodeRow::Height:
    case BarcodeRow::HrFont:
        return IsLinearSymbology(s);
    case BarcodeRow::PointSize:
        // This is the only row that depends on showText.
        return IsLinearSymbology(s) && showText;
    case BarcodeRow::Checksum:
        // Only the Code 39 builder reads the check flag, so only Code 39 offers it.
        return s == SYMBOLOGY_CODE39;
    case BarcodeRow::ShowText:
    case BarcodeRow::HrPosition:
        return HasMovableText(s);
    case BarcodeRow::Ratio:
        return s == SYMBOLOGY_CODE39 || s == SYMBOLOGY_CODE39_FULL_ASCII || s == SYMBOLOGY_CODABAR ||
               s == SYMBOLOGY_INTERLEAVED_2OF5;
    case BarcodeRow::QrLevel:
    case BarcodeRow::QrFormat:
        return s == SYMBOLOGY_QR_CODE;
    case BarcodeRow::DataMatrixFormat:
    case BarcodeRow::DataMatrixShape:
        return s == SYMBOLOGY_DATA_MATRIX;
    case BarcodeRow::Pdf417Level:
    case BarcodeRow::Pdf417Columns:
        return s == SYMBOLOGY_PDF417;
    case BarcodeRow::AztecFormat:
    case BarcodeRow::AztecLevel:
        return s == SYMBOLOGY_AZTEC;
    case BarcodeRow::Gs1:
        return s == SYMBOLOGY_QR_CODE || s == SYMBOLOGY_DATA_MATRIX || s == SYMBOLOGY_AZTEC;
    }
    return false;
}

namespace
{
const char* RatioTexts[] = {"2", "2.5", "3", "3.5", "4", "4.5", "5"};
constexpr int RatioItemCount = 7;
} // namespace

const wxArrayString RatioItems(RatioItemCount, RatioTexts);

double RatioOfItem(int item)
{
    // Item 0 is 2.0 and each later item adds 0.5: item 3 gives 3.5, which matches the text "3.5".
    return 2.0 + 0.5 * item;
}

int RatioItemOf(double ratio)
{
    for (int item = 0; item < RatioItemCount; ++item)
        if (std::fabs(RatioOfItem(item) - ratio) < 1e-9)
            return item;
    return -1;
}

namespace
{
const char* SubsetTexts[] = {"Code128A", "Code128B", "Code128C"};
}
const wxArrayString Code128SubsetItems(3, SubsetTexts);
