#include <cstring>

#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/BarTarget.h"
#include "symbols2d/Aztec.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/QrCode.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

enum class MatrixSymbology { QrCode, DataMatrix, Aztec };

int Encode(CBarcode& barcode, const wxString& data, int length, MatrixSymbology symbology)
{
    switch (symbology) {
    case MatrixSymbology::QrCode:
        return EncodeQrCode(barcode, data, length);
    case MatrixSymbology::DataMatrix:
        return EncodeDataMatrix(barcode, data, length);
    default:
        return AztecEncode(barcode, data, length);
    }
}

// Builds the symbol afresh from the barcode's data and options, sizes its modules to the barcode's width
// and reports the result in the status line (an empty text after a clean build); Aztec Code reports
// nothing.
int BuildMatrixSymbol(CBarcode& barcode, MatrixSymbology symbology)
{
    barcode.m_inputMode = barcode.m_gs1Mode ? INPUT_MODE_GS1 : INPUT_MODE_BYTES;
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    const wxString data = barcode.m_data;
    const int length = static_cast<int>(std::strlen(data.utf8_str()));
    const int result = Encode(barcode, data, length, symbology);
    // After a failed build the previous symbol's column count still sizes the modules.
    if (barcode.m_columns > 0)
        barcode.m_moduleWidth = barcode.m_width / barcode.m_columns;
    if (symbology != MatrixSymbology::Aztec)
        ShowStatusText(result == SYMBOL_OK ? wxString() : barcode.m_errorText);
    return result;
}

// A QR Code, and a Data Matrix of GS1 data, is painted only when it was built without complaint; other
// Data Matrix data and Aztec Code paint what the builder left (the symbol after a warning, nothing after
// an error, since the matrix was cleared).
bool PaintsAfter(int result, MatrixSymbology symbology, bool gs1Mode)
{
    if (result == SYMBOL_OK || symbology == MatrixSymbology::Aztec)
        return true;
    return symbology == MatrixSymbology::DataMatrix && !gs1Mode;
}

// One filled square per dark module from the symbol's top-left corner, turned with the barcode.
void PaintModules(CBarcode& barcode, BarTarget& target)
{
    if (barcode.m_columns <= 0 || barcode.m_rows <= 0)
        return;
    barcode.GetOutline();
    target.BeginTurned();
    const double m = barcode.m_moduleWidth;
    for (int row = 0; row < barcode.m_rows && row < ModuleMatrixRows; ++row)
        for (int column = 0; column < barcode.m_columns && column < ModuleMatrixColumns; ++column)
            if (barcode.m_moduleMatrix[row][column] == 1)
                target.Bar(barcode.m_origin.x + column * m, barcode.m_origin.y + row * m, m, m);
}

void DrawMatrixSymbol(CBarcode& barcode, BarTarget& target, MatrixSymbology symbology)
{
    const int result = BuildMatrixSymbol(barcode, symbology);
    if (PaintsAfter(result, symbology, barcode.m_gs1Mode))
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
