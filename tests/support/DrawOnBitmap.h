#pragma once

#include <memory>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

// Draws on a white bitmap of width x height pixels through a graphics context, paint(gc), and hands back
// the picture.
template <typename Paint> wxImage DrawOnBitmap(int width, int height, Paint paint)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        paint(gc.get());
    }
    return bitmap.ConvertToImage();
}
