/*
 * Sends a barcode's drawing to its symbology's painter for one of three back ends: the canvas,
 * printer or bitmap output, and PDF export. Each entry point clears the build failure, returns on
 * a null context or document, and then switches on m_symbology. Linear symbologies use one context
 * function each and tell screen from output by a flag. The UPC/EAN family and the two-dimensional
 * symbols have a separate ForOutput method instead. Each symbology also has its own ToPdf
 * function, which takes the document in place of a context.
 */
#include "objects/CBarcode.h"

// Every value outside the symbologies draws nothing here.

void CBarcode::DrawOnGraphicsContext(wxGraphicsContext* gc, double cellX, double cellY)
{
    // Cleared before the null check and before any painter runs, so a failure left by an earlier
    // draw does not outlive this one; a painter such as GS1-128 may set it again during this call.
    m_buildFailure.clear();
    if (!gc)
        return;
    // Linear cases pass false, which makes DrawLinearOnContext paint through the canvas target,
    // coloured by the object's state.
    switch (m_symbology) {
    case SYMBOLOGY_CODE39:
        DrawCode39(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_CODE39_FULL_ASCII:
        DrawCode39Extended(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_CODE93:
        DrawCode93(gc, cellX, cellY, false);
        break;
    // The UPC/EAN and two-dimensional painters take no flag; their output drawing lives in
    // separately named methods.
    case SYMBOLOGY_UPCA:
        DrawUpcA(gc, cellX, cellY);
        break;
    case SYMBOLOGY_UPCE:
        DrawUpcE(gc, cellX, cellY);
        break;
    case SYMBOLOGY_EAN13:
        DrawEan13(gc, cellX, cellY);
        break;
    case SYMBOLOGY_EAN8:
        DrawEan8(gc, cellX, cellY);
        break;
    case SYMBOLOGY_BOOKLAND:
        DrawBookland(gc, cellX, cellY);
        break;
    case SYMBOLOGY_CODE128:
        DrawCode128(gc, cellX, cellY, false);
        break;
    // GS1-128 is the one case here that can stop before drawing, leaving its reason in
    // m_buildFailure.
    case SYMBOLOGY_GS1_128:
        DrawGS1128(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_CODABAR:
        DrawCodabar(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_INTERLEAVED_2OF5:
        DrawInterleaved2of5(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_STANDARD_2OF5:
        DrawCode25(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_CODE11:
        DrawCode11(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_MSI_PLESSEY:
        DrawMSIPlessey(gc, cellX, cellY, false);
        break;
    case SYMBOLOGY_DATA_MATRIX:
        DrawDataMatrix(gc, cellX, cellY);
        break;
    case SYMBOLOGY_PDF417:
        DrawPDF417(gc, cellX, cellY);
        break;
    case SYMBOLOGY_AZTEC:
        DrawAztec(gc, cellX, cellY);
        break;
    case SYMBOLOGY_QR_CODE:
        DrawQRCode(gc, cellX, cellY);
        break;
    default:
        break;
    }
}

void CBarcode::DrawForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    m_buildFailure.clear();
    if (!gc)
        return;
    // Same cases and order as DrawOnGraphicsContext, each with true or its ForOutput variant, so
    // output is black, unantialiased and on whole output pixels.
    switch (m_symbology) {
    case SYMBOLOGY_CODE39:
        DrawCode39(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_CODE39_FULL_ASCII:
        DrawCode39Extended(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_CODE93:
        DrawCode93(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_UPCA:
        // Output variants for the UPC/EAN family, matching the screen methods case for case.
        DrawUpcAForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_UPCE:
        DrawUpcEForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_EAN13:
        DrawEan13ForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_EAN8:
        DrawEan8ForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_BOOKLAND:
        DrawBooklandForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_CODE128:
        DrawCode128(gc, cellX, cellY, true);
        break;
    // As on the canvas, a GS1-128 verification failure leaves m_buildFailure set and draws no
    // bars.
    case SYMBOLOGY_GS1_128:
        DrawGS1128(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_CODABAR:
        DrawCodabar(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_INTERLEAVED_2OF5:
        DrawInterleaved2of5(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_STANDARD_2OF5:
        DrawCode25(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_CODE11:
        DrawCode11(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_MSI_PLESSEY:
        DrawMSIPlessey(gc, cellX, cellY, true);
        break;
    case SYMBOLOGY_DATA_MATRIX:
        DrawDataMatrixForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_PDF417:
        DrawPDF417ForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_AZTEC:
        DrawAztecForOutput(gc, cellX, cellY);
        break;
    case SYMBOLOGY_QR_CODE:
        DrawQRCodeForOutput(gc, cellX, cellY);
        break;
    default:
        break;
    }
}

void CBarcode::DrawToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    m_buildFailure.clear();
    if (!pdf)
        return;
    // No screen/output split here: every symbology has its own ToPdf function drawing in unrounded
    // label units.
    switch (m_symbology) {
    case SYMBOLOGY_CODE39:
        DrawCode39ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_CODE39_FULL_ASCII:
        DrawCode39ExtendedToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_CODE93:
        DrawCode93ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_UPCA:
        DrawUpcAToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_UPCE:
        DrawUpcEToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_EAN13:
        DrawEan13ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_EAN8:
        DrawEan8ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_BOOKLAND:
        DrawBooklandToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_CODE128:
        DrawCode128ToPdf(pdf, cellX, cellY);
        break;
    // The PDF GS1-128 path has no empty-data early return of its own; the build decides.
    case SYMBOLOGY_GS1_128:
        DrawGS1128ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_CODABAR:
        DrawCodabarToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_INTERLEAVED_2OF5:
        DrawInterleaved2of5ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_STANDARD_2OF5:
        DrawCode25ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_CODE11:
        DrawCode11ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_MSI_PLESSEY:
        DrawMSIPlesseyToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_DATA_MATRIX:
        DrawDataMatrixToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_PDF417:
        DrawPDF417ToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_AZTEC:
        DrawAztecToPdf(pdf, cellX, cellY);
        break;
    case SYMBOLOGY_QR_CODE:
        DrawQRCodeToPdf(pdf, cellX, cellY);
        break;
    default:
        break;
    }
}
