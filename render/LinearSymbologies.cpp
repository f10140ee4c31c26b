/*
 * Builds each linear symbology's pattern and hands it to the shared drawing steps, with one
 * function per symbology for contexts (screen or output by the flag) and one for PDF. Each builder
 * reads m_data and writes m_text. Code 39, its full ASCII form, Codabar and Interleaved 2 of 5
 * yield N/W letter patterns, upper-cased; the others yield width digits. GS1-128 alone can fail,
 * recording the verifier's message in m_buildFailure and drawing nothing.
 */
#include <cwctype>

#include "objects/CBarcode.h"
#include "objects/StatusLine.h"
#include "objects/linear/LinearBuilders.h"
#include "render/LinearDraw.h"

// One draw function per linear symbology and back end: each builds its pattern (the builder cleans the
// data and writes the human-readable text) and hands it to the shared drawing steps.

namespace
{
wxString BuildCode39(CBarcode& b)
{
    // Changes the stored data itself: typing "abc" leaves "ABC" in m_data after the draw.
    b.m_data.MakeUpper();
    // m_code39Check picks the encoder that appends the modulo-43 check.
    return (b.m_code39Check ? EncodeCode39Mod43(b.m_data, b.m_text) : EncodeCode39(b.m_data, b.m_text))
        .Upper();
}

wxString BuildCode128(CBarcode& b)
{
    // Only A and C are named; any other subset value encodes with B.
    switch (b.m_code128Subset) {
    case CODE128_A:
        return EncodeCode128A(b.m_data, b.m_text);
    case CODE128_C:
        return EncodeCode128C(b.m_data, b.m_text);
    default:
        return EncodeCode128B(b.m_data, b.m_text);
    }
}

// Builds the GS1-128 pattern; on a verification failure shows the verifier's message and returns false.
// The status line is only touched on the GUI thread (ShowStatusText posts from any other thread).
bool BuildGS1128(CBarcode& b, wxString& pattern)
{
    wxString result;
    // A positive return means failure, with result holding the verifier's message; otherwise
    // result holds the pattern.
    if (EncodeGS1_128(b.m_data, result, b.m_text) > 0) {
        ShowStatusText(result);
        // Kept on the barcode so the caller can read the reason after the draw; the dispatch
        // clears it on the next call.
        b.m_buildFailure = result;
        return false;
    }
    // A successful build clears any message an earlier failure left on the status line.
    ShowStatusText(wxEmptyString);
    wxString printable;
    // Only printable characters stay in the human-readable text, so anything else the encoder
    // wrote into m_text is neither measured nor drawn.
    for (const wxUniChar c : b.m_text)
        if (std::iswprint(static_cast<wint_t>(c)))
            printable += c;
    b.m_text = printable;
    pattern = result;
    return true;
}
} // namespace

void CBarcode::DrawCode39(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // The builder runs while the arguments are evaluated, so m_text is written before
    // DrawLinearOnContext measures the text band from it.
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, BuildCode39(*this), PatternForm::NWLetters);
}

void CBarcode::DrawCode39ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, BuildCode39(*this), PatternForm::NWLetters);
}

void CBarcode::DrawCode39Extended(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // Unlike plain Code 39, m_data is left as typed and m_code39Check is not read; only the
    // pattern is upper-cased.
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeCode39FullAscii(m_data, m_text).Upper(),
                        PatternForm::NWLetters);
}

void CBarcode::DrawCode39ExtendedToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeCode39FullAscii(m_data, m_text).Upper(),
                    PatternForm::NWLetters);
}

void CBarcode::DrawCode93(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // Code 93 yields width digits, so no ratio enters its module count.
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeCode93(m_data, m_text),
                        PatternForm::WidthDigits);
}

void CBarcode::DrawCode93ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeCode93(m_data, m_text), PatternForm::WidthDigits);
}

void CBarcode::DrawCode128(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, BuildCode128(*this), PatternForm::WidthDigits);
}

void CBarcode::DrawCode128ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, BuildCode128(*this), PatternForm::WidthDigits);
}

void CBarcode::DrawGS1128(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // Empty data on the canvas is a barcode still being typed: no drawing and no message.
    wxString pattern;
    if (m_data.empty()) {
        // The failure is still recorded as NoSymbolData, though no build runs and the status line
        // is untouched.
        m_buildFailure = NoSymbolData;
        return;
    }
    // On failure the module width and pivot are left as the previous draw set them.
    if (!BuildGS1128(*this, pattern))
        return;
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, pattern, PatternForm::WidthDigits);
}

void CBarcode::DrawGS1128ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    wxString pattern;
    // Empty data is not set apart here; it goes to the builder like any other data.
    if (!BuildGS1128(*this, pattern))
        return;
    DrawLinearToPdf(*this, pdf, cellX, cellY, pattern, PatternForm::WidthDigits);
}

void CBarcode::DrawCodabar(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeCodabar(m_data, m_text).Upper(),
                        PatternForm::NWLetters);
}

void CBarcode::DrawCodabarToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeCodabar(m_data, m_text).Upper(), PatternForm::NWLetters);
}

void CBarcode::DrawInterleaved2of5(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // Letter pattern, so wide elements take m_ratio modules as in the other N/W symbologies.
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeInterleaved2of5(m_data, m_text).Upper(),
                        PatternForm::NWLetters);
}

void CBarcode::DrawInterleaved2of5ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeInterleaved2of5(m_data, m_text).Upper(),
                    PatternForm::NWLetters);
}

void CBarcode::DrawCode25(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    // Standard 2 of 5 is built as width digits, not N/W letters.
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeStandard2of5(m_data, m_text),
                        PatternForm::WidthDigits);
}

void CBarcode::DrawCode25ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeStandard2of5(m_data, m_text), PatternForm::WidthDigits);
}

void CBarcode::DrawCode11(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeCode11(m_data, m_text),
                        PatternForm::WidthDigits);
}

void CBarcode::DrawCode11ToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeCode11(m_data, m_text), PatternForm::WidthDigits);
}

void CBarcode::DrawMSIPlessey(wxGraphicsContext* gc, double cellX, double cellY, bool forOutput)
{
    DrawLinearOnContext(*this, gc, cellX, cellY, forOutput, EncodeMSI(m_data, m_text),
                        PatternForm::WidthDigits);
}

void CBarcode::DrawMSIPlesseyToPdf(PdfDocument* pdf, double cellX, double cellY)
{
    DrawLinearToPdf(*this, pdf, cellX, cellY, EncodeMSI(m_data, m_text), PatternForm::WidthDigits);
}
