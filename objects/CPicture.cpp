#include "objects/CPicture.h"

#include <cmath>
#include <stdexcept>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/log.h>

#include "objects/Geometry.h"
#include "objects/ImageFileDimensions.h"
#include "objects/ImageUtils.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

CPicture::CPicture(const LabelPoint& position, double width, double height) : m_width(width), m_height(height)
{
    m_position = position;
}

CPicture::CPicture(const CPicture& other)
    : CObject(other), m_imagePath(other.m_imagePath), m_bitmap(other.m_bitmap), m_width(other.m_width),
      m_height(other.m_height), m_image(other.m_image)
{
}

void CPicture::SetImagePath(const wxString& path)
{
    m_imagePath = path;
    LoadBitmap(0);
}

void CPicture::LoadBitmap(int mode)
{
    if (m_imagePath.empty())
        return;
    ResolvePath();
    // A picture too large to decode on every paint keeps the previous one, as an unreadable file does.
    wxString tooLarge;
    if (IsPictureTooLarge(m_imagePath, &tooLarge)) {
        ShowStatusText(tooLarge);
        return;
    }
    wxImage image;
    {
        wxLogNull quiet; // an unreadable file keeps the last picture, as the user still sees it
        if (!wxFileExists(m_imagePath) || !image.LoadFile(m_imagePath, wxBITMAP_TYPE_ANY))
            return;
    }
    if (mode == 1)
        image = BrightenImage(image, 50);
    else if (mode == 2)
        image = BrightenImage(image, 100);
    const int width = static_cast<int>(dScreenPixelsPerUnit * m_width);
    const int height = static_cast<int>(dScreenPixelsPerUnit * m_height);
    if (width < 1 || height < 1) {
        m_image = wxImage();
        m_bitmap = wxBitmap();
        return;
    }
    m_image = image.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    m_bitmap = wxBitmap(m_image);
}

void CPicture::ResolvePath()
{
    // A relative path of the program starts with a backslash, which on this platform is no separator,
    // so it is told from an absolute one before the separators are turned.
    wxFileName name(m_imagePath);
    if (name.IsAbsolute()) {
        m_imagePath = name.GetFullPath();
        return;
    }
    m_imagePath = InterfaceFilePath(m_imagePath);
}

std::vector<LabelPoint> CPicture::GetOutline()
{
    m_centre = LabelPoint(m_position.x + m_width / 2.0, m_position.y + m_height / 2.0);
    m_pivot = m_centre;
    return TurnedRectangleOnCanvas(m_position.x, m_position.y, m_width, m_height, m_pivot, m_angle);
}

void CPicture::Draw(wxGraphicsContext* gc, double cellX, double cellY)
{
    if (!gc || !m_bitmap.IsOk())
        return;
    GetOutline();
    const double p = dPrintPixelsPerUnit;
    gc->PushState();
    gc->Translate(p * m_pivot.x + cellX, p * m_pivot.y + cellY);
    gc->Rotate(m_angle * M_PI / 180.0);
    gc->Translate(-(p * m_pivot.x + cellX), -(p * m_pivot.y + cellY));
    LoadBitmap(0);
    if (m_bitmap.IsOk())
        gc->DrawBitmap(m_bitmap, p * m_position.x + cellX, p * m_position.y + cellY, p * m_width,
                       p * m_height);
    gc->PopState();
}

void CPicture::DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double angleDegrees)
{
    if (!pdf || !m_image.IsOk())
        return;
    GetOutline();
    // A picture left out would pass for a complete document: the export is told instead, by the
    // exception its part writer catches and reports.
    wxString error;
    const wxString file = SaveTemporaryPng(m_image, &error);
    if (file.empty())
        throw std::runtime_error("the picture " + m_imagePath.utf8_string() +
                                 " could not be placed in the PDF: " + error.utf8_string());
    pdf->StartTransform();
    pdf->Rotate(-angleDegrees, cellX + m_pivot.x, cellY + m_pivot.y);
    const bool placed = pdf->Image(file, cellX + m_position.x, cellY + m_position.y, m_width, m_height);
    pdf->StopTransform();
    wxRemoveFile(file);
    if (!placed)
        throw std::runtime_error("the picture " + m_imagePath.utf8_string() +
                                 " could not be placed in the PDF");
}
