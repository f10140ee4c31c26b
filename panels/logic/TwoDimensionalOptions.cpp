/*
 * Builds the captions of the two-dimensional option choosers and maps between a chosen item and
 * the value kept in the barcode's option field. In most lists the item index is the stored value
 * itself. Only the "Auto" items of the PDF417 and Aztec level rows store something else, and the
 * reverse mapping brings the automatic PDF417 level back to the first item of each level row. The
 * caption arrays are built once, on the first call of OptionItems, and OptionItemOfValue checks
 * stored values against their sizes. The two UseAutomatic functions rewrite a stored level when a
 * symbology is chosen, so that the row and the drawn symbol agree.
 */
#include "panels/logic/TwoDimensionalOptions.h"

#include "objects/CBarcode.h"
#include "symbols2d/Pdf417.h"

namespace
{
// Sizes of ISO/IEC 16022 in the order of the Data Matrix size option: squares, then rectangles.
const char* const DataMatrixSizes[] = {
    "Auto",      "10 x 10", "12 x 12", "14 x 14", "16 x 16", "18 x 18",   "20 x 20",   "22 x 22",
    "24 x 24",   "26 x 26", "32 x 32", "36 x 36", "40 x 40", "44 x 44",   "48 x 48",   "52 x 52",
    "64 x 64",   "72 x 72", "80 x 80", "88 x 88", "96 x 96", "104 x 104", "120 x 120", "132 x 132",
    "144 x 144", "8 x 18",  "8 x 32",  "12 x 26", "12 x 36", "16 x 36",   "16 x 48"};

// Sizes of ISO/IEC 24778 in the order of the Aztec size option: compact, then full-range symbols.
const char* const AztecSizes[] = {
    "Auto Select", "15 X 15 compact", "19 X 19 compact", "23 X 23 compact", "27 X 27 compact", "19 X 19",
    "23 X 23",     "27 X 27",         "31 X 31",         "37 X 37",         "41 X 41",         "45 X 45",
    "49 X 49",     "53 X 53",         "57 X 57",         "61 X 61",         "67 X 67",         "71 X 71",
    "75 X 75",     "79 X 79",         "83 X 83",         "87 X 87",         "91 X 91",         "95 X 95",
    "101 X 101",   "105 X 105",       "109 X 109",       "113 X 113",       "117 X 117",       "121 X 121",
    "125 X 125",   "131 X 131",       "135 X 135",       "139 X 139",       "143 X 143",       "147 X 147",
    "151 X 151"};

// Item i, from 1 to 19, stores level i. Item 0 stores AztecDefaultLevel, so "Auto Select" and item
// 5 ("23%") store the same value.
const char* const AztecLevels[] = {"Auto Select", "5%",  "10%", "15%", "20%", "23%", "25%",
                                   "30%",         "35%", "40%", "45%", "50%", "55%", "60%",
                                   "65%",         "70%", "75%", "80%", "85%", "90%"};

// Each item stores its own index, so "Auto" stores 0 and "H30" stores 4.
const char* const QrLevels[] = {"Auto", "L07", "M15", "Q25", "H30"};

constexpr int AztecDefaultLevel = 5; // 23 %, the builder's own default

wxArrayString QrFormats()
{
    wxArrayString items;
    items.Add(wxT("Auto"));
    // The item index is the version. Version v has a side of 17 + 4v modules: version 1 gives 21 x
    // 21 and version 40 gives 177 x 177.
    for (int version = 1; version <= 40; ++version) {
        const int n = 17 + 4 * version;
        items.Add(wxString::Format(wxT("%d x %d"), n, n));
    }
    return items;
}

wxArrayString Pdf417Levels()
{
    wxArrayString items;
    items.Add(wxT("Auto"));
    // "1" to "8" sit at indexes 1 to 8, so the index is the level. Item 0 is translated by
    // OptionValueOfItem.
    for (int level = 1; level <= 8; ++level)
        items.Add(wxString::Format(wxT("%d"), level));
    return items;
}

wxArrayString Pdf417Columns()
{
    wxArrayString items;
    // The counts start at 0 and there is no "Auto" item ahead of them, so item i stores i columns.
    for (int columns = 0; columns <= 30; ++columns)
        items.Add(wxString::Format(wxT("%d"), columns));
    return items;
}

// N comes from the array's type, so the count always follows the table. The const_cast only fits
// the texts to the parameter type of wxArrayString's count-and-array constructor.
template <size_t N> wxArrayString FromTexts(const char* const (&texts)[N])
{
    return wxArrayString(N, const_cast<const char**>(texts));
}
} // namespace

