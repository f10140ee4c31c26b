#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include "objects/CObject.h"
#include "platform/OutputText.h"

class wxGraphicsContext;
class PdfDocument;

// Width and height of a text in label units.
struct TextExtent {
    double width = 0.0;
    double height = 0.0;
    double GetWidth() const { return width; }
    double GetHeight() const { return height; }
};

// The point size to lay a text of pointSize points out with on a graphics context of pixelsPerUnit device
// pixels a label unit so that it has its printed size there: such a context lays text out at the
// platform's text resolution, not at the device's.
double PointSizeAtScale(double pointSize, double pixelsPerUnit);
// The same for an output context (printer page, memory bitmap) at dPrintPixelsPerUnit.
double OutputPointSize(double pointSize);

// The box a new text's panel shows, in inches; the placing of a new text gives it in the unit in force.
constexpr double NewTextBoxWidth = 1.0;
constexpr double NewTextBoxHeight = 0.618;

// One line of text in a TrueType face, placed in label units and turned about its pivot. The barcode
// back ends also use short-lived ones to measure and draw human-readable text.
//
// Underline and strike-through are drawn by every operation at the face's own place and thickness for
// them, across the text, turned with it; spread letters (only a barcode's digits are spread, and they
// take neither) get no lines.
//
// A text has one size on the label, the one it prints at: the canvas draws it at that size times its
// scale, in either view, and every measure in label units is that size, whatever the view or the zoom.
//
// The drawing operations take a spreading width in label units: 0 draws the text as one string, a
// larger width spreads the letters over 0.95 of it. The rotate flag asks the operation to turn the text
// by the object's angle about its pivot itself (callers whose context is already turned pass false).
class CTruetypeFont : public CObject
{
  public:
    CTruetypeFont(const LabelPoint& position, const wxString& face, float pointSize, const wxString& text);
    // Undo snapshots: the copy keeps position, angle, kind, face, size, style and text.
    CTruetypeFont(const CTruetypeFont& other) = default;
    ~CTruetypeFont() override = default;

    // Screen: canvas graphics context, cell origin in canvas pixels relative to the canvas origin; the
    // text at its printed size at dScreenPixelsPerUnit, coloured by its state.
    void DrawOnGraphicsContext(wxGraphicsContext* gc, double originX, double originY, double width,
                               bool rotate) const;
    // Output (printer page or memory bitmap): cell origin in output pixels; always black.
    void DrawOnDC(wxGraphicsContext* gc, double originX, double originY, double width, bool rotate) const;
    // A placed text object in print and image output: always turned, never spread.
    void Draw(wxGraphicsContext* gc, double originX, double originY) const;
    // PDF: cell origin in document units; the text's point is the left end of its baseline.
    void PDFCharsGlyph(PdfDocument* pdf, double originX, double originY, double width, bool rotate) const;
    // A placed text object in the PDF, as Draw puts it in print: always turned, never spread, the top of its
    // line at its point.
    void DrawToPdf(PdfDocument* pdf, double originX, double originY) const;

    // The box of a new text (NewTextBoxWidth x NewTextBoxHeight inches) in the unit in force.
    void BoxAsNewInUnitInForce();

    // Size in label units of the box of the text's line at its printed size, as the outputs lay it out;
    // moves the pivot to the centre of that box.
    TextExtent GetTextExtent();
    // The box of GetTextExtent turned about its centre, which becomes the pivot, in canvas pixels.
    std::vector<LabelPoint> GetOutline() override;

    wxString m_faceName;
    double m_pointSize;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_strikeThrough = false;
    double m_width = NewTextBoxWidth;
    double m_height = NewTextBoxHeight;
    wxString m_text;

  private:
    // An underline or strike-through in label units, from the left end of the text's baseline: its
    // centre's depth below the baseline (negative above), its thickness and its length.
    struct StyleLine {
        double centre, thickness, length;
    };
    // The lines the text's style asks for, for the spreading width of the drawing operations.
    std::vector<StyleLine> StyleLines(double width) const;
    // "B", "I", "BI" or none: the PDF's name of the text's style.
    wxString PdfStyle() const;
    wxFont MakeDrawingFont(double pointSize) const;
    // GetTextExtent without moving the pivot.
    TextExtent PrintedExtent() const;
    // The drawing of every context back end: the text at its printed size at `scale` device pixels a
    // label unit, positions mapped as scale x label units + (originX, originY) device pixels.
    void DrawScaled(wxGraphicsContext* gc, double scale, double originX, double originY, double width,
                    bool rotate, const wxColour& colour, LetterOutlines outlines) const;
};
