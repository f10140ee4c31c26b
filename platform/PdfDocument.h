#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include <wx/image.h>
#include <wx/string.h>

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFont PangoFont;
typedef struct _PangoGlyphString PangoGlyphString;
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

    // Fills, in the fill colour, the cells of a grid whose byte in `cells` is not 0 (row by row from the
    // top, `columns` bytes a row): the grid's top-left corner at (x, y), each cell cellWidth x cellHeight.
    // It is written as one 1-bit image mask drawn without smoothing, a few bytes however many cells are
    // set, and touching cells make one dark area with no edge between them.
    void Stencil(const std::vector<unsigned char>& cells, int columns, int rows, double x, double y,
                 double cellWidth, double cellHeight);

    // Transforms nest: each StartTransform is closed by one StopTransform.
    void StartTransform();
    // Keeps what follows inside the rectangle (and inside any clip already set) until the StopTransform
    // that closes the current transform.
    void ClipRect(double x, double y, double w, double h);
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
    // How far the baseline of the text, in the font last set, lies below the top of its line: where the
    // window toolkit puts the baseline of a text drawn from its top-left corner. In document units; 0
    // without a font or a text.
    double TextAscent(const wxString& text);

    // Draws the image stretched over the rectangle, as one image with nothing of its opposite edges at its
    // borders. The key names the image's contents: an image drawn again under the same key is kept in the
    // document once. The image is only read, so an image shared between threads may be given. False when
    // it cannot be taken (an image not OK, or no memory for it).
    bool Picture(const wxImage& image, const std::string& key, double x, double y, double w, double h);
    // Fills the rectangle with copies of the image side by side, each tileWidth wide and h high, the first
    // at x; the last is cut at the rectangle's right edge. The key names the image's contents, as for
    // Picture, and the two share their kept images. False when the image cannot be taken.
    bool PictureRow(const wxImage& image, const std::string& key, double x, double y, double w, double h,
                    double tileWidth);
    // Why the last Picture or PictureRow that returned false could not take its image.
    const wxString& PictureFailure() const { return m_pictureFailure; }
    // A drawing kept in the document once and placed wherever it is needed: the first call with a key
    // runs draw, whose drawing calls on this document (in document units, from the drawing's own origin)
    // make the drawing, kept within bounds; every call then places the drawing with its origin at (x, y).
    // A sheet of labels with the same table writes the table once, however many labels show it. False
    // when the drawing cannot be made (bounds empty, or cairo failed).
    bool KeptDrawing(const std::string& key, const PdfRect& bounds, double x, double y,
                     const std::function<void()>& draw);

    // Finishes the document and writes it; on failure returns false with the reason in error. A file
    // saved that the system could not confirm on disk is saved, with warning, when given, saying so.
    bool SaveAsFile(const wxString& path, wxString* error, wxString* warning = nullptr);

    double PointsPerUnit() const { return m_pointsPerUnit; }

  private:
    friend struct PdfByteSink;
    bool CheckStatus();
    // The layout set to the font last given and to the text; null without a font.
    PangoLayout* LayoutFor(const wxString& text);
    // A short text in one font, laid out once and then written again from its glyphs: a sheet of labels
    // writes the same letters (a barcode's spread digits) over and over, and laying a text out costs
    // far more than writing its glyphs.
    struct ShapedTextKey {
        wxString family, style;
        double size;
        wxString text;
        bool operator<(const ShapedTextKey& other) const
        {
            return std::tie(family, style, size, text) <
                   std::tie(other.family, other.style, other.size, other.text);
        }
    };
    struct ShapedText {
        PangoFont* font;
        PangoGlyphString* glyphs;
    };
    static constexpr size_t MaxShapedTextLength = 8;
    static constexpr size_t MaxShapedTexts = 4096;
    void KeepShapedText(const ShapedTextKey& key, PangoLayout* layout);
    // The image as a surface kept under the key; made at the key's first use. Null when it cannot be.
    cairo_surface_t* KeptPicture(const wxImage& image, const std::string& key);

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
    wxString m_layoutText;
    // Pictures handed over from memory, by the key their caller names their contents with: cairo writes
    // one image for each surface however often it is drawn.
    std::map<std::string, cairo_surface_t*> m_keptPictures;
    // Kept drawings (recording surfaces) by key: cairo writes each once, as a form, however often it is
    // painted.
    std::map<std::string, cairo_surface_t*> m_keptDrawings;
    std::map<ShapedTextKey, ShapedText> m_shapedTexts;
    wxString m_failure;
    wxString m_pictureFailure;
};
