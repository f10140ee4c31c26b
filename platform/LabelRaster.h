#pragma once

#include <cstdint>
#include <memory>

class wxGraphicsContext;
typedef struct _cairo_surface cairo_surface_t;

// An opaque RGB image in memory (a cairo image surface, 32 bits a pixel: 0x00RRGGBB in native byte
// order) that wxGraphicsContext draws on like on a memory bitmap, and whose pixels are read in place:
// no copy into a toolkit image. The surface is thread-safe for this use: it is drawn on one thread and
// may then be read and released on another.
class LabelRaster
{
  public:
    // width, height: 1 to 32767 pixels. IsOk tells whether the memory could be had.
    LabelRaster(int width, int height);
    ~LabelRaster();
    LabelRaster(const LabelRaster&) = delete;
    LabelRaster& operator=(const LabelRaster&) = delete;

    bool IsOk() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A context on the raster set up as one on a memory bitmap's memory DC is, so that both draw the
    // same pixels; null when none could be made. Delete it before the pixels are read.
    std::unique_ptr<wxGraphicsContext> CreateContext();
    // Call once every context is deleted, before the pixels are read (on any thread).
    void EndDrawing();
    // Row y (0 at the top) of Width() pixels, 0x00RRGGBB each.
    const std::uint32_t* Row(int y) const;

  private:
    cairo_surface_t* m_surface = nullptr;
    int m_width, m_height;
};
