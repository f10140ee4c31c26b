/*
 * Wraps a cairo image surface made at construction and destroyed with the object: CreateContext
 * gives wxWidgets contexts that draw on it, EndDrawing flushes their drawing into memory, and Row
 * reads that memory in place, so contexts must be deleted and EndDrawing called before rows are
 * read.
 */
#include "platform/LabelRaster.h"

#include <cairo.h>
#include <wx/graphics.h>

LabelRaster::LabelRaster(int width, int height) : m_width(width), m_height(height)
{
    // Cairo returns an error surface rather than null when memory is short, which IsOk detects.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
}

LabelRaster::~LabelRaster()
{
    cairo_surface_destroy(m_surface);
}

bool LabelRaster::IsOk() const
{
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
}

std::unique_ptr<wxGraphicsContext> LabelRaster::CreateContext()
{
    if (!IsOk())
        return nullptr;
    cairo_t* cr = cairo_create(m_surface);
    // The wxWidgets context takes a reference of its own.
    std::unique_ptr<wxGraphicsContext> gc(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
    cairo_destroy(cr);
    if (gc)
        gc->EnableOffset(true); // as on a memory DC: thin lines centred on whole pixels
    return gc;
}

void LabelRaster::EndDrawing()
{
    cairo_surface_flush(m_surface);
}

const std::uint32_t* LabelRaster::Row(int y) const
{
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    // Rows are the surface's stride apart, as cairo reports it, not an assumed width times four.
    return reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) *
                                                             cairo_image_surface_get_stride(m_surface));
}
