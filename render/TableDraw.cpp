// The table's screen and output back ends, and what the PDF back end shares with them.

#include "render/TableDraw.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/pen.h>
#include <wx/thread.h>

#include "objects/CTable.h"
#include "objects/ImageUtils.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/StatusLine.h"
#include "objects/ViewState.h"
#include "platform/Prompts.h"

namespace
{
std::mutex promptMutex;
TablePrompt installedPrompt;
wxString lastMessage; // the last failure reported, so a repainting canvas does not repeat it

void ReportTableFailure(const wxString& message)
{
    TablePrompt prompt;
    {
        std::lock_guard<std::mutex> lock(promptMutex);
        if (message == lastMessage)
            return;
        lastMessage = message;
        prompt = installedPrompt;
    }
    if (prompt)
        prompt(message);
    else if (wxThread::IsMain())
        ShowMessage(message, wxT("Message"), wxOK | wxCENTRE);
    else
        ShowStatusText(message);
}

void PatternLoaded()
{
    std::lock_guard<std::mutex> lock(promptMutex);
    lastMessage.clear();
}

bool IsHighlighted(int state)
{
    return state == STATE_HOVER || state == STATE_SELECTED || state == STATE_LINE_DRAGGED;
}

// Tiles every line of both lists, the first list first, with the pen of the style (or the highlight pen
// for a line under the mouse) set on the context; toPixels maps label units to whole device pixels.
void DrawTableLines(const CTable& table, wxGraphicsContext* gc, const wxImage& pattern, double thickness,
                    const std::function<wxPoint(const LabelPoint&)>& toPixels, bool highlight)
{
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list) {
            if (!line)
                continue;
            if (highlight && IsHighlighted(line->m_state))
                gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(ColourTurquoise, thickness)));
            else
                gc->SetPen(CTable::MakeLinePen(gc, table.m_lineStyle, table.m_lineWidth));
            TileBitmapAlongLine(gc, pattern, toPixels(line->m_start), toPixels(line->m_end), thickness);
        }
}

wxImage PatternFor(int style, double thickness)
{
    const wxString path = TablePatternPath(style);
    return path.empty() ? wxImage() : LoadScaledImage(path, thickness, 1);
}
} // namespace

void InstallTablePrompt(TablePrompt prompt)
{
    std::lock_guard<std::mutex> lock(promptMutex);
    installedPrompt = std::move(prompt);
    lastMessage.clear();
}

wxImage LoadScaledImage(const wxString& relativePath, double height, int factor)
{
    const wxString path = InterfaceFilePath(relativePath);
    if (!wxFileExists(path)) {
        ReportTableFailure(wxString::Format(wxT("Image file does not exist at path: %s"), path));
        return wxImage();
    }
    wxImage image;
    {
        wxLogNull quiet;
        if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) {
            ReportTableFailure(wxT("Failed to load image."));
            return wxImage();
        }
    }
    // Sizes below one pixel cannot be made either, so they count as an invalid height too.
    const double scaledHeight = factor * height;
    const int h = static_cast<int>(scaledHeight);
    const int w =
        image.GetHeight() > 0 ? static_cast<int>(image.GetWidth() * scaledHeight / image.GetHeight()) : 0;
    if (height <= 0 || image.GetHeight() == 0 || h < 1 || w < 1) {
        ReportTableFailure(wxT("Invalid height specified for scaling."));
        return wxImage();
    }
    PatternLoaded();
    return image.Scale(w, h, wxIMAGE_QUALITY_HIGH);
}

void TileBitmapAlongLine(wxGraphicsContext* gc, const wxImage& pattern, const wxPoint& start,
                         const wxPoint& end, double thickness)
{
    if (!gc || !pattern.IsOk() || thickness <= 0 || pattern.GetWidth() <= 0 || pattern.GetHeight() <= 0)
        return;
    const double tileWidth = pattern.GetWidth() * thickness / pattern.GetHeight();
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    const double angle = std::atan2(dy, dx);
    const wxGraphicsBitmap tile = gc->CreateBitmapFromImage(pattern);
    for (double s = 0; s < length; s += tileWidth) {
        gc->PushState();
        gc->Translate(start.x + s * std::cos(angle), start.y + s * std::sin(angle));
        gc->Rotate(angle);
        gc->DrawBitmap(tile, 0, -thickness / 2, std::min(length - s, tileWidth), thickness);
        gc->PopState();
    }
}

wxGraphicsPen CTable::MakeLinePen(wxGraphicsContext* gc, int style, double width)
{
    wxPen pen(*wxBLACK, static_cast<int>(width), wxPENSTYLE_SOLID);
    static const wxDash userDashes[2] = {10, 5};
    switch (style) {
    case TABLE_SHORT_DASH:
        pen.SetStyle(wxPENSTYLE_SHORT_DASH);
        break;
    case TABLE_DOT:
        pen.SetStyle(wxPENSTYLE_DOT);
        break;
    case TABLE_DOT_DASH:
        pen.SetStyle(wxPENSTYLE_DOT_DASH);
        break;
    case TABLE_LONG_DASH:
        pen.SetStyle(wxPENSTYLE_LONG_DASH);
        break;
    case TABLE_USER_DASH:
        pen.SetStyle(wxPENSTYLE_USER_DASH);
        pen.SetDashes(2, userDashes);
        break;
    default:
        break;
    }
    return gc->CreatePen(pen);
}

void CTable::Draw(wxGraphicsContext* gc, double cellX, double cellY)
{
    if (!gc)
        return;
    // The band keeps its thickness in screen inches at every zoom.
    const double thickness = ScreenPPI.x * m_lineWidth;
    const wxImage pattern = PatternFor(m_lineStyle, thickness);
    auto toPixels = [cellX, cellY](const LabelPoint& p) {
        return wxPoint(static_cast<int>(dScreenPixelsPerUnit * p.x + dCanvasOriginX + cellX),
                       static_cast<int>(dScreenPixelsPerUnit * p.y + dCanvasOriginY + cellY));
    };
    DrawTableLines(*this, gc, pattern, thickness, toPixels, true);
}

void CTable::DrawForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    if (!gc)
        return;
    const double pixelsPerInch = dPrintPixelsPerUnit * (bUseMetric ? 25.4 : 1.0);
    const double thickness = pixelsPerInch * m_lineWidth;
    const wxImage pattern = PatternFor(m_lineStyle, thickness);
    auto toPixels = [cellX, cellY](const LabelPoint& p) {
        return wxPoint(static_cast<int>(dPrintPixelsPerUnit * p.x + cellX),
                       static_cast<int>(dPrintPixelsPerUnit * p.y + cellY));
    };
    DrawTableLines(*this, gc, pattern, thickness, toPixels, false);
}
