#include "platform/PdfDocument.h"
#include "platform/SafeFileWrite.h"

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <pango/pangocairo.h>
#include <wx/defs.h>

#include "platform/FontFiles.h"
#include "platform/PdfRepeatedKeys.h"

// Collects what cairo writes, so that saving can report a failure to write the file itself.
struct PdfByteSink {
    static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* document = static_cast<PdfDocument*>(closure);
        document->m_bytes.insert(document->m_bytes.end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }
};

PdfDocument::PdfDocument(int orientation, double pageWidth, double pageHeight, const wxString& unit)
    : m_pointsPerUnit(unit == wxT("mm") ? 72.0 / 25.4 : 72.0)
{
    const bool landscape = orientation == wxLANDSCAPE;
    if (landscape != (pageWidth > pageHeight))
        std::swap(pageWidth, pageHeight);
    m_surface = cairo_pdf_surface_create_for_stream(&PdfByteSink::Append, this, pageWidth * m_pointsPerUnit,
                                                    pageHeight * m_pointsPerUnit);
    m_cairo = cairo_create(m_surface);
    cairo_scale(m_cairo, m_pointsPerUnit, m_pointsPerUnit);
    cairo_set_source_rgb(m_cairo, 0, 0, 0);
    CheckStatus();
}

PdfDocument::~PdfDocument()
{
    if (m_layout)
        g_object_unref(m_layout);
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
    for (auto& drawing : m_keptDrawings)
        cairo_surface_destroy(drawing.second);
    for (auto& picture : m_keptPictures)
        cairo_surface_destroy(picture.second);
    for (auto& shaped : m_shapedTexts) {
        pango_glyph_string_free(shaped.second.glyphs);
        g_object_unref(shaped.second.font);
    }
}

bool PdfDocument::CheckStatus()
{
    if (!m_failure.empty())
        return false;
    cairo_status_t status = cairo_status(m_cairo);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(m_surface);
    if (status != CAIRO_STATUS_SUCCESS)
        m_failure = wxString::FromUTF8(cairo_status_to_string(status));
    return m_failure.empty();
}

void PdfDocument::SetCreator(const wxString& creator)
{
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, creator.utf8_str());
}

bool PdfDocument::AddPage()
{
    if (m_pageCount > 0)
        cairo_show_page(m_cairo);
    ++m_pageCount;
    return CheckStatus();
}

void PdfDocument::SetFillColour(unsigned char red, unsigned char green, unsigned char blue)
{
    cairo_set_source_rgb(m_cairo, red / 255.0, green / 255.0, blue / 255.0);
}

void PdfDocument::Rect(double x, double y, double w, double h)
{
    cairo_rectangle(m_cairo, x, y, w, h);
    cairo_fill(m_cairo);
}

void PdfDocument::Rects(const std::vector<PdfRect>& rects)
{
    if (rects.empty())
        return;
    cairo_new_path(m_cairo);
    for (const PdfRect& rect : rects)
        cairo_rectangle(m_cairo, rect.x, rect.y, rect.w, rect.h);
    cairo_set_fill_rule(m_cairo, CAIRO_FILL_RULE_WINDING);
    cairo_fill(m_cairo);
}

