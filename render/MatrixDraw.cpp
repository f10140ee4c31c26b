#include <algorithm>
#include <cstring>
#include <memory>

#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "render/BarTarget.h"
#include "render/MatrixBuildCache.h"
#include "render/ModuleBlocks.h"
#include "render/Pdf417Draw.h"
#include "symbols2d/Aztec.h"
#include "symbols2d/DataMatrix.h"
#include "symbols2d/Pdf417.h"
#include "symbols2d/QrCode.h"
#include "symbols2d/SymbolFrame.h"

namespace
{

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

// Bytes of each matrix row a build keeps: one a module, at most a matrix row. A PDF417 row packs seven
// modules a byte, so its width in modules may exceed the matrix's.
int KeptRowBytes(int columns)
{
    return std::clamp(columns, 0, ModuleMatrixColumns);
}

std::shared_ptr<const MatrixSymbolBuild> KeepBuild(const CBarcode& barcode, MatrixBuildKey key, int result)
{
    auto build = std::make_shared<MatrixSymbolBuild>();
    build->key = std::move(key);
    build->result = result;
    build->errorText = barcode.m_errorText;
    build->rows = std::min(barcode.m_rows, ModuleMatrixRows);
    build->columns = barcode.m_columns;
    build->chosenLevel = barcode.m_chosenLevel;
    build->chosenDataColumns = barcode.m_chosenDataColumns;
    build->option1 = barcode.m_option1;
    build->option2 = barcode.m_option2;
    const int rowBytes = KeptRowBytes(build->columns);
    build->modules.reserve(static_cast<size_t>(build->rows) * rowBytes);
    for (int row = 0; row < build->rows; ++row)
        build->modules.insert(build->modules.end(), barcode.m_moduleMatrix[row],
                              barcode.m_moduleMatrix[row] + rowBytes);
    build->matrixText.assign(barcode.m_matrixText, strnlen(barcode.m_matrixText, MatrixTextSize));
    build->blocks = build->key.symbology == MatrixSymbology::Pdf417
                        ? Pdf417CellBlocks(barcode.m_matrixText, MatrixTextSize)
                        : DarkModuleBlocks(barcode.m_moduleMatrix, build->rows, build->columns);
    return build;
}

// Puts the record back as the kept build left it, cleared first as a fresh build clears it. What that
// builder did not write stays as it is: the error text after a clean build, the chosen PDF417 level and
// data columns of the other symbologies.
void RestoreBuild(CBarcode& barcode, const MatrixSymbolBuild& build)
{
    std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
    const int rowBytes = KeptRowBytes(build.columns);
    for (int row = 0; row < build.rows; ++row)
        std::memcpy(barcode.m_moduleMatrix[row], &build.modules[static_cast<size_t>(row) * rowBytes],
                    static_cast<size_t>(rowBytes));
    if (build.key.symbology == MatrixSymbology::Pdf417)
        std::memset(barcode.m_matrixText, 0, sizeof barcode.m_matrixText);
    std::memcpy(barcode.m_matrixText, build.matrixText.c_str(), build.matrixText.size() + 1);
    barcode.m_rows = build.rows;
    barcode.m_columns = build.columns;
    barcode.m_option1 = build.option1;
    barcode.m_option2 = build.option2;
    if (build.key.symbology == MatrixSymbology::Pdf417) {
        barcode.m_chosenLevel = build.chosenLevel;
        barcode.m_chosenDataColumns = build.chosenDataColumns;
    }
    if (build.result != SYMBOL_OK)
        barcode.m_errorText = build.errorText;
}

// Builds the symbol from the barcode's data and options, or restores it when the barcode built a symbol
// from the same ones recently (its last build, or one kept in its cache); sizes its modules to the barcode's
// width and reports the builder's result in the status line: its message, or an empty text after a clean
// build. PDF417 takes no GS1 data. Only builds that made a symbol are kept: after an error the record depends
// on the symbol before it.
int BuildMatrixSymbol(CBarcode& barcode, MatrixSymbology symbology)
{
    const bool gs1 = barcode.m_gs1Mode && symbology != MatrixSymbology::Pdf417;
    barcode.m_inputMode = gs1 ? INPUT_MODE_GS1 : INPUT_MODE_BYTES;
    MatrixBuildKey key = MatrixBuildKey::Of(barcode, symbology);
    int result;
    if (!barcode.m_matrixBuilds)
        barcode.m_matrixBuilds = std::make_shared<MatrixBuildCache>();
    std::shared_ptr<const MatrixSymbolBuild> kept;
    if (barcode.m_lastMatrixBuild && barcode.m_lastMatrixBuild->key == key)
        kept = barcode.m_lastMatrixBuild;
    else
        kept = barcode.m_matrixBuilds->Find(key);
    if (kept) {
        RestoreBuild(barcode, *kept);
        result = kept->result;
        barcode.m_lastMatrixBuild = std::move(kept);
    } else {
        std::memset(barcode.m_moduleMatrix, 0, sizeof barcode.m_moduleMatrix);
        if (symbology == MatrixSymbology::Pdf417)
            std::memset(barcode.m_matrixText, 0, sizeof barcode.m_matrixText);
        const wxString data = barcode.m_data;
        const int length = static_cast<int>(std::strlen(data.utf8_str()));
        result = Encode(barcode, data, length, symbology);
        const bool built = result == SYMBOL_OK || result == SYMBOL_WARNING;
        barcode.m_lastMatrixBuild = built ? KeepBuild(barcode, std::move(key), result) : nullptr;
        if (built)
            barcode.m_matrixBuilds->Keep(barcode.m_lastMatrixBuild);
    }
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

// One filled square per dark module from the symbol's top-left corner, turned with the barcode; the
// squares are filled as one shape, gathered into blocks of modules so that the shape has few parts.
void PaintModules(CBarcode& barcode, BarTarget& target)
{
    if (barcode.m_columns <= 0 || barcode.m_rows <= 0)
        return;
    // The build kept by BuildMatrixSymbol holds the blocks; a failed build keeps none (and left the
    // matrix empty).
    if (barcode.m_lastMatrixBuild)
        PaintModuleBlocks(barcode, target, barcode.m_lastMatrixBuild->blocks, 1);
    else
        PaintModuleBlocks(barcode, target,
                          DarkModuleBlocks(barcode.m_moduleMatrix, barcode.m_rows, barcode.m_columns), 1);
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
