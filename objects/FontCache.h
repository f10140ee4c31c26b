#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include "platform/FontLineMetrics.h"

// Fonts and the measures of texts in them, kept per face, style and size. Texts are drawn and measured
// many times a paint (every barcode's human-readable text twice), and making a font and laying a text out
// each time cost more than the drawing; a repaint also measures the same texts again, so a font keeps the
// extents it measured.
//
// DrawingFont hands out toolkit objects: call it from the GUI thread. PrintedTextSize and LineMetrics hand
// out numbers only and measures with fonts of its own that never leave the cache, so the PDF export's worker
// measures its barcodes' texts with it too. One mutex keeps the cache whole. Emptied when wxWidgets shuts
// down.
namespace FontCache
{

// The font a text is drawn in: pointSize points (fractions kept), the face, bold and italic.
wxFont DrawingFont(const wxString& face, double pointSize, bool bold, bool italic);

// Width and height in points of the text in the drawing font of pointSize points, laid out as the outputs
// lay it out (the font's own metrics, no letter on a whole pixel): its size on the label, the same at any
// resolution. 0 x 0 for an empty text. When asked, also how far its baseline lies below the top of its
// line, in points. Usable on any thread.
void PrintedTextSize(const wxString& face, double pointSize, bool bold, bool italic, const wxString& text,
                     double* widthPoints, double* heightPoints, double* baselinePoints = nullptr);

// The face's own underline and strike-through (LineMetricsOfFace), read once a face. Usable on any thread.
FontLineMetrics LineMetrics(const wxString& face, bool bold, bool italic);

} // namespace FontCache
