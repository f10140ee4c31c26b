#include "support/BarcodeImage.h"

#include <cmath>
#include <memory>
#include <wx/graphics.h>

#include "objects/CBarcode.h"
#include "objects/LayoutSettings.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

void PlaceBarcodeOnPage(CBarcode& barcode, double margin, double& pageWidth, double& pageHeight)
{
    const double a = barcode.m_angle * M_PI / 180.0;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const double boxWidth = barcode.m_width * c + barcode.m_height * s;
    const double boxHeight = barcode.m_width * s + barcode.m_height * c;
    pageWidth = boxWidth + 2 * margin;
    pageHeight = boxHeight + 2 * margin;
    barcode.m_origin.x = pageWidth / 2 - barcode.m_width / 2;
    barcode.m_origin.y = pageHeight / 2 - barcode.m_height / 2;
}

wxImage DrawBarcodeImage(CBarcode& barcode, double pixelsPerUnit, double margin)
{
    double pageWidth = 0, pageHeight = 0;
    PlaceBarcodeOnPage(barcode, margin, pageWidth, pageHeight);
    wxImage image(static_cast<int>(std::ceil(pageWidth * pixelsPerUnit)),
                  static_cast<int>(std::ceil(pageHeight * pixelsPerUnit)));
    image.Clear(255);
    dPrintPixelsPerUnit = pixelsPerUnit;
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (gc)
            barcode.DrawForOutput(gc.get(), 0, 0);
    }
    return image;
}

bool WriteBarcodePdf(CBarcode& barcode, const wxString& path, double margin, wxString* error)
{
    double pageWidth = 0, pageHeight = 0;
    PlaceBarcodeOnPage(barcode, margin, pageWidth, pageHeight);
    PdfDocument pdf(pageWidth > pageHeight ? wxLANDSCAPE : wxPORTRAIT, pageWidth, pageHeight,
                    bUseMetric ? wxT("mm") : wxT("in"));
    pdf.AddPage();
    barcode.DrawToPdf(&pdf, 0, 0);
    return pdf.SaveAsFile(path, error);
}

GreyImage GreyFromImage(const wxImage& image)
{
    GreyImage grey;
    grey.width = image.GetWidth();
    grey.height = image.GetHeight();
    grey.pixels.resize(static_cast<size_t>(grey.width) * grey.height);
    const unsigned char* rgb = image.GetData();
    for (size_t i = 0; i < grey.pixels.size(); ++i)
        grey.pixels[i] =
            static_cast<uint8_t>((rgb[3 * i] * 30 + rgb[3 * i + 1] * 59 + rgb[3 * i + 2] * 11) / 100);
    return grey;
}
