#pragma once

// A white canvas with a graphics context over it, for drawing through the screen or output back end
// in the tests; the image holds the drawing once the context has ended.

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <wx/graphics.h>
#include <wx/image.h>

#include "support/BarcodeImage.h"
#include "support/PdfRender.h"
#include "support/Scan.h"

class TestCanvas
{
  public:
    TestCanvas(int width, int height) : m_image(width, height)
    {
        m_image.Clear(255);
        m_gc.reset(wxGraphicsContext::Create(m_image));
    }
    wxGraphicsContext* Context() { return m_gc.get(); }
    // Ends the drawing and returns it as grey pixels.
    GreyImage Finish()
    {
        m_gc.reset();
        return GreyFromImage(m_image);
    }
    const wxImage& Image() const { return m_image; }

  private:
    wxImage m_image;
    std::unique_ptr<wxGraphicsContext> m_gc;
};

// Fully dark and clearly lighter than that: a seam shows as a pixel at least this light between two
// pixels at most this dark.
constexpr int SeamDarkAtMost = 16;
constexpr int SeamLightAtLeast = 32;

// Pixels lighter than both their left and right (or upper and lower) neighbours, which are dark: a light
// line across a dark area, a seam where two touching dark parts of a symbol failed to meet. A light module
// at least two pixels wide never looks like this.
inline int SeamPixels(const GreyImage& image)
{
    int seams = 0;
    for (int y = 1; y + 1 < image.height; ++y)
        for (int x = 1; x + 1 < image.width; ++x) {
            if (image.At(x, y) < SeamLightAtLeast)
                continue;
            const bool across = image.At(x - 1, y) <= SeamDarkAtMost && image.At(x + 1, y) <= SeamDarkAtMost;
            const bool down = image.At(x, y - 1) <= SeamDarkAtMost && image.At(x, y + 1) <= SeamDarkAtMost;
            if (across || down)
                ++seams;
        }
    return seams;
}
