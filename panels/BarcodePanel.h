#pragma once

#include <wx/string.h>

class CBarcode;
class PanelHost;
class wxWindow;

// Fills the properties area with the "Barcode Properties" panel of a barcode. A plain barcode
// (isPlain) gets the text to encode and the magic keyboard; a data-bound one (a CBarcodeWithDataSource)
// gets the formula editor with `formula` and the button that turns it into a data-bound text. Every
// edit writes the barcode and repaints the canvas at once; the panel must be emptied before the barcode
// is deleted.
void BuildBarcodePanel(PanelHost* host, wxWindow* area, CBarcode* barcode, bool isPlain,
                       const wxString& formula);
