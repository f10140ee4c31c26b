#pragma once

#include <array>
#include <wx/arrstr.h>
#include <wx/string.h>

// What the barcode panel shows for each symbology: the chooser's entries, the rows that depend on the
// symbology, and the wide-to-narrow ratio list.

// One item of the "Symbology:" chooser: the value stored in CBarcode::m_symbology and the display name,
// which is also the base name of the item's image ("Code39" -> "Code39.png").
struct SymbologyEntry {
    int id;
    const char* name;
};
constexpr int SymbologyEntryCount = 19;
extern const std::array<SymbologyEntry, SymbologyEntryCount> SymbologyEntries;
// The chooser item of a symbology, or -1 when no entry has that id.
int SymbologyItemOf(int symbology);
// Ids 0 to 15 are the linear symbologies; 22, 24, 27 and 29 the two-dimensional ones.
bool IsLinearSymbology(int symbology);

// The rows of the panel that come and go with the symbology, in build order.
enum class BarcodeRow {
    ApplicationIdentifier,
    Code128Subset,
    Addon,
    Height,
    Checksum,
    ShowText,
    HrFont,
    PointSize,
    HrPosition,
    Ratio,
    QrLevel,
    QrFormat,
    DataMatrixFormat,
    DataMatrixShape,
    Pdf417Level,
    Pdf417Columns,
    AztecFormat,
    AztecLevel,
    Gs1,
};
constexpr int BarcodeRowCount = 19;

// True when the row belongs to the symbology. "Point Size:" shows only while the human-readable text
// is shown; the "Show Human Readable:" box shows and hides it (and "HR Font:") afterwards.
bool IsRowShown(BarcodeRow row, int symbology, bool showText);

// "N/W Ratio:" items and the ratio each stores.
extern const wxArrayString RatioItems;
double RatioOfItem(int item);
// The item showing exactly this ratio, or -1.
int RatioItemOf(double ratio);

// "Code128 Subset:" items, by Code128Subset value.
extern const wxArrayString Code128SubsetItems;
