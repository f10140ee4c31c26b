#include "objects/CPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "objects/Geometry.h"
#include "objects/ImageUtils.h"
#include "objects/LayoutSettings.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/PdfDocument.h"

namespace
{
constexpr double MillimetresPerInch = 25.4;

// Whole pixels nearest to a length in pixels; under half a pixel gives none.
int NearestPixels(double pixels)
{
    return pixels > 0 && pixels < 1e9 ? static_cast<int>(std::lround(pixels)) : 0;
}
} // namespace

CPicture::CPicture(const LabelPoint& position, double width, double height) : m_width(width), m_height(height)
{
    m_position = position;
}

CPicture::CPicture(const CPicture& other)
    : CObject(other), m_imagePath(other.m_imagePath), m_bitmap(other.m_bitmap), m_width(other.m_width),
      m_height(other.m_height), m_decoded(other.m_decoded), m_decodedFrom(other.m_decodedFrom),
      m_notTaken(other.m_notTaken), m_shownFrom(other.m_shownFrom), m_outputBitmap(other.m_outputBitmap),
      m_outputFrom(other.m_outputFrom)
{
}

bool CPicture::MadeFrom::operator==(const MadeFrom& other) const
{
    return file == other.file && mode == other.mode && width == other.width && height == other.height;
}

void CPicture::SetImagePath(const wxString& path)
{
    m_imagePath = path;
    m_notTaken = FileVersion(); // a file chosen again tells again why it is refused
    LoadBitmap(0);
}

bool CPicture::TakeFile()
{
    if (m_imagePath.empty())
        return false;
    ResolvePath();
    FileVersion now;
    now.path = m_imagePath;
    if (!ReadFileStamp(m_imagePath, &now.stamp))
        return false; // a file that is gone keeps the last picture, as the user still sees it
    if (m_decoded && now == m_decodedFrom)
        return true;
    if (now == m_notTaken)
        return false;
    wxString refusal;
    SharedImage decoded = KeptPictures::Shared().Decoded(m_imagePath, now.stamp, &refusal);
    if (!decoded) {
        m_notTaken = now;
        if (!refusal.empty())
            ShowStatusText(refusal);
        return false;
    }
    m_decoded = std::move(decoded);
    m_decodedFrom = now;
    return true;
}

void CPicture::LoadBitmap(int mode)
{
    if (!TakeFile())
        return;
    MadeFrom wanted;
    wanted.file = m_decodedFrom;
    wanted.mode = mode;
    wanted.width = static_cast<int>(dScreenPixelsPerUnit * m_width);
    wanted.height = static_cast<int>(dScreenPixelsPerUnit * m_height);
    if (wanted == m_shownFrom)
        return;
    if (wanted.width < 1 || wanted.height < 1) {
        m_bitmap = wxBitmap();
    } else {
        // The looks are made from the screen-size image: the decoded photo is only scaled, once a size.
        KeptPictures& kept = KeptPictures::Shared();
        const FileVersion& file = m_decodedFrom;
        const SharedImage shown =
            kept.Look(kept.Scaled(m_decoded, file.path, file.stamp, wanted.width, wanted.height), file.path,
                      file.stamp, mode);
        if (!shown)
            return;
        m_bitmap = wxBitmap(*shown);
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
    if (!gc)
        return;
    TakeFile();
    const double p = dPrintPixelsPerUnit;
    MadeFrom wanted;
    wanted.file = m_decodedFrom;
    wanted.mode = 0;
    wanted.width = NearestPixels(p * m_width);
    wanted.height = NearestPixels(p * m_height);
    if (!m_decoded || wanted.width < 1 || wanted.height < 1)
        return;
    if (!(wanted == m_outputFrom)) {
        const SharedImage scaled = KeptPictures::Shared().Scaled(
            m_decoded, wanted.file.path, wanted.file.stamp, wanted.width, wanted.height);
        m_outputBitmap = scaled ? wxBitmap(*scaled) : wxBitmap();
        m_outputFrom = wanted;
    }
    if (!m_outputBitmap.IsOk())
        return;
    GetOutline();
    gc->PushState();
    gc->Translate(p * m_pivot.x + cellX, p * m_pivot.y + cellY);
    gc->Rotate(m_angle * M_PI / 180.0);
    gc->Translate(-(p * m_pivot.x + cellX), -(p * m_pivot.y + cellY));
    gc->DrawBitmap(m_outputBitmap, p * m_position.x + cellX, p * m_position.y + cellY, p * m_width,
                   p * m_height);
    gc->PopState();
}

void CPicture::DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double angleDegrees)
{
    if (!pdf)
        return;
    TakeFile();
    if (!m_decoded)
        return;
    const double unitsPerInch = bUseMetric ? MillimetresPerInch : 1.0;
    const int width =
        std::min(m_decoded->GetWidth(), NearestPixels(PdfPicturePixelsPerInch * m_width / unitsPerInch));
    const int height =
        std::min(m_decoded->GetHeight(), NearestPixels(PdfPicturePixelsPerInch * m_height / unitsPerInch));
    if (width < 1 || height < 1)
        return;
    const FileVersion& file = m_decodedFrom;
    const SharedImage placed = KeptPictures::Shared().Scaled(m_decoded, file.path, file.stamp, width, height);
    GetOutline();
    bool drawn = false;
    if (placed) {
        const std::string key = PictureFileKey(file.path, file.stamp) + ' ' + std::to_string(width) + 'x' +
                                std::to_string(height);
        pdf->StartTransform();
        pdf->Rotate(-angleDegrees, cellX + m_pivot.x, cellY + m_pivot.y);
        drawn = pdf->Picture(*placed, key, cellX + m_position.x, cellY + m_position.y, m_width, m_height);
        pdf->StopTransform();
    }
    // A picture left out would pass for a complete document: the export is told instead, by the
    // exception its part writer catches and reports.
    if (!drawn)
        throw std::runtime_error("the picture " + m_imagePath.utf8_string() +
                                 " could not be placed in the PDF");
}
