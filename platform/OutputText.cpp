#include "platform/OutputText.h"

#include <cairo.h>
#include <pango/pangocairo.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

namespace
{
// A layout on the context's cairo target laid out as the toolkit lays it out (same font map and
// resolution, same font options of the target), except that neither cairo nor pango round advances or
// letter positions to whole device pixels.
PangoLayout* UnroundedLayout(cairo_t* cr)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoContext* context = pango_layout_get_context(layout);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_layout_context_changed(layout);
    return layout;
}
} // namespace

void DrawOutputText(wxGraphicsContext* gc, const wxFont& font, const wxColour& colour, const wxString& text,
                    double x, double y)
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
    PangoLayout* layout = UnroundedLayout(cr);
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
