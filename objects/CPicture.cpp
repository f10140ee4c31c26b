#include "objects/CPicture.h"

#include <cmath>
#include <stdexcept>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "objects/Geometry.h"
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
      m_height(other.m_height), m_shown(other.m_shown), m_shownFrom(other.m_shownFrom)
{
}

bool CPicture::ShownFrom::operator==(const ShownFrom& other) const
{
    return path == other.path && stamp == other.stamp && mode == other.mode && width == other.width &&
           height == other.height;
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
    ShownFrom wanted;
    wanted.path = m_imagePath;
    if (!ReadFileStamp(m_imagePath, &wanted.stamp))
        return; // a file that is gone keeps the last picture, as the user still sees it
    wanted.mode = mode;
    wanted.width = static_cast<int>(dScreenPixelsPerUnit * m_width);
    wanted.height = static_cast<int>(dScreenPixelsPerUnit * m_height);
    if (wanted == m_shownFrom)
        return;
    KeptPictures& kept = KeptPictures::Shared();
    wxString refusal;
    if (!kept.Decoded(m_imagePath, wanted.stamp, &refusal)) {
        if (!refusal.empty())
            ShowStatusText(refusal);
        return;
    }
    if (wanted.width < 1 || wanted.height < 1) {
        m_shown.reset();
        m_bitmap = wxBitmap();
    } else {
        SharedImage shown =
            kept.Shown(m_imagePath, wanted.stamp, mode, wanted.width, wanted.height, &refusal);
        if (!shown)
            return;
        m_shown = std::move(shown);
        m_bitmap = wxBitmap(*m_shown);
    }
    m_shownFrom = wanted;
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
    if (!pdf || !m_shown)
        return;
    GetOutline();
    // A picture left out would pass for a complete document: the export is told instead, by the
    // exception its part writer catches and reports.
    wxString error;
    const wxString file = SaveTemporaryPng(*m_shown, &error);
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
