#pragma once

#include <wx/string.h>

class CBarcode;
class PdfDocument;
class wxGraphicsContext;

enum class PatternForm { NWLetters, WidthDigits };

// The steps every linear drawing shares once its pattern is built: measure the text, derive and store
// the module width, refresh the pivot, paint with the painter of the pattern's form.
void DrawLinearOnContext(CBarcode& barcode, wxGraphicsContext* gc, double cellX, double cellY, bool forOutput,
                         const wxString& pattern, PatternForm form);
void DrawLinearToPdf(CBarcode& barcode, PdfDocument* pdf, double cellX, double cellY, const wxString& pattern,
                     PatternForm form);