void PdfDocument::Stencil(const std::vector<unsigned char>& cells, int columns, int rows, double x, double y,
                          double cellWidth, double cellHeight)
{
    if (columns <= 0 || rows <= 0 || cells.size() < static_cast<size_t>(columns) * rows)
        return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A1, columns, rows);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return;
    }
    cairo_surface_flush(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    // A1 pixels are bits of 32-bit words, the first pixel in the word's lowest bit on a little-endian
    // machine and in its highest bit on a big-endian one.
    const bool littleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    for (int row = 0; row < rows; ++row) {
        const unsigned char* cell = cells.data() + static_cast<size_t>(row) * columns;
        auto* word = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
        for (int column = 0; column < columns; ++column)
            if (cell[column]) {
                const int bit = littleEndian ? column % 32 : 31 - column % 32;
                word[column / 32] |= uint32_t{1} << bit;
            }
    }
    cairo_surface_mark_dirty(mask);
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    cairo_scale(m_cairo, cellWidth, cellHeight);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_mask(m_cairo, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(m_cairo);
    cairo_surface_destroy(mask);
}

void PdfDocument::StartTransform()
{
    cairo_save(m_cairo);
}

void PdfDocument::Translate(double tx, double ty)
{
    cairo_translate(m_cairo, tx, ty);
}

void PdfDocument::Rotate(double angleDegrees, double x, double y)
{
    // The page's y axis points down, so cairo's positive angle turns clockwise: negate for PDF sense.
    cairo_translate(m_cairo, x, y);
    cairo_rotate(m_cairo, -angleDegrees * M_PI / 180.0);
    cairo_translate(m_cairo, -x, -y);
}

void PdfDocument::ClipRect(double x, double y, double w, double h)
{
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, x, y, w, h);
    cairo_clip(m_cairo);
}

void PdfDocument::StopTransform()
{
    cairo_restore(m_cairo);
}

bool PdfDocument::AddFont(const wxString& face, const wxString& style)
{
    (void)style;
    if (face.empty())
        return false;
    const auto known = m_facesFound.find(face);
    if (known != m_facesFound.end())
        return known->second;
    static const std::map<wxString, wxString> noInstalledMap;
    const bool found = !FindFontFile(noInstalledMap, face).empty();
    m_facesFound[face] = found;
    return found;
}

bool PdfDocument::SetFont(const wxString& face, const wxString& style, double pointSize)
{
    if (!AddFont(face, style))
        return false;
    m_fontFamily = face;
    m_fontStyle = style;
    m_fontSize = pointSize;
    return true;
}

PangoLayout* PdfDocument::LayoutFor(const wxString& text)
{
    if (m_fontFamily.empty())
        return nullptr;
    if (!m_layout) {
        m_layout = pango_cairo_create_layout(m_cairo);
        PangoContext* context = pango_layout_get_context(m_layout);
        pango_cairo_context_set_resolution(context, 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        // Pango puts each letter on a whole layout unit by default, here a whole point: a text would
        // grow or shrink by up to half a point a letter against the font's own advances.
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_layout_context_changed(m_layout);
    }
    if (m_layoutFamily != m_fontFamily || m_layoutStyle != m_fontStyle || m_layoutSize != m_fontSize) {
        m_layoutFamily = m_fontFamily;
        m_layoutStyle = m_fontStyle;
        m_layoutSize = m_fontSize;
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, m_fontFamily.utf8_str());
        pango_font_description_set_weight(font, m_fontStyle.Contains(wxT("B")) ? PANGO_WEIGHT_BOLD
                                                                               : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(font, m_fontStyle.Contains(wxT("I")) ? PANGO_STYLE_ITALIC
                                                                              : PANGO_STYLE_NORMAL);
        pango_font_description_set_size(font, static_cast<gint>(m_fontSize * PANGO_SCALE + 0.5));
        pango_layout_set_font_description(m_layout, font);
        pango_font_description_free(font);
    }
    // The same text again (measured, then written) keeps the layout pango has already made of it.
    if (text != m_layoutText) {
        m_layoutText = text;
        const wxScopedCharBuffer utf8 = text.utf8_str();
        pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.length()));
    }
    return m_layout;
}

void PdfDocument::Text(double x, double y, const wxString& text)
{
    if (text.empty() || m_fontFamily.empty())
        return;
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    // Lay the text out in points, so the font size means points whatever the document unit.
    cairo_scale(m_cairo, 1.0 / m_pointsPerUnit, 1.0 / m_pointsPerUnit);
    const ShapedTextKey key{m_fontFamily, m_fontStyle, m_fontSize, text};
    const auto shaped = m_shapedTexts.find(key);
    if (shaped != m_shapedTexts.end()) {
        cairo_move_to(m_cairo, 0, 0);
        pango_cairo_show_glyph_string(m_cairo, shaped->second.font, shaped->second.glyphs);
        cairo_restore(m_cairo);
        return;
    }
    PangoLayout* layout = LayoutFor(text);
    // Follows the transform the text is written under.
    pango_cairo_update_layout(m_cairo, layout);
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    cairo_move_to(m_cairo, 0, -baseline);
    pango_cairo_show_layout(m_cairo, layout);
    cairo_restore(m_cairo);
    KeepShapedText(key, layout);
}

