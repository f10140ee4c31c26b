#include "platform/OutputText.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/brush.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>
#include <wx/pen.h>

namespace
{
// Font options of the outputs' text layout: the font's own advances and line height, not hinted ones;
// the letters' outlines hinted as the device's options have it, or not at all.
void UseUnhintedMetrics(PangoContext* context, LetterOutlines outlines = LetterOutlines::DeviceHinting)
{
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    if (outlines == LetterOutlines::Unhinted)
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

// A layout on the context's cairo target laid out as the toolkit lays it out (same font map and
// resolution, same font options of the target), except that neither cairo nor pango round advances or
// letter positions to whole device pixels.
PangoLayout* UnroundedLayout(cairo_t* cr, LetterOutlines outlines)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    UseUnhintedMetrics(pango_layout_get_context(layout), outlines);
    pango_layout_context_changed(layout);
    return layout;
}

// A context of this thread's font map (pango keeps one a thread) that lays text out at 72 pixels an
// inch, one pixel a point, with the outputs' font options; made on first use, released with the thread.
class PointsContext
{
  public:
    PointsContext() : m_context(pango_font_map_create_context(pango_cairo_font_map_get_default()))
    {
        UseUnhintedMetrics(m_context);
        pango_cairo_context_set_resolution(m_context, 72.0);
    }
    ~PointsContext() { g_object_unref(m_context); }
    PointsContext(const PointsContext&) = delete;
    PointsContext& operator=(const PointsContext&) = delete;
    PangoContext* Get() const { return m_context; }

  private:
    PangoContext* m_context;
};
} // namespace

void DrawOutputText(wxGraphicsContext* gc, const wxFont& font, const wxColour& colour, const wxString& text,
                    double x, double y, LetterOutlines outlines)
{
    if (!gc || text.empty() || !font.IsOk())
        return;
    cairo_t* cr = gc->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()
                      ? static_cast<cairo_t*>(gc->GetNativeContext())
                      : nullptr;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (!cr || !utf8) {
        gc->SetFont(font, colour);
        gc->DrawText(text, x, y);
        return;
    }
    PangoLayout* layout = UnroundedLayout(cr, outlines);
    pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    font.GTKSetPangoAttrs(layout); // underline and strike-through
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

void FillOutputRectangle(wxGraphicsContext* gc, const wxColour& colour, double x, double y, double w,
                         double h)
{
    if (!gc || w <= 0 || h <= 0)
        return;
    if (gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer()) {
        gc->SetPen(*wxTRANSPARENT_PEN);
        gc->SetBrush(wxBrush(colour));
        gc->DrawRectangle(x, y, w, h);
        return;
    }
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

void MeasureOutputText(const wxFont& font, const wxString& text, double* widthPoints, double* heightPoints,
                       double* baselinePoints)
{
    *widthPoints = *heightPoints = 0.0;
    if (baselinePoints)
        *baselinePoints = 0.0;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (text.empty() || !font.IsOk() || !utf8)
        return;
    static thread_local PointsContext context;
    PangoLayout* layout = pango_layout_new(context.Get());
    pango_layout_set_font_description(layout, font.GetNativeFontInfo()->description);
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    if (baselinePoints)
        *baselinePoints = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    g_object_unref(layout);
    *widthPoints = static_cast<double>(logical.width) / PANGO_SCALE;
    *heightPoints = static_cast<double>(logical.height) / PANGO_SCALE;
}
