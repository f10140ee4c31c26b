/*
 * Constructs barcodes and keeps the split of their height into bars, a gap of a tenth of the
 * height and room for the text. Every constructor ends in the three-argument one, which lays out a
 * new barcode with no text room. SetHeight later measures the text and reserves room for it.
 * GetOutline, DrawnHeight and IsLinear tell the canvas what area the symbol covers.
 * RefuseOverlongLinearData stops a linear build before it starts.
 */
#include "objects/CBarcode.h"

#include <memory>

#include "objects/CTruetypeFont.h"
#include "objects/Geometry.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/StatusLine.h"

CBarcode::CBarcode() : CBarcode(LabelPoint(1.0, 1.0), DefaultSymbology, DefaultBarcodeData) {}

CBarcode::CBarcode(const LabelPoint& origin) : CBarcode(origin, DefaultSymbology, DefaultBarcodeData) {}

CBarcode::CBarcode(const LabelPoint& origin, int symbology, const wxString& data)
    : m_origin(origin.x, origin.y), m_symbology(symbology), m_data(data), m_text(data),
      m_fontFace(DefaultBarcodeFace)
{
    LayOutNewText();
}

// A new barcode keeps no room for text until its first SetHeight measures it.
void CBarcode::LayOutNewText()
{
    m_textHeight = 0.0;
    // Example: a height of 1.0 gives a gap of 0.1 and bars 0.9 high.
    m_textGap = 0.1 * m_height;
    m_barHeight = m_height - m_textGap;
}

void CBarcode::SetHeight(double height)
{
    m_height = height;
    CTruetypeFont text(LabelPoint(0, 0), m_fontFace, static_cast<float>(m_fontSize), m_text);
    // Example: a height of 2.0 with text 0.3 high gives a gap of 0.2 and bars 1.5 high.
    m_textHeight = text.GetTextExtent().height;
    m_textGap = 0.1 * height;
    m_barHeight = height - 0.1 * height - m_textHeight;
}

void CBarcode::SizeAsNewInUnitInForce()
{
    m_width = InchesInLabelUnits(NewBarcodeWidth);
    m_height = InchesInLabelUnits(NewBarcodeHeight);
    LayOutNewText();
}

std::vector<LabelPoint> CBarcode::GetOutline()
{
    // The pivot is the centre of the full rectangle, m_height high, even where the outline uses
    // DrawnHeight.
    const LabelPoint centre(m_origin.x + m_width / 2, m_origin.y + m_height / 2);
    m_centre = centre;
    m_pivot = centre;
    return TurnedRectangleOnCanvas(m_origin.x, m_origin.y, m_width, DrawnHeight(), m_pivot, m_angle);
}

double CBarcode::DrawnHeight() const
{
    if (IsLinear() || m_rows <= 0 || m_columns <= 0)
        return m_height;
    const int rowHeightInModules = m_symbology == SYMBOLOGY_PDF417 ? 4 : 1;
    // Example: PDF417 with 10 rows, 100 columns and a width of 2.0 covers 10 x 4 x 2.0 / 100 =
    // 0.8; a 21 x 21 QR Code covers exactly its width.
    return m_rows * rowHeightInModules * m_width / m_columns;
}

bool CBarcode::IsLinear() const
{
    // Any value not named here, numbers outside Symbology included, counts as linear.
    return m_symbology != SYMBOLOGY_DATA_MATRIX && m_symbology != SYMBOLOGY_PDF417 &&
           m_symbology != SYMBOLOGY_QR_CODE && m_symbology != SYMBOLOGY_AZTEC;
}

bool CBarcode::RefuseOverlongLinearData()
{
    // Data of exactly MaxLinearDataLength characters is still accepted.
    if (!IsLinear() || m_data.length() <= MaxLinearDataLength)
        return false;
    m_buildFailure =
        wxString::Format(wxT("Data too long: %zu characters, more than the %zu a linear barcode can carry"),
                         m_data.length(), MaxLinearDataLength);
    ShowStatusText(m_buildFailure);
    return true;
}
