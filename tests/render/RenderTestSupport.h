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
