#pragma once

class wxColour;
class wxFont;
class wxGraphicsContext;
class wxString;

// Draws text on an output context (printer page, image raster) as wxGraphicsContext::DrawText does, the
// top-left corner of its line at (x, y) in the context's units, but with every letter at the font's own
// advance: the toolkit's text path puts each letter on a whole device pixel, so a text's length would
// depend on the output's resolution and differ from the PDF's by up to half a pixel a letter. On a
// context that is not cairo's, draws through DrawText.
void DrawOutputText(wxGraphicsContext* gc, const wxFont& font, const wxColour& colour, const wxString& text,
                    double x, double y);
