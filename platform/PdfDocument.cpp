#include "platform/PdfDocument.h"
#include "platform/SafeFileWrite.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cmath>
#include <pango/pangocairo.h>
#include <wx/defs.h>

#include "platform/FontFiles.h"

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

void PdfDocument::Text(double x, double y, const wxString& text)
{
    if (text.empty() || m_fontFamily.empty())
        return;
    cairo_save(m_cairo);
    cairo_translate(m_cairo, x, y);
    // Lay the text out in points, so the font size means points whatever the document unit.
    cairo_scale(m_cairo, 1.0 / m_pointsPerUnit, 1.0 / m_pointsPerUnit);
    if (!m_layout) {
        m_layout = pango_cairo_create_layout(m_cairo);
        PangoContext* context = pango_layout_get_context(m_layout);
        pango_cairo_context_set_resolution(context, 72.0);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(m_layout);
    }
    // Follows the transform the text is written under.
    pango_cairo_update_layout(m_cairo, m_layout);
    PangoLayout* layout = m_layout;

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
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
    }

    const wxScopedCharBuffer utf8 = text.utf8_str();
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.length()));
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    cairo_move_to(m_cairo, 0, -baseline);
    pango_cairo_show_layout(m_cairo, layout);
    cairo_restore(m_cairo);
}

bool PdfDocument::Image(const wxString& path, double x, double y, double w, double h)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.utf8_str());
    const bool loaded = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (loaded && w > 0 && h > 0) {
        const int pixelWidth = cairo_image_surface_get_width(image);
        const int pixelHeight = cairo_image_surface_get_height(image);
        cairo_save(m_cairo);
        cairo_translate(m_cairo, x, y);
        cairo_scale(m_cairo, w / pixelWidth, h / pixelHeight);
        cairo_set_source_surface(m_cairo, image, 0, 0);
        cairo_paint(m_cairo);
        cairo_restore(m_cairo);
    }
    cairo_surface_destroy(image);
    return loaded;
}

bool PdfDocument::SaveAsFile(const wxString& path, wxString* error)
{
    if (m_pageCount == 0)
        AddPage();
    // Closing the last page here keeps it even when nothing was drawn on it.
    cairo_show_page(m_cairo);
    cairo_surface_finish(m_surface);
    if (!CheckStatus()) {
        if (error)
            *error = m_failure;
        return false;
    }
    return WriteFileSafely(path, m_bytes.data(), m_bytes.size(), error);
}
