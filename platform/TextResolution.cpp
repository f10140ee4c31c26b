/*
 * Reads the text layout resolution from pango's default cairo font map.
 */
#include "platform/TextResolution.h"

#include <pango/pangocairo.h>

double TextLayoutPixelsPerInch()
{
    const double resolution = pango_cairo_font_map_get_resolution(
        reinterpret_cast<PangoCairoFontMap*>(pango_cairo_font_map_get_default()));
    // A resolution that is zero or below falls back to 96 pixels per inch.
    return resolution > 0 ? resolution : 96.0;
}
