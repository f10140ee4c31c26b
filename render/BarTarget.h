#pragma once

#include <vector>
#include <wx/string.h>

class CBarcode;
class CTruetypeFont;
class PdfDocument;
class wxGraphicsContext;

// A filled bar in label units: top-left corner, width and height.
struct BarRect {
    double x, y, w, h;
};

// Where the linear and UPC/EAN painters put their bars and texts. The painters lay a symbol out once,
// in label units relative to the label cell and before the turn; each back end maps that layout to
// its device, so the screen, the output and the PDF show the same symbol.
class BarTarget
{
  public:
    explicit BarTarget(const CBarcode& barcode) : m_barcode(barcode) {}
    virtual ~BarTarget() = default;
    BarTarget(const BarTarget&) = delete;
    BarTarget& operator=(const BarTarget&) = delete;

    // Turns everything drawn afterwards by the barcode's angle about its pivot, until the target ends.
    // The pivot must be fresh (CBarcode::GetOutline) before this is called.
    virtual void BeginTurned() = 0;
    // A filled bar (x, y, w, h) in label units.
    virtual void Bar(double x, double y, double w, double h) = 0;
    // The bars filled together as one shape, so that no edge lies where two of them touch: a rasteriser
    // that fills bar by bar leaves a faint seam between touching bars. One fill is also far quicker
    // than one per bar. The default fills bar by bar.
    virtual void Bars(const std::vector<BarRect>& bars);
    // The text in the barcode's face and size with the top-left corner of its box at (x, y); spread over
    // spreadWidth label units when above 0. Turned: 90 degrees clockwise about (x, y), running downward.
    virtual void Text(const wxString& text, double x, double y, double spreadWidth, bool turned) = 0;

  protected:
    const CBarcode& m_barcode;
};

// A target on a graphics context: each bar is mapped to device pixels by DevicePosition and filled with
// the context's brush.
class ContextBarTarget : public BarTarget
{
  public:
    ContextBarTarget(wxGraphicsContext* gc, const CBarcode& barcode) : BarTarget(barcode), m_gc(gc) {}
    void Bar(double x, double y, double w, double h) override;
    // One path of all the bars (non-zero winding: touching bars make one dark area, never a hole).
    void Bars(const std::vector<BarRect>& bars) override;

  protected:
    // Turns the context by the barcode's angle about the point (cx, cy) of the context, in device pixels.
    void TurnAbout(double cx, double cy);
    // The bar, in device pixels before the turn, with its edges moved so that they fall on whole device
    // pixels. At a right angle they are rounded where the turn puts them, so that a pivot between two
    // pixels does not leave them there; at any other angle they are rounded before the turn.
    BarRect OnWholePixels(const BarRect& device) const;
    virtual BarRect DevicePosition(const BarRect& bar) const = 0;

    wxGraphicsContext* m_gc;

  private:
    // Where a coordinate of the context before the turn lands on the device: on the device axis it is
    // turned onto, at sign x coordinate + offset.
    struct TurnedAxis {
        double sign = 1, offset = 0;
    };
    TurnedAxis m_xAxis, m_yAxis;
};

// Canvas graphics context: colours by the object's state; whole pixels in the label view only.
class ScreenBarTarget : public ContextBarTarget
{
  public:
    ScreenBarTarget(wxGraphicsContext* gc, double cellX, double cellY, const CBarcode& barcode);
    ~ScreenBarTarget() override;
    void BeginTurned() override;
    void Text(const wxString& text, double x, double y, double spreadWidth, bool turned) override;

  private:
    // The bar in canvas pixels, on whole pixels in the label view.
    BarRect DevicePosition(const BarRect& bar) const override;

    double m_cellX, m_cellY;
    bool m_turned = false;
};

// Printer page or memory bitmap: black, no antialiasing, bar edges on whole output pixels.
class OutputBarTarget : public ContextBarTarget
{
  public:
    OutputBarTarget(wxGraphicsContext* gc, double cellX, double cellY, const CBarcode& barcode);
    ~OutputBarTarget() override;
    void BeginTurned() override;
    void Text(const wxString& text, double x, double y, double spreadWidth, bool turned) override;

  private:
    // The bar in output pixels, its edges on whole pixels.
    BarRect DevicePosition(const BarRect& bar) const override;

    double m_cellX, m_cellY;
    bool m_turned = false;
};

// PDF document in label units, unrounded. Uses no window-system object (it runs on the export worker),
// so it writes the text through the document itself rather than through a text object.
class PdfBarTarget : public BarTarget
{
  public:
    PdfBarTarget(PdfDocument* pdf, double cellX, double cellY, const CBarcode& barcode);
    ~PdfBarTarget() override;
    void BeginTurned() override;
    void Bar(double x, double y, double w, double h) override;
    void Bars(const std::vector<BarRect>& bars) override;
    void Text(const wxString& text, double x, double y, double spreadWidth, bool turned) override;

  private:
    PdfDocument* m_pdf;
    double m_cellX, m_cellY;
    bool m_turned = false;
};

// Height of the barcode's human-readable text band in label units, one measure for the screen, print,
// image and PDF: the line of the text at its printed size as the font's own metrics lay it out, the size
// the canvas shows it at. Sets the bars' height, the gap and the text's place alike in every back end.
// Measures without a window-system object, so the PDF export's worker may call it. 0 for an empty text.
double TextBandHeight(const CBarcode& barcode, const wxString& text);

// A short-lived text object for the barcode's human-readable text at (x, y) in its face and size, coloured
// by its state. Unturned texts take the barcode's angle and pivot, for a context the target has already
// turned; a turned text turns by 90 degrees about its own position (draw it with the rotate flag set).
CTruetypeFont BarcodeTextObject(const CBarcode& barcode, const wxString& text, double x, double y,
                                bool turned);

// Turns the context by angleDegrees (clockwise on the screen) about the device point (cx, cy).
void TurnContextAbout(wxGraphicsContext* gc, double cx, double cy, double angleDegrees);
