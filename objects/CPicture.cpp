#include "objects/CPicture.h"

#include <cmath>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>
#include <wx/log.h>

#include "objects/Geometry.h"
#include "objects/ImageUtils.h"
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
    m_imagePath = PathInWorkingDirectory(m_imagePath);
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
    const wxString file = SaveTemporaryPng(m_image);
    if (file.empty())
        return;
    pdf->StartTransform();
    pdf->Rotate(-angleDegrees, cellX + m_pivot.x, cellY + m_pivot.y);
    pdf->Image(file, cellX + m_position.x, cellY + m_position.y, m_width, m_height);
    pdf->StopTransform();
    wxRemoveFile(file);
}
