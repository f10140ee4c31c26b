#pragma once

// Drawing a barcode the way the program's outputs do, for tests and the render tool: through the
// output back end into an image, or through the PDF back end into a one-page document.

#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/string.h>

#include "support/Scan.h"

class CBarcode;

// Places the barcode so that the box of what it draws, turned with it, lies in the middle of a page with
// `margin` label units of quiet space on every side; returns the page size in label units. A linear
// barcode draws within its rectangle; a two-dimensional symbol's modules are square and sized from the
// width alone, so a copy of it is built first (an output drawing off the page) and its box is the width by
// its rows of modules, turned about the rectangle's centre as the drawing turns it.
void PlaceBarcodeOnPage(CBarcode& barcode, double margin, double& pageWidth, double& pageHeight);

// Draws the placed barcode with DrawForOutput at `pixelsPerUnit` (dPrintPixelsPerUnit) into a white image.
wxImage DrawBarcodeImage(CBarcode& barcode, double pixelsPerUnit, double margin);

// Draws the placed barcode with DrawToPdf on a page of its size in the unit of bUseMetric and saves it.
// A barcode that drew nothing (its m_buildFailure says why) writes no file: false, with the reason. A file
// saved that the system could not confirm on disk is saved, with warning, when given, saying so.
bool WriteBarcodePdf(CBarcode& barcode, const wxString& path, double margin, wxString* error,
                     wxString* warning = nullptr);

GreyImage GreyFromImage(const wxImage& image);

// Runs of dark (below 128) and light pixels along one row, from its first dark pixel to its last.
std::vector<int> DarkLightRuns(const GreyImage& image, int row);
// True when a pixel below 128 lies in the rectangle (clipped to the image).
bool HasDarkPixel(const GreyImage& image, int left, int top, int right, int bottom);