void PdfDocument::KeepShapedText(const ShapedTextKey& key, PangoLayout* layout)
{
    if (key.text.length() > MaxShapedTextLength || m_shapedTexts.size() >= MaxShapedTexts)
        return;
    // Only a text laid out as one run of one font on one line is written again as that run's glyphs.
    if (pango_layout_get_line_count(layout) != 1)
        return;
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line || !line->runs || line->runs->next)
        return;
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    if (!run || !run->item || !run->item->analysis.font || !run->glyphs)
        return;
    ShapedText kept{static_cast<PangoFont*>(g_object_ref(run->item->analysis.font)),
                    pango_glyph_string_copy(run->glyphs)};
    m_shapedTexts.emplace(key, kept);
}

double PdfDocument::TextAscent(const wxString& text)
{
    if (text.empty() || m_fontFamily.empty())
        return 0.0;
    // Laid out in points under the transform the text will be written under, as Text lays it out.
    cairo_save(m_cairo);
    cairo_scale(m_cairo, 1.0 / m_pointsPerUnit, 1.0 / m_pointsPerUnit);
    PangoLayout* layout = LayoutFor(text);
    pango_cairo_update_layout(m_cairo, layout);
    cairo_restore(m_cairo);
    return pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE) / m_pointsPerUnit;
}

