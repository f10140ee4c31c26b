#pragma once

class wxColour;
class wxFont;
class wxGraphicsContext;
class wxString;

// How DrawOutputText shapes the letters: hinted as the device's font options have it (the outputs), or
// with the font's own outlines (the canvas, whose few pixels a letter hinting would move each letter's
// edges by up to a pixel, so that the text covered another part of the label than in print).
enum class LetterOutlines { DeviceHinting, Unhinted };

// Draws text as the outputs (printer page, image raster) and the canvas draw it: as
// wxGraphicsContext::DrawText does, the top-left corner of its line at (x, y) in the context's units, but
// with every letter at the font's own advance. The toolkit's text path puts each letter on a whole device
// pixel, so a text's length would depend on the device's resolution: it would differ from the PDF's by up
// to half a pixel a letter, and on the canvas by far more at a small scale. On a context that is not
// cairo's, draws through DrawText.
void DrawOutputText(wxGraphicsContext* gc, const wxFont& font, const wxColour& colour, const wxString& text,
                    double x, double y, LetterOutlines outlines = LetterOutlines::DeviceHinting);

// Fills the rectangle (x, y, w, h) in the context's units with the colour, smoothed as the text is. On a
// cairo context it leaves the context's pen and brush as they were; on another it sets them.
void FillOutputRectangle(wxGraphicsContext* gc, const wxColour& colour, double x, double y, double w,
                         double h);

// Width and height in points (1/72 inch) of the line of text in the font, laid out as DrawOutputText lays
// it out on a device where the font has its own size: with the font's own metrics, neither hinted nor
// rounded to whole pixels, so the same at every resolution. 0 x 0 for an empty text. When asked, also
// how far the line's baseline lies below its top, in points (0 for an empty text).
void MeasureOutputText(const wxFont& font, const wxString& text, double* widthPoints, double* heightPoints,
                       double* baselinePoints = nullptr);
