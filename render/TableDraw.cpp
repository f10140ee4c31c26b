// The table's screen and output back ends, and what the PDF back end shares with them.

#include "render/TableDraw.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <string>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "objects/CTable.h"
#include "objects/LayoutSettings.h"
#include "objects/SharedConstants.h"
#include "objects/ViewState.h"

namespace
{
// Cairo's context under the graphics context, null on another renderer.
cairo_t* CairoOf(wxGraphicsContext* gc)
{
    return gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()
               ? static_cast<cairo_t*>(gc->GetNativeContext())
               : nullptr;
}

bool IsHighlighted(int state)
{
    return state == STATE_HOVER || state == STATE_SELECTED || state == STATE_LINE_DRAGGED;
}

// Fills the band from x to x + width along the x axis, thickness high about it, with copies of the tile,
// each tileWidth wide, the first at x; extend says what lies beyond the tile's own pixels.
void FillWithTiles(cairo_t* cr, cairo_surface_t* tile, const wxSize& pixels, double x, double width,
                   double tileWidth, double thickness, cairo_extend_t extend)
{
    // On whole pixels when the band is a whole number of pixels thick (the canvas's is): a tile of that
    // many pixels is then copied pixel for pixel, without resampling, along a line that runs across or
    // down, and the band lies within half a pixel of the line's middle.
    const double top = -std::round(thickness / 2);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, extend);
    // A tile as many pixels high as the band needs no smoothing across the band; along it only the last,
    // squeezed tile is resampled, and that by its nearest pixels, which costs a fraction of smoothing.
    if (pixels.y == thickness)
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_FAST);
    cairo_matrix_t placement;
    cairo_matrix_init_scale(&placement, pixels.x / tileWidth, pixels.y / thickness);
    cairo_matrix_translate(&placement, -x, -top);
    cairo_pattern_set_matrix(pattern, &placement);
    cairo_set_source(cr, pattern);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, top, width, thickness);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
}

// TileBitmapAlongLine with the tile already made for the context, `pixels` its size. On cairo's context
// (every context of this platform) the whole tiles are one repeating fill and the squeezed last tile a
// second, rather than one bitmap drawn per tile, which cost a sheet of tables more than its labels.
void TileAlongLine(wxGraphicsContext* gc, const wxGraphicsBitmap& tile, const wxSize& pixels,
                   const wxPoint& start, const wxPoint& end, double thickness)
{
    TileRun run;
    if (!TileRunAlong(start.x, start.y, end.x, end.y, thickness, pixels.x, pixels.y, &run))
        return;
    cairo_t* cr = CairoOf(gc);
    auto* surface = cr ? static_cast<cairo_surface_t*>(tile.GetNativeBitmap()) : nullptr;
    if (!surface) {
        for (double s = 0; s < run.length; s += run.tileWidth) {
            gc->PushState();
            gc->Translate(start.x + s * std::cos(run.angle), start.y + s * std::sin(run.angle));
            gc->Rotate(run.angle);
            gc->DrawBitmap(tile, 0, -thickness / 2, std::min(run.length - s, run.tileWidth), thickness);
            gc->PopState();
        }
        return;
    }
    const double wholeWidth = run.whole * run.tileWidth;
    cairo_save(cr);
    cairo_translate(cr, start.x, start.y);
    cairo_rotate(cr, run.angle);
    if (run.whole > 0)
        FillWithTiles(cr, surface, pixels, 0, wholeWidth, run.tileWidth, thickness, CAIRO_EXTEND_REPEAT);
    FillWithTiles(cr, surface, pixels, wholeWidth, run.rest, run.rest, thickness, CAIRO_EXTEND_PAD);
    cairo_restore(cr);
}

