#pragma once

#include <wx/arrstr.h>

class CBarcode;

// The choosers of the two-dimensional option rows. Each item stores one value in an option field of
// the barcode (CBarcode::m_option1 or m_option2); the builders give the values their meaning.
enum class OptionList {
    QrLevel,          // m_option1: "Auto", "L07", "M15", "Q25", "H30"
    QrFormat,         // m_option2: "Auto", "21 x 21" ... "177 x 177" (the versions 1 to 40)
    DataMatrixFormat, // m_option2: "Auto", 24 square sizes, 6 rectangular sizes
    Pdf417Level,      // m_option1: "Auto" (the automatic level, -1), "1" to "8"
    Pdf417Columns,    // m_option2: "0" (automatic) to "30"
    AztecFormat,      // m_option2: "Auto Select", 4 compact sizes, 32 full-range sizes
    AztecLevel,       // m_option1: "Auto Select" (level 5, 23 %), "5%" ... "90%" (levels 1 to 19)
};

// The captions of the list, in item order.
const wxArrayString& OptionItems(OptionList list);
// The value that choosing the item stores; the item must be a valid index of the list.
int OptionValueOfItem(OptionList list, int item);
// The item that shows a stored value, or -1 (no item selected) for a value the list does not name.
// The automatic PDF417 level -1 shows the first item of each level row, as every builder then takes
// its automatic or default level; a stored 0 shows "Auto" in the PDF417 row as well.
int OptionItemOfValue(OptionList list, int value);

// PDF417 takes a stored 0 as the fixed level 0, whose two check codewords correct no error, yet 0 is
// what every new barcode carries (and what the QR Code "Auto" item stores). When the PDF417 level row
// is built, and when PDF417 is chosen, a stored 0 becomes the automatic level -1.
void UseAutomaticPdf417Level(CBarcode& barcode);

// The Aztec level row shows "Auto Select", the item that stores level 5, for a stored 0 or -1 (a new
// barcode's level, or the automatic PDF417 level). When Aztec Code is chosen such a level becomes 5, so
// that the symbol is drawn at the level the row shows; any other level stays as it is.
void UseAutomaticAztecLevel(CBarcode& barcode);

// Data Matrix shapes of the "Square" and "Rectangle" buttons.
int DataMatrixShapeValue(bool square);
