#pragma once

#include <map>
#include <vector>
#include <wx/string.h>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _cairo_surface cairo_surface_t;

// A rectangle in document units: top-left corner, width and height.
struct PdfRect {
    double x, y, w, h;
};

// A PDF file written through cairo, offering what the PDF back ends draw with. Positions and sizes
// are in the document unit ("mm" or "in") with y pointing down; font sizes are in points. It uses no
// window-system object, so a worker thread may write one.
class PdfDocument
{
  public:
    // orientation: wxPORTRAIT or wxLANDSCAPE (landscape puts the longer side across).
    PdfDocument(int orientation, double pageWidth, double pageHeight, const wxString& unit);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void SetCreator(const wxString& creator);
    // Starts a new page; false once cairo has failed.
    bool AddPage();
    int PageCount() const { return m_pageCount; }

    void SetFillColour(unsigned char red, unsigned char green, unsigned char blue);
    // A filled rectangle in the fill colour.
    void Rect(double x, double y, double w, double h);
    // The rectangles as one path filled once in the fill colour (non-zero winding): touching and
    // overlapping rectangles make one area, with no edge where they meet.
    void Rects(const std::vector<PdfRect>& rects);

    // Transforms nest: each StartTransform is closed by one StopTransform.
    void StartTransform();
    void Translate(double tx, double ty);
    // Turns what follows by the angle in degrees about (x, y), counter-clockwise on the page for a
    // positive angle, as PDF angles go; pass the negated angle to turn clockwise as on the screen.
    void Rotate(double angleDegrees, double x, double y);
    void StopTransform();

    // Registers a face for SetFont; style is "", "B", "I" or "BI". False when no font file serves it.
    bool AddFont(const wxString& face, const wxString& style);
    bool SetFont(const wxString& face, const wxString& style, double pointSize);
    // Writes the text with the left end of its baseline at (x, y).
    void Text(double x, double y, const wxString& text);

    // Draws a PNG file stretched over the rectangle; false when it cannot be read.
    bool Image(const wxString& path, double x, double y, double w, double h);

    // Finishes the document and writes it; on failure returns false with the reason in error.
    bool SaveAsFile(const wxString& path, wxString* error);

    double PointsPerUnit() const { return m_pointsPerUnit; }

  private:
    friend struct PdfByteSink;
    bool CheckStatus();

    double m_pointsPerUnit;
    std::vector<unsigned char> m_bytes;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    int m_pageCount = 0;
    wxString m_fontFamily;
    wxString m_fontStyle;
    double m_fontSize = 12.0;
    // Faces looked up for AddFont, and whether a font file serves them: a label sheet writes the same
    // few faces over and over.
    std::map<wxString, bool> m_facesFound;
    // The layout Text writes with, made at its first text and kept with the font it was last given.
    PangoLayout* m_layout = nullptr;
    wxString m_layoutFamily;
    wxString m_layoutStyle;
    double m_layoutSize = 0.0;
    wxString m_failure;
};