const wxArrayString& OptionItems(OptionList list)
{
    // The lists are function-local statics, built once on first use. The returned references stay
    // valid for the rest of the program.
    static const wxArrayString qrLevel = FromTexts(QrLevels);
    static const wxArrayString qrFormat = QrFormats();
    static const wxArrayString dataMatrixFormat = FromTexts(DataMatrixSizes);
    static const wxArrayString pdf417Level = Pdf417Levels();
    static const wxArrayString pdf417Columns = Pdf417Columns();
    static const wxArrayString aztecFormat = FromTexts(AztecSizes);
    static const wxArrayString aztecLevel = FromTexts(AztecLevels);
    switch (list) {
    case OptionList::QrLevel:
        return qrLevel;
    case OptionList::QrFormat:
        return qrFormat;
    case OptionList::DataMatrixFormat:
        return dataMatrixFormat;
    case OptionList::Pdf417Level:
        return pdf417Level;
    case OptionList::Pdf417Columns:
        return pdf417Columns;
    case OptionList::AztecFormat:
        return aztecFormat;
    // AztecLevel falls through to the return after the switch, so every path returns a list.
    case OptionList::AztecLevel:
        break;
    }
    return aztecLevel;
}

int OptionValueOfItem(OptionList list, int item)
{
    // Only item 0 of the two level rows stores a value other than its index.
    if (list == OptionList::Pdf417Level && item == 0)
        return Pdf417AutomaticLevel;
    if (list == OptionList::AztecLevel && item == 0)
        return AztecDefaultLevel;
    return item;
}

int OptionItemOfValue(OptionList list, int value)
{
    const bool levelList =
        list == OptionList::Pdf417Level || list == OptionList::QrLevel || list == OptionList::AztecLevel;
    // Example: an Aztec row holding Pdf417AutomaticLevel shows item 0 ("Auto Select"), and so does
    // a QR row.
    if (levelList && value == Pdf417AutomaticLevel)
        return 0;
    // A PDF417 row holding 0 shows "Auto" too, although choosing an item never stores 0 there.
    if (list == OptionList::Pdf417Level && value == 0)
        return 0;
    // Any other value shows its own index when it is in range. Example: QR level 3 shows "Q25";
    // Aztec level 25 is not below the count of 20, so it gives -1.
    const int count = static_cast<int>(OptionItems(list).size());
    return value >= 0 && value < count ? value : -1;
}

void UseAutomaticPdf417Level(CBarcode& barcode)
{
    // Only a stored 0 is rewritten. A level from 1 to 8, or one already automatic, stays as it is.
    if (barcode.m_option1 == 0)
        barcode.m_option1 = Pdf417AutomaticLevel;
}

void UseAutomaticAztecLevel(CBarcode& barcode)
{
    // Going through OptionItemOfValue changes exactly the values that show "Auto Select": a stored
    // 0 becomes 5, while a stored 5 (item 5) is left alone.
    if (OptionItemOfValue(OptionList::AztecLevel, barcode.m_option1) == 0)
        barcode.m_option1 = AztecDefaultLevel;
}

int DataMatrixShapeValue(bool square)
{
    return square ? DATAMATRIX_SQUARE : DATAMATRIX_RECTANGULAR;
}
