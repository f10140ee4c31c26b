#include "support/BarcodeImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

std::vector<int> DarkLightRuns(const GreyImage& image, int row)
{
    std::vector<int> runs;
    int first = -1, last = -1;
    for (int x = 0; x < image.width; ++x)
        if (image.At(x, row) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    if (first < 0)
        return runs;
    bool dark = true;
    int length = 0;
    for (int x = first; x <= last; ++x) {
        if ((image.At(x, row) < 128) != dark) {
            runs.push_back(length);
            dark = !dark;
            length = 0;
        }
        ++length;
    }
    runs.push_back(length);
    return runs;
}

bool HasDarkPixel(const GreyImage& image, int left, int top, int right, int bottom)
{
    for (int y = std::max(0, top); y < std::min(image.height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(image.width, right); ++x)
            if (image.At(x, y) < 128)
                return true;
    return false;
}
