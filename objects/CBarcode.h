#pragma once

#include <memory>
#include <wx/string.h>

#include "objects/CObject.h"
#include "objects/SharedConstants.h"

class wxGraphicsContext;
class PdfDocument;
struct MatrixSymbolBuild;
class MatrixBuildCache;

// Symbology numbers of CBarcode::m_symbology; values outside this list draw nothing.
enum Symbology {
    SYMBOLOGY_CODE39 = 0,
    SYMBOLOGY_CODE39_FULL_ASCII = 1,
    SYMBOLOGY_CODE93 = 2,
    SYMBOLOGY_UPCA = 3,
    SYMBOLOGY_UPCE = 4,
    SYMBOLOGY_EAN13 = 5,
    SYMBOLOGY_EAN8 = 6,
    SYMBOLOGY_BOOKLAND = 7,
    SYMBOLOGY_CODE128 = 8,
    SYMBOLOGY_GS1_128 = 9,
    SYMBOLOGY_CODABAR = 10,
    SYMBOLOGY_INTERLEAVED_2OF5 = 11,
    SYMBOLOGY_STANDARD_2OF5 = 13,
    SYMBOLOGY_CODE11 = 14,
    SYMBOLOGY_MSI_PLESSEY = 15,
    SYMBOLOGY_DATA_MATRIX = 22,
    SYMBOLOGY_PDF417 = 24,
    SYMBOLOGY_QR_CODE = 27,
    SYMBOLOGY_AZTEC = 29,
};

// The build failure of a symbol left without data to encode.
constexpr const wchar_t* NoSymbolData = L"no data to encode";

// Linear data of more characters is refused before a build. A scanner reads a linear symbol in one
// sweep: at 1,000 characters even Code 128's densest form is over 11,000 modules, over a metre at the
// smallest module printers make (0.1 mm), so no reader could take it, while building and drawing a
// value of megabytes would stall the window for a minute.
constexpr size_t MaxLinearDataLength = 1000;

// Subset of plain Code 128; any value other than A and C builds B.
enum Code128Subset { CODE128_A = 0, CODE128_B = 1, CODE128_C = 2 };

// Where the human-readable text goes; at left and right it runs along the edge turned by 90 degrees.
enum TextPosition { TEXT_BELOW = 0, TEXT_ABOVE = 1, TEXT_LEFT = 2, TEXT_RIGHT = 3 };

// Data Matrix shapes of m_option3.
constexpr int DATAMATRIX_SQUARE = 100;
constexpr int DATAMATRIX_RECTANGULAR = 101;

// Size of the module matrix: room for a QR Code of version 40 (177 x 177 modules).
constexpr int ModuleMatrixRows = 178;
constexpr int ModuleMatrixColumns = 177;
constexpr int MatrixTextSize = 8194;

// A barcode on the label: its rectangle, symbology, data, human-readable text and options, and the
// record the two-dimensional builders fill. Drawing writes its results back (module width, text,
// module matrix, pivot). Large (the matrix alone is 31 KB): always made on the heap.
class CBarcode : public CObject
{
  public:
    CBarcode();
    explicit CBarcode(const LabelPoint& origin);
    CBarcode(const LabelPoint& origin, int symbology, const wxString& data);
    // Undo snapshots: the copy keeps every setting and the last build's results.
    CBarcode(const CBarcode& other) = default;
    ~CBarcode() override = default;

    // Sets the height and lays out the text anew: text height measured, gap 0.1 x height, bars the rest.
    void SetHeight(double height);
    // The size of a new barcode in the unit in force (NewBarcodeWidth x NewBarcodeHeight inches, taken
    // as millimetres while bUseMetric is set), its text laid out as at construction.
    void SizeAsNewInUnitInForce();
    // Refreshes centre and pivot to the rectangle's centre, about which the drawing turns the symbol;
    // returns the corners of what is drawn, turned, in canvas pixels: the rectangle, or a two-dimensional
    // symbol's own box (DrawnHeight).
    std::vector<LabelPoint> GetOutline() override;
    // Height of what the drawing covers below the top edge, in label units: a two-dimensional symbol's
    // rows of square modules of m_width / m_columns (PDF417 draws each row four modules high), as last
    // built; the rectangle's height for the linear symbologies and before a two-dimensional symbol was
    // ever built.
    double DrawnHeight() const;

    // The three drawing entries: build the symbol afresh and draw it turned by the angle about the pivot.
    // Screen: the canvas context, cell origin in canvas pixels relative to the canvas origin.
    void DrawOnGraphicsContext(wxGraphicsContext* gc, double cellX, double cellY);
    // Output: a context over the printer page or a memory bitmap, cell origin in output pixels.
    void DrawForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    // PDF: cell origin in document units; touches no window-system object, so a worker may call it.
    void DrawToPdf(PdfDocument* pdf, double cellX, double cellY);

