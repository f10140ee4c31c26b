#include <cstring>

#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/BarTarget.h"
#include "render/Pdf417Draw.h"
#include "symbols2d/Aztec.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/QrCode.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

enum class MatrixSymbology { QrCode, DataMatrix, Aztec, Pdf417 };

int Encode(CBarcode& barcode, const wxString& data, int length, MatrixSymbology symbology)
{
    switch (symbology) {
    case MatrixSymbology::QrCode:
        return EncodeQrCode(barcode, data, length);
    case MatrixSymbology::DataMatrix:
        return EncodeDataMatrix(barcode, data, length);
    case MatrixSymbology::Aztec:
        return AztecEncode(barcode, data, length);
    default: {
        Pdf417Context context;
        return context.Encode(barcode, data, length);
    }
    }
}

// Builds the symbol afresh from the barcode's data and options, sizes its modules to the barcode's width
// and reports the builder's result in the status line: its message, or an empty text after a clean
// build. PDF417 takes no GS1 data.
int BuildMatrixSymbol(CBarcode& barcode, MatrixSymbology symbology)
{
    const bool gs1 = barcode.m_gs1Mode && symbology != MatrixSymbology::Pdf417;
    barcode.m_inputMode = gs1 ? INPUT_MODE_GS1 : INPUT_MODE_BYTES;
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    if (symbology == MatrixSymbology::Pdf417)
        std::memset(barcode.m_matrixText, 0, sizeof barcode.m_matrixText);
    const wxString data = barcode.m_data;
    const int length = static_cast<int>(std::strlen(data.utf8_str()));
    const int result = Encode(barcode, data, length, symbology);
    // After a failed build the previous symbol's column count still sizes the modules.
    if (barcode.m_columns > 0)
        barcode.m_moduleWidth = barcode.m_width / barcode.m_columns;
    ShowStatusText(result == SYMBOL_OK ? wxString() : barcode.m_errorText);
    return result;
}

// A QR Code, and a Data Matrix of GS1 data, is painted only when it was built without complaint; other
// Data Matrix data, Aztec Code and PDF417 paint what the builder left (the symbol after a warning,
// nothing after an error, since the matrix and its text were cleared).
bool PaintsAfter(int result, MatrixSymbology symbology, bool gs1Mode)
{
    if (result == SYMBOL_OK)
        return true;
    switch (symbology) {
    case MatrixSymbology::QrCode:
        return false;
    case MatrixSymbology::DataMatrix:
        return !gs1Mode;
    default:
        return true;
    }
}

// One filled square per dark module from the symbol's top-left corner, turned with the barcode; all the
// squares of the symbol are filled as one shape.
void PaintModules(CBarcode& barcode, BarTarget& target)
{
    if (barcode.m_columns <= 0 || barcode.m_rows <= 0)
        return;
    barcode.GetOutline();
    target.BeginTurned();
    const double m = barcode.m_moduleWidth;
    std::vector<BarRect> modules;
    for (int row = 0; row < barcode.m_rows && row < ModuleMatrixRows; ++row)
        for (int column = 0; column < barcode.m_columns && column < ModuleMatrixColumns; ++column)
            if (barcode.m_moduleMatrix[row][column] == 1)
                modules.push_back(
                    BarRect{barcode.m_origin.x + column * m, barcode.m_origin.y + row * m, m, m});
    target.Bars(modules);
}

void DrawMatrixSymbol(CBarcode& barcode, BarTarget& target, MatrixSymbology symbology)
{
    const int result = BuildMatrixSymbol(barcode, symbology);
    // A build that failed outright left no modules; a warning still leaves a symbol.
    if (!PaintsAfter(result, symbology, barcode.m_gs1Mode) ||
        (result != SYMBOL_OK && result != SYMBOL_WARNING)) {
        barcode.m_buildFailure = barcode.m_errorText.empty() ? wxString(wxT("the symbol could not be built"))
                                                             : barcode.m_errorText;
        if (!PaintsAfter(result, symbology, barcode.m_gs1Mode))
            return;
    }
    if (symbology == MatrixSymbology::Pdf417)
        PaintPdf417MatrixText(barcode, target);
    else
        PaintModules(barcode, target);
}

} // namespace

void CBarcode::DrawQRCode(wxGraphicsContext* gc, double cellX, double cellY)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::QrCode);
}

void CBarcode::DrawQRCodeForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::QrCode);
}

void CBarcode::DrawQRCodeToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::QrCode);
}

void CBarcode::DrawDataMatrix(wxGraphicsContext* gc, double cellX, double cellY)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::DataMatrix);
}

void CBarcode::DrawDataMatrixForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::DataMatrix);
}

void CBarcode::DrawDataMatrixToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::DataMatrix);
}

void CBarcode::DrawAztec(wxGraphicsContext* gc, double cellX, double cellY)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Aztec);
}

void CBarcode::DrawAztecForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Aztec);
}

void CBarcode::DrawAztecToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Aztec);
}

void CBarcode::DrawPDF417(wxGraphicsContext* gc, double cellX, double cellY)
{
    ScreenBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Pdf417);
}

void CBarcode::DrawPDF417ForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    OutputBarTarget target(gc, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Pdf417);
}

void CBarcode::DrawPDF417ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    PdfBarTarget target(pdf, cellX, cellY, *this);
    DrawMatrixSymbol(*this, target, MatrixSymbology::Pdf417);
}
