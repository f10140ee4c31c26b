#include "objects/CPicture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <wx/filename.h>
#include <wx/graphics.h>

#include "objects/Geometry.h"
#include "objects/InterfaceImages.h"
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

// A placed size in label units as pixels at PicturePixelsPerInch; none under half a pixel.
wxSize PlacedPixels(double width, double height)
{
    const double pixelsPerUnit = PicturePixelsPerInch / (bUseMetric ? MillimetresPerInch : 1.0);
    return wxSize(NearestPixels(pixelsPerUnit * width), NearestPixels(pixelsPerUnit * height));
}
} // namespace

// A relative path starts with a backslash, which on this platform is no separator, so it is told from an
// absolute one before the separators are turned.
wxString AbsolutePicturePath(const wxString& path)
{
    wxFileName name(path);
    return name.IsAbsolute() ? name.GetFullPath() : InterfaceFilePath(path);
}

namespace
{
// The label as the area a picture shows in, from its corner.
LabelArea LabelCell()
{
    return LabelArea{0.0, 0.0, dLabelWidth, dLabelHeight};
}

// A rectangle of the context's pixels in label units from the cell's corner at (cellX, cellY), of
// pixelsPerUnit each.
LabelArea InLabel(double x, double y, double w, double h, double cellX, double cellY, double pixelsPerUnit)
{
    return LabelArea{(x - cellX) / pixelsPerUnit, (y - cellY) / pixelsPerUnit, w / pixelsPerUnit,
                     h / pixelsPerUnit};
}

// What the context's clip lets show, in label units.
LabelArea ClipInLabel(wxGraphicsContext* gc, double cellX, double cellY, double pixelsPerUnit)
{
    double x = 0, y = 0, w = 0, h = 0;
    gc->GetClipBox(&x, &y, &w, &h);
    return InLabel(x, y, w, h, cellX, cellY, pixelsPerUnit);
}

// What the canvas shows, in label units: the whole window, not the part a paint redraws, so that every
// cell of the sheet and every paint use one part of the picture.
LabelArea CanvasInLabel(wxGraphicsContext* gc, double cellX, double cellY, double pixelsPerUnit)
{
    double w = 0, h = 0;
    gc->GetSize(&w, &h);
    if (w > 0 && h > 0)
        return InLabel(0, 0, w, h, cellX, cellY, pixelsPerUnit);
    return ClipInLabel(gc, cellX, cellY, pixelsPerUnit);
}

// The overlap of two areas; an empty area when they do not meet. An area that is not finite gives way to
// the other.
LabelArea Overlap(const LabelArea& a, const LabelArea& b)
{
    if (!std::isfinite(a.x + a.y + a.width + a.height))
        return b;
    if (!std::isfinite(b.x + b.y + b.width + b.height))
        return a;
    const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const double right = std::min(a.x + a.width, b.x + b.width);
    const double bottom = std::min(a.y + a.height, b.y + b.height);
    return LabelArea{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

// Where `at` pixels of `pixels` fall along a length the whole image is stretched over; exact at the ends.
double Along(double length, int pixels, int at)
{
    return at == 0 ? 0.0 : at == pixels ? length : length * at / pixels;
}

// Where a part of an image of `made` pixels falls when the whole image is stretched over width x height
// from (left, top), in the same units.
struct PartPlace {
    double x, y, width, height;
};
PartPlace PlaceOfPart(double left, double top, double width, double height, const wxSize& made,
                      const wxRect& part)
{
    const double x = Along(width, made.x, part.x), y = Along(height, made.y, part.y);
    return PartPlace{left + x, top + y, Along(width, made.x, part.GetRight() + 1) - x,
                     Along(height, made.y, part.GetBottom() + 1) - y};
}
} // namespace

CPicture::CPicture(const LabelPoint& position, double width, double height) : m_width(width), m_height(height)
{
    m_position = position;
}

CPicture::CPicture(const CPicture& other)
    : CObject(other), m_imagePath(other.m_imagePath), m_width(other.m_width), m_height(other.m_height),
      m_decodedFrom(other.m_decodedFrom), m_decodedFor(other.m_decodedFor)
{
}

CPicture::~CPicture()
{
    KeptPictures::Shared().LetGo(std::move(m_decoded));
}

bool CPicture::MadeFrom::operator==(const MadeFrom& other) const
{
    return file == other.file && source == other.source && mode == other.mode && width == other.width &&
           height == other.height && part == other.part;
}

void CPicture::SetImagePath(const wxString& path)
{
    m_imagePath = path;
    m_notTaken = FileVersion(); // a file chosen again is checked again and tells again why it is refused
    LoadBitmap(0);
}

wxSize CPicture::KeptSize() const
{
    const wxSize pixels = PlacedPixels(m_width, m_height);
    return wxSize(std::max(1, pixels.x), std::max(1, pixels.y));
}

void CPicture::Hold(const SharedImage& image, const FileVersion& file, const wxSize& size)
{
    SharedImage earlier = std::move(m_decoded);
    m_decoded = image;
    m_decodedFrom = file;
    m_decodedFor = size;
    if (earlier != image)
        KeptPictures::Shared().Release(std::move(earlier));
}

bool CPicture::TakeFile(const wxSize& screenSize)
{
    if (m_imagePath.empty())
        return false;
    ResolvePath();
    const wxSize size = KeptSize();
    KeptPictures& kept = KeptPictures::Shared();
    FileVersion now;
    now.path = m_imagePath;
    if (!ReadFileStamp(m_imagePath, &now.stamp)) {
        // A file that is gone keeps its last picture, as the user still sees it: an undo copy, or a picture
        // of another size, finds it among the kept pictures.
        if (m_decodedFrom.path != m_imagePath)
            return false;
        if (!m_decoded || m_decodedFor != size)
            if (const SharedImage held = kept.Held(m_decodedFrom.path, m_decodedFrom.stamp, size))
                Hold(held, m_decodedFrom, size);
        return m_decoded != nullptr;
    }
    const bool heldNow = m_decoded && now == m_decodedFrom;
    if (heldNow && m_decodedFor == size)
        return true;
    if (const SharedImage held = kept.Held(now.path, now.stamp, size)) {
        Hold(held, now, size);
        return true;
    }
    if (now == m_notTaken)
        return heldNow;
    // Grown past what is held: while the screen needs no more, the outputs decode the larger size.
    if (heldNow && screenSize.x > 0 && m_decoded->GetWidth() >= screenSize.x &&
        m_decoded->GetHeight() >= screenSize.y)
        return true;
    wxString refusal;
    const SharedImage decoded = kept.Decoded(m_imagePath, now.stamp, &refusal, size);
    if (!decoded) {
        m_notTaken = now;
        if (!refusal.empty())
            ShowStatusText(refusal);
        return heldNow;
    }
    Hold(decoded, now, size);
    return true;
}

SharedImage CPicture::PdfImage(FileVersion* from) const
{
    const wxSize size = KeptSize();
    KeptPictures& kept = KeptPictures::Shared();
    FileVersion now;
    now.path = AbsolutePicturePath(m_imagePath);
    if (!m_imagePath.empty() && ReadFileStamp(now.path, &now.stamp) && !(now == m_notTaken)) {
        if (m_decoded && now == m_decodedFrom && m_decodedFor == size) {
            *from = now;
            return m_decoded;
        }
        if (SharedImage image = kept.Decoded(now.path, now.stamp, nullptr, size)) {
            *from = now;
            return image;
        }
    }
    *from = m_decodedFrom;
    if (m_decoded || m_decodedFrom.path.empty())
        return m_decoded;
    return kept.Held(m_decodedFrom.path, m_decodedFrom.stamp, size); // an undo copy of a file now gone
}

void CPicture::LoadBitmap(int mode)
{
    LoadBitmap(mode, LabelCell());
}

void CPicture::LoadBitmap(int mode, const LabelArea& shown)
{
    MadeFrom wanted;
    wanted.mode = mode;
    wanted.width = static_cast<int>(dScreenPixelsPerUnit * m_width);
    wanted.height = static_cast<int>(dScreenPixelsPerUnit * m_height);
    if (!TakeFile(wxSize(wanted.width, wanted.height)))
        return;
    wanted.file = m_decodedFrom;
    wanted.source = m_decoded->GetSize();
    if (wanted.width >= 1 && wanted.height >= 1) {
        wanted.part = ShownPixels(shown, wxSize(wanted.width, wanted.height));
        if (wanted.part.IsEmpty())
            return; // nothing of it shows: the bitmap made for what showed last stays
    }
    if (wanted == m_shownFrom || wanted == m_notShown)
        return;
    if (wanted.width < 1 || wanted.height < 1) {
        m_bitmap = wxBitmap();
    } else {
        // The looks are made from the screen-size image: the decoded photo is only scaled, once a size.
        KeptPictures& kept = KeptPictures::Shared();
        const FileVersion& file = m_decodedFrom;
        const PicturePart part{wxSize(wanted.width, wanted.height), wanted.part};
        const SharedImage shownImage =
            kept.Look(kept.Scaled(m_decoded, file.path, file.stamp, part), file.path, file.stamp, mode, part);
        if (shownImage)
            m_bitmap = wxBitmap(*shownImage);
        if (!shownImage || !m_bitmap.IsOk()) {
            m_notShown = wanted;
            TellNotDrawn();
            return;
        }
    }
    m_shownFrom = wanted;
}

void CPicture::DrawOnCanvas(wxGraphicsContext* gc, double cellX, double cellY, int mode)
{
    if (!gc)
        return;
    const double ppu = dScreenPixelsPerUnit;
    const double left = ppu * m_position.x + cellX + dCanvasOriginX;
    const double top = ppu * m_position.y + cellY + dCanvasOriginY;
    LoadBitmap(mode, CanvasInLabel(gc, cellX + dCanvasOriginX, cellY + dCanvasOriginY, ppu));
    const MadeFrom& made = m_shownFrom;
    if (!m_bitmap.IsOk() || made.part.IsEmpty())
        return;
    GetOutline(); // refreshes the pivot
    const double pivotX = ppu * m_pivot.x + cellX + dCanvasOriginX;
    const double pivotY = ppu * m_pivot.y + cellY + dCanvasOriginY;
    const double width = m_width * ppu, height = m_height * ppu;
    gc->PushState();
    gc->Translate(pivotX, pivotY);
    gc->Rotate(m_angle * M_PI / 180.0);
    gc->Translate(-pivotX, -pivotY);
    const PartPlace at = PlaceOfPart(left, top, width, height, wxSize(made.width, made.height), made.part);
    gc->DrawBitmap(m_bitmap, at.x, at.y, at.width, at.height);
    gc->PopState();
}

wxRect CPicture::ShownPixels(const LabelArea& shown, const wxSize& pixels) const
{
    return VisiblePicturePixels(LabelArea{m_position.x, m_position.y, m_width, m_height}, m_angle, shown,
                                pixels, 2);
}

void CPicture::TellNotDrawn() const
{
    ShowStatusText(wxString::Format(wxT("The picture '%s' cannot be drawn: there is not enough memory to "
                                        "scale it. Close other programs, or make the picture smaller, and "
                                        "draw it again."),
                                    m_imagePath));
}

void CPicture::ResolvePath()
{
    m_imagePath = AbsolutePicturePath(m_imagePath);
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
    wanted.source = m_decoded ? m_decoded->GetSize() : wxSize();
    wanted.mode = 0;
    wanted.width = NearestPixels(p * m_width);
    wanted.height = NearestPixels(p * m_height);
    if (!m_decoded || wanted.width < 1 || wanted.height < 1)
        return;
    // The label's cell keeps what the clip may not have: a clip the context cannot tell is no bound.
    wanted.part = ShownPixels(Overlap(ClipInLabel(gc, cellX, cellY, p), LabelCell()),
                              wxSize(wanted.width, wanted.height));
    if (wanted.part.IsEmpty())
        return;
    if (!(wanted == m_outputFrom)) {
        const SharedImage scaled =
            KeptPictures::Shared().Scaled(m_decoded, wanted.file.path, wanted.file.stamp,
                                          PicturePart{wxSize(wanted.width, wanted.height), wanted.part});
        m_outputBitmap = scaled ? wxBitmap(*scaled) : wxBitmap();
        m_outputFrom = wanted;
        if (!m_outputBitmap.IsOk())
            TellNotDrawn();
    }
    if (!m_outputBitmap.IsOk())
        return;
    GetOutline();
    const MadeFrom& made = m_outputFrom;
    const double width = p * m_width, height = p * m_height;
    gc->PushState();
    gc->Translate(p * m_pivot.x + cellX, p * m_pivot.y + cellY);
    gc->Rotate(m_angle * M_PI / 180.0);
    gc->Translate(-(p * m_pivot.x + cellX), -(p * m_pivot.y + cellY));
    const PartPlace at = PlaceOfPart(p * m_position.x + cellX, p * m_position.y + cellY, width, height,
                                     wxSize(made.width, made.height), made.part);
    gc->DrawBitmap(m_outputBitmap, at.x, at.y, at.width, at.height);
    gc->PopState();
}

void CPicture::DrawToPdf(PdfDocument* pdf, double cellX, double cellY, double angleDegrees)
{
    if (!pdf)
        return;
    const wxSize pixels = PlacedPixels(m_width, m_height);
    if (pixels.x < 1 || pixels.y < 1)
        return;
    FileVersion file;
    const SharedImage decoded = PdfImage(&file);
    if (!decoded)
        return;
    const wxSize size(std::min(decoded->GetWidth(), pixels.x), std::min(decoded->GetHeight(), pixels.y));
    // The document holds what the label shows of the picture; the viewer scales it.
    const PicturePart part{size,
                           VisiblePicturePixels(LabelArea{m_position.x, m_position.y, m_width, m_height},
                                                angleDegrees, LabelCell(), size, 1)};
    if (part.pixels.IsEmpty())
        return;
    const SharedImage placed = KeptPictures::Shared().Scaled(decoded, file.path, file.stamp, part);
    GetOutline();
    bool drawn = false;
    if (placed) {
        const std::string key = PictureFileKey(file.path, file.stamp) + ' ' + part.Name();
        const PartPlace at =
            PlaceOfPart(cellX + m_position.x, cellY + m_position.y, m_width, m_height, size, part.pixels);
        pdf->StartTransform();
        pdf->Rotate(-angleDegrees, cellX + m_pivot.x, cellY + m_pivot.y);
        drawn = pdf->Picture(*placed, key, at.x, at.y, at.width, at.height);
        pdf->StopTransform();
    }
    // A picture left out would pass for a complete document: the export is told instead, by the
    // exception its part writer catches and reports.
    if (!drawn)
        throw std::runtime_error("the picture " + m_imagePath.utf8_string() +
                                 " could not be placed in the PDF");
}