namespace
{
// The image as a cairo surface: alpha premultiplied, and the mask colour, when the image has one,
// transparent. Null with cairo's reason in failure when cairo cannot make it.
cairo_surface_t* SurfaceOf(const wxImage& image, wxString& failure)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    const bool masked = image.HasMask();
    cairo_surface_t* surface =
        cairo_image_surface_create(alpha || masked ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        failure = wxString::Format(wxT("a picture of %d x %d pixels cannot be made: %s"), width, height,
                                   wxString::FromUTF8(cairo_status_to_string(cairo_surface_status(surface))));
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char maskRed = image.GetMaskRed();
    const unsigned char maskGreen = image.GetMaskGreen();
    const unsigned char maskBlue = image.GetMaskBlue();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x, rgb += 3) {
            unsigned a = alpha ? *alpha++ : 255;
            if (masked && rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue)
                a = 0;
            const auto premultiplied = [a](unsigned value) { return (value * a + 127) / 255; };
            row[x] = uint32_t{a} << 24 | premultiplied(rgb[0]) << 16 | premultiplied(rgb[1]) << 8 |
                     premultiplied(rgb[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}
} // namespace

bool PdfDocument::Picture(const wxImage& image, const std::string& key, double x, double y, double w,
                          double h)
{
    cairo_surface_t* picture = KeptPicture(image, key);
    if (!picture)
        return false;
    if (w <= 0 || h <= 0)
        return true;
    // Painted as the image itself, not as a pattern repeated over the rectangle: a repeating pattern's
    // smoothing takes in the opposite edge, which then shows as a thin line along the picture's border.
    const int pixelWidth = cairo_image_surface_get_width(picture);
    const int pixelHeight = cairo_image_surface_get_height(picture);
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    cairo_scale(m_cairo, w / pixelWidth, h / pixelHeight);
    cairo_set_source_surface(m_cairo, picture, 0, 0);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
    return CheckStatus();
}

cairo_surface_t* PdfDocument::KeptPicture(const wxImage& image, const std::string& key)
{
    if (!image.IsOk() || image.GetWidth() < 1 || image.GetHeight() < 1) {
        m_pictureFailure = wxT("the picture is empty");
        return nullptr;
    }
    const auto known = m_keptPictures.find(key);
    if (known != m_keptPictures.end())
        return known->second;
    cairo_surface_t* picture = SurfaceOf(image, m_pictureFailure);
    if (picture)
        m_keptPictures.emplace(key, picture);
    return picture;
}

bool PdfDocument::PictureRow(const wxImage& image, const std::string& key, double x, double y, double w,
                             double h, double tileWidth)
{
    cairo_surface_t* picture = KeptPicture(image, key);
    if (!picture)
        return false;
    if (w <= 0 || h <= 0 || tileWidth <= 0)
        return true;
    // One repeating pattern for the row rather than one image a tile: far fewer operations, and cairo
    // keeps one image for all patterns of the same picture.
    const int pixelWidth = cairo_image_surface_get_width(picture);
    const int pixelHeight = cairo_image_surface_get_height(picture);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t placement;
    cairo_matrix_init_scale(&placement, pixelWidth / tileWidth, pixelHeight / h);
    cairo_matrix_translate(&placement, -x, -y);
    cairo_pattern_set_matrix(pattern, &placement);
    cairo_save(m_cairo);
    cairo_set_source(m_cairo, pattern);
    cairo_new_path(m_cairo);
    cairo_rectangle(m_cairo, x, y, w, h);
    cairo_fill(m_cairo);
    cairo_restore(m_cairo);
    cairo_pattern_destroy(pattern);
    return true;
}

namespace
{
// Puts the document's drawing context back when a kept drawing ends, also by an exception.
struct DrawingContextSwap {
    cairo_t*& current;
    cairo_t* kept;
    ~DrawingContextSwap()
    {
        cairo_destroy(current);
        current = kept;
    }
};
} // namespace

bool PdfDocument::KeptDrawing(const std::string& key, const PdfRect& bounds, double x, double y,
                              const std::function<void()>& draw)
{
    auto known = m_keptDrawings.find(key);
    if (known == m_keptDrawings.end()) {
        if (!(bounds.w > 0 && bounds.h > 0))
            return false;
        // Recorded in points, as the page is written, so its letters and pictures keep their resolution.
        const cairo_rectangle_t extents{bounds.x * m_pointsPerUnit, bounds.y * m_pointsPerUnit,
                                        bounds.w * m_pointsPerUnit, bounds.h * m_pointsPerUnit};
        // Released also when draw throws, as a drawing that cannot be made does.
        std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> recording(
            cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents), cairo_surface_destroy);
        bool recorded = false;
        {
            DrawingContextSwap swap{m_cairo, m_cairo};
            m_cairo = cairo_create(recording.get());
            cairo_scale(m_cairo, m_pointsPerUnit, m_pointsPerUnit);
            cairo_set_source_rgb(m_cairo, 0, 0, 0);
            draw();
            recorded = cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
        }
        if (!recorded || cairo_surface_status(recording.get()) != CAIRO_STATUS_SUCCESS)
            return false;
        known = m_keptDrawings.emplace(key, recording.get()).first;
        (void)recording.release(); // the document owns it now
    }
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    cairo_scale(m_cairo, 1.0 / m_pointsPerUnit, 1.0 / m_pointsPerUnit);
    cairo_set_source_surface(m_cairo, known->second, 0, 0);
    cairo_paint(m_cairo);
    cairo_restore(m_cairo);
    return CheckStatus();
}

bool PdfDocument::SaveAsFile(const wxString& path, wxString* error, wxString* warning)
{
    if (m_pageCount == 0)
        AddPage();
    // Closing the last page here keeps it even when nothing was drawn on it.
    cairo_show_page(m_cairo);
    cairo_surface_finish(m_surface);
    if (!CheckStatus()) {
        if (error)
            *error = CannotWriteMessage(path, m_failure + wxT("."));
        return false;
    }
    BlankRepeatedDictionaryKeys(m_bytes);
    return WriteFileSafely(path, m_bytes.data(), m_bytes.size(), error, warning);
}