// Tiles every line of both lists, the first list first, with the pen of the style (or the highlight pen
// for a line under the mouse) set on the context; toPixels maps label units to whole device pixels.
void DrawTableLines(const CTable& table, wxGraphicsContext* gc, const wxImage& pattern, double thickness,
                    const std::function<wxPoint(const LabelPoint&)>& toPixels, bool highlight)
{
    const wxGraphicsBitmap tile = gc->CreateBitmapFromImage(pattern);
    const wxSize pixels(pattern.GetWidth(), pattern.GetHeight());
    const wxGraphicsPen stylePen = CTable::MakeLinePen(gc, table.m_lineStyle, table.m_lineWidth);
    bool stylePenSet = false; // setting a pen costs a table on the canvas as much as a line
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list) {
            if (!line)
                continue;
            const bool highlighted = highlight && IsHighlighted(line->m_state);
            if (highlighted)
                gc->SetPen(gc->CreatePen(wxGraphicsPenInfo(ColourTurquoise, thickness)));
            else if (!stylePenSet)
                gc->SetPen(stylePen);
            stylePenSet = !highlighted;
            TileAlongLine(gc, tile, pixels, toPixels(line->m_start), toPixels(line->m_end), thickness);
        }
}

// The canvas's table drawn last, as an image of its bands, and what it was drawn from: the sheet view shows
// the same table in every cell, at the same place from the cell's whole-pixel corner, so the bands are
// drawn once and each cell shows the image. The canvas paints on the GUI thread only.
struct CanvasTableImage {
    std::string key;
    cairo_surface_t* surface = nullptr;
    wxPoint corner; // the image's top-left corner from the cell's corner
    CanvasTableImage() = default;
    CanvasTableImage(const CanvasTableImage&) = delete;
    CanvasTableImage& operator=(const CanvasTableImage&) = delete;
    ~CanvasTableImage()
    {
        if (surface)
            cairo_surface_destroy(surface);
    }
};

CanvasTableImage& LastCanvasTable()
{
    static CanvasTableImage image;
    return image;
}

// Draws the table's bands into a new image for the canvas's context; ends maps a point to whole pixels from
// the cell's corner. False when the image cannot be made.
bool MakeCanvasTableImage(cairo_t* cr, const CTable& table, const wxImage& pattern, double thickness,
                          const std::function<wxPoint(const LabelPoint&)>& ends, CanvasTableImage& image)
{
    wxRect box;
    bool first = true;
    for (const auto* list : {&table.m_lines1, &table.m_lines2})
        for (const auto& line : *list)
            if (line)
                for (const LabelPoint& p : {line->m_start, line->m_end}) {
                    const wxRect point(ends(p), wxSize(1, 1));
                    box = first ? point : box.Union(point);
                    first = false;
                }
    if (first)
        return false;
    box.Inflate(static_cast<int>(std::ceil(thickness)) + 2);
    cairo_surface_t* surface =
        cairo_surface_create_similar(cairo_get_target(cr), CAIRO_CONTENT_COLOR_ALPHA, box.width, box.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* drawing = cairo_create(surface);
    {
        std::unique_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(drawing));
        DrawTableLines(
            table, gc.get(), pattern, thickness,
            [&](const LabelPoint& p) { return ends(p) - box.GetTopLeft(); }, false);
    }
    cairo_destroy(drawing);
    if (image.surface)
        cairo_surface_destroy(image.surface);
    image.surface = surface;
    image.corner = box.GetTopLeft();
    return true;
}

// The style's pattern at the thickness in device pixels; none for styles without a picture.
ScaledPattern PatternFor(int style, double thickness)
{
    const wxString path = TablePatternPath(style);
    return path.empty() ? ScaledPattern() : LoadScaledImage(path, thickness, 1);
}
} // namespace

