#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "objects/CObject.h"

class wxGraphicsContext;
class PdfDocument;

// Width and height of a text in label units.
struct TextExtent {
    double width = 0.0;
    double height = 0.0;
    double GetWidth() const { return width; }
    double GetHeight() const { return height; }
};

// The point size to lay a text of pointSize points out with on an output context (printer page, memory
// bitmap) so that it has its printed size at dPrintPixelsPerUnit: such a context lays text out at the
// platform's text resolution, not at the device's.
double OutputPointSize(double pointSize);

// One line of text in a TrueType face, placed in label units and turned about its pivot. The barcode
// back ends also use short-lived ones to measure and draw human-readable text.
//
// The drawing operations take a spreading width in label units: 0 draws the text as one string, a
// larger width spreads the letters over 0.95 of it. The rotate flag asks the operation to turn the text
// by the object's angle about its pivot itself (callers whose context is already turned pass false).
class CTruetypeFont : public CObject
{
  public:
    CTruetypeFont(const LabelPoint& position, const wxString& face, float pointSize, const wxString& text);
    // Undo snapshots: the copy keeps position, angle, kind, face, size, style, box and text.
    CTruetypeFont(const CTruetypeFont& other) = default;
    ~CTruetypeFont() override = default;

    // Screen: canvas graphics context, cell origin in canvas pixels relative to the canvas origin.
    void DrawOnGraphicsContext(wxGraphicsContext* gc, double originX, double originY, double width,
                               bool rotate) const;
    // Output (printer page or memory bitmap): cell origin in output pixels; always black.
    void DrawOnDC(wxGraphicsContext* gc, double originX, double originY, double width, bool rotate) const;
    // A placed text object in print and image output: always turned, never spread.
    void Draw(wxGraphicsContext* gc, double originX, double originY) const;
    // PDF: cell origin in document units; the text's point is the left end of its baseline.
    void PDFCharsGlyph(PdfDocument* pdf, double originX, double originY, double width, bool rotate) const;

    // Size of the text in label units at the screen scale (on any context, or a private one when null);
    // moves the pivot to the centre of that box.
    TextExtent GetTextExtent(wxGraphicsContext* gc);
    // Size of the text in whole screen pixels, as the constructor measures it.
    wxSize MeasureText() const;
    std::vector<LabelPoint> GetOutline() override;

    double m_boxPixelWidth = 0.0;
    double m_boxPixelHeight = 0.0;
    wxString m_faceName;
    double m_pointSize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeThrough = false;
    double m_width = 1.0;
    double m_height = 0.618;
    wxString m_text;

  private:
    wxFont MakeDrawingFont(double pointSize) const;
    double ScreenPointSize() const;
};
