#include <wx/log.h>

#include "objects/CBarcode.h"
#include "platform/PdfDocument.h"
#include "render/BarStencil.h"
#include "render/BarTarget.h"

PdfBarTarget::PdfBarTarget(PdfDocument* pdf, double cellX, double cellY, const CBarcode& barcode)
    : BarTarget(barcode), m_pdf(pdf), m_cellX(cellX), m_cellY(cellY)
{
}

PdfBarTarget::~PdfBarTarget()
{
    if (m_turned)
        m_pdf->StopTransform();
}

void PdfBarTarget::BeginTurned()
{
    m_pdf->StartTransform();
    m_turned = true;
    // The document turns counter-clockwise for a positive angle; the label turns clockwise.
    m_pdf->Rotate(-m_barcode.m_angle, m_cellX + m_barcode.m_pivot.x, m_cellY + m_barcode.m_pivot.y);
    m_pdf->SetFillColour(0, 0, 0);
}

void PdfBarTarget::Bar(double x, double y, double w, double h)
{
    m_pdf->Rect(x + m_cellX, y + m_cellY, w, h);
}

void PdfBarTarget::Bars(const std::vector<BarRect>& bars)
{
    // Bars on the module grid go in as 1-bit images of that grid: a few bytes in place of four numbers
    // a rectangle, and quicker to write. Anything else (wide-to-narrow ratios off the grid) as rectangles.
    const std::vector<BarStencil> stencils = StencilsOfBars(bars, m_barcode.m_moduleWidth);
    if (!stencils.empty()) {
        for (const BarStencil& stencil : stencils)
            m_pdf->Stencil(stencil.cells, stencil.columns, stencil.rows, stencil.x + m_cellX,
                           stencil.y + m_cellY, stencil.cellWidth, stencil.cellHeight);
        return;
    }
    std::vector<PdfRect> rects;
    rects.reserve(bars.size());
    for (const BarRect& bar : bars)
        rects.push_back(PdfRect{bar.x + m_cellX, bar.y + m_cellY, bar.w, bar.h});
    m_pdf->Rects(rects);
}

void PdfBarTarget::Text(const wxString& text, double x, double y, double spreadWidth, bool turned)
{
    if (text.empty())
        return;
    if (!m_pdf->SetFont(m_barcode.m_fontFace, wxEmptyString, static_cast<float>(m_barcode.m_fontSize))) {
        wxLogError(wxT("Failed to load font: %s"), m_barcode.m_fontFace);
        return;
    }
    const double left = m_cellX + x;
    const double top = m_cellY + y;
    m_pdf->StartTransform();
    if (turned)
        m_pdf->Rotate(-90.0, left, top);
    // The other back ends place the top of the text's line at (x, y); the document places the baseline.
    const double baseline = top + m_pdf->TextAscent(text);
    // Letters spread as the text object spreads them on the other back ends: over 0.95 of the width.
    const size_t n = text.length();
    if (spreadWidth <= 0 || n < 2) {
        m_pdf->Text(left, baseline, text);
    } else {
        const double advance = 0.95 * spreadWidth / (n - 1);
        for (size_t i = 0; i < n; ++i)
            m_pdf->Text(left + i * advance, baseline, wxString(text[i]));
    }
    m_pdf->StopTransform();
}
