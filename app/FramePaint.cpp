// Painting the canvas: background, the sheet or the label with the design, pointer ticks and rulers.
#include <cmath>
#include <memory>
#include <mutex>
#include <wx/dcbuffer.h>
#include <wx/filefn.h>
#include <wx/graphics.h>
#include <wx/log.h>
#include <wx/panel.h>

#include "app/Frame.h"
#include "app/logic/DesignDrawing.h"
#include "objects/CLine.h"
#include "objects/InterfaceImages.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"

namespace
{

// A point counts as set only when neither coordinate is -1, so (-1, -1) and also a point with just
// one coordinate at -1 both read as not yet placed.
bool IsSet(const LabelPoint& point)
{
    return point.x != -1.0 && point.y != -1.0;
}

// Pen of the table outline being dragged, in the table's line style; its own dashes for the user style.
wxGraphicsPen OutlinePen(wxGraphicsContext* gc, const CTable& table)
{
    // With metric units the stored width is in millimetres and is turned into inches before
    // scaling by the screen's horizontal pixels per inch, e.g. 0.5 mm at 96 ppi gives 0.5 / 25.4 ×
    // 96 ≈ 1.89 pixels.
    const double inches = bUseMetric ? table.m_lineWidth / 25.4 : table.m_lineWidth;
    const double width = ScreenPPI.x * inches;
    if (table.m_lineStyle != TABLE_USER_DASH)
        return CTable::MakeLinePen(gc, table.m_lineStyle, width);
    // The four entries alternate dash and gap lengths; the wxPen width is truncated to whole
    // pixels, so 1.89 becomes 1.
    static const wxDash dashes[] = {8, 3, 2, 3};
    wxPen pen(*wxBLACK, static_cast<int>(width), wxPENSTYLE_USER_DASH);
    pen.SetDashes(4, dashes);
    return gc->CreatePen(pen);
}

} // namespace

void wxCorvinaFrame::OnCanvasPaint(wxPaintEvent&)
{
    // The buffered DC lets the tiles, design, ticks and rulers reach the screen together; when no
    // graphics context can be made nothing is painted.
    wxAutoBufferedPaintDC dc(m_canvas);
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
    if (gc)
        PaintCanvas(gc.get());
}

// Layers are drawn bottom to top: tiled background, the design, the pointer ticks, then the rulers
// over everything.
void wxCorvinaFrame::PaintCanvas(wxGraphicsContext* gc)
{
    // A missing or unreadable background leaves the canvas as it was, without a word.
    const wxString backgroundPath = InterfaceFilePath(wxT("\\image\\transparent.png"));
    wxBitmap background;
    bool loaded = false;
    // wxLogNull silences wx log messages while it is in scope, so a failed load shows no error
    // box.
    if (wxFileExists(backgroundPath)) {
        wxLogNull quiet;
        loaded = background.LoadFile(backgroundPath, wxBITMAP_TYPE_PNG) && background.IsOk();
    }
    if (loaded) {
        const wxSize client = GetClientSize();
        // Tiles step by the bitmap size from the top-left until the client area is covered; e.g.
        // 500 pixels wide with 64-pixel tiles gives eight columns at 0 to 448, the last one
        // overhanging.
        for (int x = 0; x < client.GetWidth(); x += background.GetWidth())
            for (int y = 0; y < client.GetHeight(); y += background.GetHeight())
                gc->DrawBitmap(background, x, y, background.GetWidth(), background.GetHeight());
    }

    {
        // The design is read under the same lock the print callback takes per cell; label view
        // draws the current record at zero offset, sheet view draws every cell of the current
        // page.
        std::lock_guard<std::mutex> lock(DesignLock());
        if (bLabelView)
            DrawLabelDesign(gc, LabelPoint(0.0, 0.0), CurrentLabelRecord());
        else
            DrawSheet(gc);
    }

    // The red 6-pixel pen is pushed and popped so that it does not carry over into the rulers.
    gc->PushState();
    gc->SetPen(wxPen(wxColour(255, 0, 0), 6, wxPENSTYLE_SOLID));
    const double midY = dCanvasOriginY + m_fittedHeight / 2;
    const double midX = dCanvasOriginX + m_fittedWidth / 2;
    // Each tick is 12 pixels long, centred on the middle of the fitted area, and shown only while
    // the pointer lies strictly inside it; e.g. origin 100 and fitted width 400 show the vertical
    // tick for 100 < x < 500.
    if (dCanvasOriginX < m_pointerX && m_pointerX < dCanvasOriginX + m_fittedWidth)
        gc->StrokeLine(m_pointerX, midY - 6, m_pointerX, midY + 6);
    if (dCanvasOriginY < m_pointerY && m_pointerY < dCanvasOriginY + m_fittedHeight)
        gc->StrokeLine(midX - 6, m_pointerY, midX + 6, m_pointerY);
    gc->PopState();

    DrawRulers(gc);
}

void wxCorvinaFrame::DrawSheet(wxGraphicsContext* gc)
{
    // DrawSheetOnCanvas calls back once per cell with the cell's pixel offset and record, and each
    // cell gets a full label drawing.
    DrawSheetOnCanvas(gc, nCurrentPage, [this, gc](double px, double py, int record) {
        DrawLabelDesign(gc, LabelPoint(px, py), record);
    });
}

