#pragma once

// Drawing a barcode the way the program's outputs do, for tests and the render tool: through the
// output back end into an image, or through the PDF back end into a one-page document.

#include <wx/image.h>
#include <wx/string.h>

#include "support/Scan.h"

class CBarcode;

// Places the barcode so that its turned rectangle lies in the middle of a page with `margin` label units
// of quiet space on every side; returns the page size in label units.
void PlaceBarcodeOnPage(CBarcode& barcode, double margin, double& pageWidth, double& pageHeight);

// Draws the placed barcode with DrawForOutput at `pixelsPerUnit` (dPrintPixelsPerUnit) into a white image.
wxImage DrawBarcodeImage(CBarcode& barcode, double pixelsPerUnit, double margin);

// Draws the placed barcode with DrawToPdf on a page of its size in the unit of bUseMetric and saves it.
bool WriteBarcodePdf(CBarcode& barcode, const wxString& path, double margin, wxString* error);

GreyImage GreyFromImage(const wxImage& image);