    // Linear symbologies; forOutput picks the output painter over the screen one.
    void DrawCode39(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode39ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCode39Extended(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode39ExtendedToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCode93(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode93ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCode128(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode128ToPdf(PdfDocument* pdf, double cellX, double cellY);
    // GS1-128 shows the verifier's message in the status line and then draws nothing.
    void DrawGS1128(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawGS1128ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCodabar(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCodabarToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawInterleaved2of5(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawInterleaved2of5ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCode25(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode25ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawCode11(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawCode11ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawMSIPlessey(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput);
    void DrawMSIPlesseyToPdf(PdfDocument* pdf, double cellX, double cellY);

    // Linear painters: the pattern as N/W letters or width digits, h the text height in label units.
    void DrawNWPattern(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern, double h);
    void DrawNWPatternForOutput(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern,
                                double h);
    void DrawNWPatternToPdf(PdfDocument* pdf, double cellX, double cellY, const wxString& pattern, double h);
    void DrawWidthPattern(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern,
                          double h);
    void DrawWidthPatternForOutput(wxGraphicsContext* gc, double cellX, double cellY, const wxString& pattern,
                                   double h);
    void DrawWidthPatternToPdf(PdfDocument* pdf, double cellX, double cellY, const wxString& pattern,
                               double h);

    // UPC and EAN: own bars with long guards, digits under the bars, the add-on to the right.
    void DrawUpcA(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawUpcAForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawUpcAToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawUpcE(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawUpcEForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawUpcEToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawEan13(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawEan13ForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawEan13ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawEan8(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawEan8ForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawEan8ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawBookland(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawBooklandForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawBooklandToPdf(PdfDocument* pdf, double cellX, double cellY);

    // Two-dimensional symbols: built afresh, one filled square per dark module, no quiet zone.
    // PDF417: built afresh and painted from its matrix text, each symbol row four modules high.
    void DrawPDF417(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawPDF417ForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawPDF417ToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawQRCode(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawQRCodeForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawQRCodeToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawDataMatrix(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawDataMatrixForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawDataMatrixToPdf(PdfDocument* pdf, double cellX, double cellY);
    void DrawAztec(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawAztecForOutput(wxGraphicsContext* gc, double cellX, double cellY);
    void DrawAztecToPdf(PdfDocument* pdf, double cellX, double cellY);

    // True for the one-dimensional symbologies (every one but Data Matrix, PDF417, QR Code and Aztec).
    bool IsLinear() const;
    // When a linear symbol's data is longer than MaxLinearDataLength: sets m_buildFailure to why, shows
    // it in the status line and returns true, and the caller draws nothing. False otherwise.
    bool RefuseOverlongLinearData();

    int GetSymbology() const { return m_symbology; }
    int GetEccLevel() const { return m_option1; }
    int GetSymbolSize() const { return m_option2; }
    bool IsSquareShape() const { return m_option3 == DATAMATRIX_SQUARE; }
    bool IsGS1Mode() const { return m_gs1Mode; }

    LabelPoint m_origin{1.0, 1.0};
    int m_symbology;
    wxString m_data;
    double m_moduleWidth = 1.0;
    double m_barHeight = 0.0;
    double m_textGap = 0.0;
    double m_textHeight = 0.0;
    int m_code128Subset = CODE128_B;
    wxString m_text;
    wxString m_supplement;
    wxString m_supplementPattern;
    double m_ratio = 3.0;
    wxString m_fontFace;
    double m_fontSize = 12.0;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_showText = true;
    int m_textPosition = TEXT_BELOW;
    wchar_t m_checkDigit = 0;
    bool m_code39Check = false;
    bool m_gs1Mode = false;
    double m_width = NewBarcodeWidth;
    double m_height = NewBarcodeHeight;

    // Two-dimensional symbol record; the builders define what each option means.
    unsigned char m_moduleMatrix[ModuleMatrixRows][ModuleMatrixColumns] = {};
    char m_matrixText[MatrixTextSize] = {};
    wxString m_errorText;
    // Why the last build drew no symbol (the builder's message); empty after a build that drew one.
    wxString m_buildFailure;
    int m_option1 = 0;
    int m_option2 = 0;
    int m_option3 = DATAMATRIX_SQUARE;
    int m_inputMode = 0;
    int m_outputOptions = 0;
    int m_rows = 0;
    int m_columns = 0;
    // PDF417: the security level (0 to 8) and data columns (1 to 30) of the last symbol built, whether
    // the options fixed them or left them automatic; for showing, never read by a build.
    int m_chosenLevel = 0;
    int m_chosenDataColumns = 0;
    int m_eci = 0;
    int m_structAppIndex = 0;
    int m_structAppCount = 0;
    char m_structAppId[32] = {};
    // The two-dimensional symbol the record holds now, built or restored, with what it was built from; its
    // module blocks are what the drawing fills. Never changed once made, so copies may share it.
    std::shared_ptr<const MatrixSymbolBuild> m_lastMatrixBuild;
    // The symbols the drawing built recently, bounded: a sheet whose cells show different records builds
    // each record's symbol once. Made at the first drawing; copies share it (a build depends on its key
    // alone).
    std::shared_ptr<MatrixBuildCache> m_matrixBuilds;

  private:
    void LayOutNewText();
};