// cellOrigin is a pixel offset added after the canvas origin, while design points are in units
// scaled by ppu; objects are drawn last so they lie over the table and any line in progress.
void wxCorvinaFrame::DrawLabelDesign(wxGraphicsContext* gc, const LabelPoint& cellOrigin, int record)
{
    const double ppu = dScreenPixelsPerUnit;
    const double cx = cellOrigin.x;
    const double cy = cellOrigin.y;
    gc->PushState();
    if (bLabelView) {
        gc->SetBrush(*wxWHITE_BRUSH);
        gc->SetPen(*wxWHITE_PEN);
        // Only label view paints a white label face here.
        gc->DrawRectangle(dCanvasOriginX + cx, dCanvasOriginY + cy, dLabelWidth * ppu, dLabelHeight * ppu);
    }
    DrawTableOnCanvas(gc, m_table.get(), cx, cy);

    const bool outlineTool = m_toolMode == TOOL_TABLE_OUTLINE || m_toolMode == TOOL_TABLE_OUTLINE_DRAGGED;
    // The rubber outline is shown only while the table has no lines in either set and both corners
    // of the drag are set.
    if (outlineTool && m_table->m_lines1.empty() && m_table->m_lines2.empty() && IsSet(m_rubberStart) &&
        IsSet(m_rubberEnd)) {
        gc->SetPen(OutlinePen(gc, *m_table));
        gc->DrawRectangle(ppu * m_rubberStart.x + dCanvasOriginX + cx,
                          ppu * m_rubberStart.y + dCanvasOriginY + cy,
                          (m_rubberEnd.x - m_rubberStart.x) * ppu, (m_rubberEnd.y - m_rubberStart.y) * ppu);
    }
    if (m_toolMode == TOOL_TABLE_LINE && IsSet(m_lineStart) && IsSet(m_lineEnd)) {
        // A line being added, in the look of a new line: short dashes 1.5 pixels wide.
        const CLine line(m_lineStart, m_lineEnd);
        gc->SetPen(CTable::MakeLinePen(gc, TABLE_SHORT_DASH, 1.5));
        gc->SetBrush(wxBrush(ColourGreenYellow, wxBRUSHSTYLE_SOLID));
        gc->StrokeLine(ppu * line.m_start.x + dCanvasOriginX + cx, ppu * line.m_start.y + dCanvasOriginY + cy,
                       ppu * line.m_end.x + dCanvasOriginX + cx, ppu * line.m_end.y + dCanvasOriginY + cy);
    }

    DrawObjectsOnCanvas(gc, m_objects, cx, cy, record);
    gc->PopState();
}

// Two dotted axes cross at the middle of the canvas area, not of the sheet, and each spans the
// label or sheet length in pixels.
void wxCorvinaFrame::DrawRulers(wxGraphicsContext* gc)
{
    const double ppu = dScreenPixelsPerUnit;
    const double length = bLabelView ? dLabelWidth : dSheetWidth;
    const double height = bLabelView ? dLabelHeight : dSheetHeight;
    gc->PushState();
    gc->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxString()),
                ColourGrey);
    gc->SetPen(wxPen(ColourGrey, 2, wxPENSTYLE_DOT));
    const double ax = m_canvasAreaWidth / 2;
    const double ay = m_canvasAreaHeight / 2;
    gc->StrokeLine(ax, dCanvasOriginY, ax, dCanvasOriginY + height * ppu);
    gc->StrokeLine(dCanvasOriginX, ay, dCanvasOriginX + length * ppu, ay);
    // Pages count from 0 internally, so page 0 is shown as "Page - 1 -".
    if (!bLabelView)
        gc->DrawText(wxString::Format(wxT("Page - %d -"), nCurrentPage + 1), dCanvasOriginX + 0.3 * ppu,
                     dCanvasOriginY + 0.1 * ppu);

    // Every metric step is a multiple of 10 mm, so each metric tick gets a label (30 mm reads
    // "3"); inch ticks fall every quarter inch and only whole inches are labelled. The zero tick
    // never has a label.
    const double step = bUseMetric ? 10.0 : 0.25;
    // Inches are labelled at whole inches, millimetres in centimetres at every 10 mm.
    auto tickLabel = [](double v) -> wxString {
        if (v <= 0.0)
            return wxString();
        if (bUseMetric)
            return static_cast<long long>(std::trunc(v)) % 10 == 0 ? wxString::Format(wxT("%g"), v / 10.0)
                                                                   : wxString();
        return v == std::floor(v) ? wxString::Format(wxT("%g"), v) : wxString();
    };
    // Ticks at multiples of the step, counted so that no drift skips the last one. The layout check keeps
    // lengths to a few metres; the count limit keeps the loops short whatever reaches them.
    constexpr long long MostTicks = 4000;
    // E.g. a 4-inch length gives k = 0 to 16, so 17 ticks with labels 1 to 4; at most 4001 ticks
    // are drawn per axis.
    for (long long k = 0; k <= MostTicks && k * step <= length; ++k) {
        const double v = k * step;
        const double x = v * ppu + dCanvasOriginX;
        gc->StrokeLine(x, ay - 8, x, ay + 8);
        const wxString label = tickLabel(v);
        if (!label.empty())
            gc->DrawText(label, x, ay + 16);
    }
    for (long long k = 0; k <= MostTicks && k * step <= height; ++k) {
        const double v = k * step;
        const double y = v * ppu + dCanvasOriginY;
        gc->StrokeLine(ax - 8, y, ax + 8, y);
        const wxString label = tickLabel(v);
        if (!label.empty())
            gc->DrawText(label, ax + 16, y - 8);
    }
    gc->PopState();
}
