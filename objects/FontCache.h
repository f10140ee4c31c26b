#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxGraphicsContext;

// Fonts and the means to measure with them, kept per face, style and size. Texts are drawn and measured
// many times a paint (every barcode's human-readable text twice), and making a font, a bitmap and a
// memory DC each time cost more than the drawing; a repaint also measures the same texts again, so a
// font keeps the extents it measured. The measures come from the same kind of memory DC and graphics
// context as before, so they are the same numbers.
//
// Toolkit objects: call from the GUI thread (the PDF export's worker measures no text with these). A
// mutex keeps the cache itself whole all the same. Emptied when wxWidgets shuts down.
namespace FontCache
{

// The font a text is drawn in: pointSize points (fractions kept), the face, bold and italic.
wxFont DrawingFont(const wxString& face, double pointSize, bool bold, bool italic);

// What a memory DC on a 1 x 1 bitmap measures for the text in the font of the old-style font
// constructor (whole point size, default family): the text's extent in whole pixels, and the font's
// average character width.
struct DcMeasure {
    wxSize extent;
    int averageCharWidth;
};
DcMeasure MeasureOnMemoryDC(const wxString& face, int pointSize, bool bold, bool italic, bool underline,
                            bool strikethrough, const wxString& text);

// The text's width and height in pixels on a graphics context made on such a memory DC, in the font;
// 0 x 0 for an empty text.
void MeasureOnGraphicsContext(const wxFont& font, const wxString& text, double* width, double* height);

} // namespace FontCache