bool TileRunAlong(double startX, double startY, double endX, double endY, double thickness, int patternWidth,
                  int patternHeight, TileRun* run)
{
    if (!(thickness > 0) || patternWidth <= 0 || patternHeight <= 0)
        return false;
    run->tileWidth = patternWidth * thickness / patternHeight;
    run->length = std::hypot(endX - startX, endY - startY);
    run->angle = std::atan2(endY - startY, endX - startX);
    if (!(run->length > 0))
        return false;
    run->whole = std::floor(run->length / run->tileWidth);
    if (run->whole * run->tileWidth >= run->length)
        run->whole -= 1;
    run->rest = run->length - run->whole * run->tileWidth;
    return true;
}

void TileBitmapAlongLine(wxGraphicsContext* gc, const wxImage& pattern, const wxPoint& start,
                         const wxPoint& end, double thickness)
{
    if (!gc || !pattern.IsOk() || pattern.GetWidth() <= 0 || pattern.GetHeight() <= 0)
        return;
    TileAlongLine(gc, gc->CreateBitmapFromImage(pattern), wxSize(pattern.GetWidth(), pattern.GetHeight()),
                  start, end, thickness);
}

wxGraphicsPen CTable::MakeLinePen(wxGraphicsContext* gc, int style, double width)
{
    wxPen pen(DrawingBlack(), static_cast<int>(width), wxPENSTYLE_SOLID);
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
    // The band has its printed thickness at the canvas's scale, in either view, so the pattern's period
    // and amplitude are those of the print: to the nearest whole pixel, so that the pattern is scaled once
    // to the band and copied along the lines pixel for pixel, and never thinner than a pixel, which a small
    // sheet view would give a thin line.
    const double pixelsPerInch = dScreenPixelsPerUnit * (bUseMetric ? 25.4 : 1.0);
    const double thickness = std::max(1.0, std::round(pixelsPerInch * m_lineWidth));
    const ScaledPattern pattern = PatternFor(m_lineStyle, thickness);
    if (!pattern.image)
        return;
    auto toPixels = [cellX, cellY](const LabelPoint& p) {
        return wxPoint(static_cast<int>(dScreenPixelsPerUnit * p.x + dCanvasOriginX + cellX),
                       static_cast<int>(dScreenPixelsPerUnit * p.y + dCanvasOriginY + cellY));
    };
    cairo_t* cr = CairoOf(gc);
    if (!cr) {
        DrawTableLines(*this, gc, *pattern.image, thickness, toPixels, true);
        return;
    }
    const wxPoint corner(static_cast<int>(std::floor(cellX)), static_cast<int>(std::floor(cellY)));
    auto ends = [&toPixels, corner](const LabelPoint& p) { return toPixels(p) - corner; };
    std::string key = pattern.key + ' ' + std::to_string(thickness);
    for (const auto* list : {&m_lines1, &m_lines2})
        for (const auto& line : *list)
            if (line)
                for (const LabelPoint& p : {line->m_start, line->m_end}) {
                    const wxPoint end = ends(p);
                    key += ' ' + std::to_string(end.x) + ',' + std::to_string(end.y);
                }
    CanvasTableImage& image = LastCanvasTable();
    if (image.key != key) {
        image.key.clear();
        if (!MakeCanvasTableImage(cr, *this, *pattern.image, thickness, ends, image))
            return;
        image.key = key;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, image.surface, corner.x + image.corner.x, corner.y + image.corner.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CTable::DrawForOutput(wxGraphicsContext* gc, double cellX, double cellY)
{
    if (!gc)
        return;
    const double pixelsPerInch = dPrintPixelsPerUnit * (bUseMetric ? 25.4 : 1.0);
    const double thickness = pixelsPerInch * m_lineWidth;
    const ScaledPattern pattern = PatternFor(m_lineStyle, thickness);
    if (!pattern.image)
        return;
    auto toPixels = [cellX, cellY](const LabelPoint& p) {
        return wxPoint(static_cast<int>(dPrintPixelsPerUnit * p.x + cellX),
                       static_cast<int>(dPrintPixelsPerUnit * p.y + cellY));
    };
    DrawTableLines(*this, gc, *pattern.image, thickness, toPixels, false);
}
