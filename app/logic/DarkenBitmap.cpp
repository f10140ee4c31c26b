#include "app/logic/DarkenBitmap.h"

#include <wx/image.h>

wxBitmap DarkenBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    wxImage image = bitmap.ConvertToImage();
    unsigned char* rgb = image.GetData();
    const size_t values = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3;
    for (size_t k = 0; k < values; ++k)
        rgb[k] = rgb[k] < 50 ? 0 : static_cast<unsigned char>(rgb[k] - 50);
    return wxBitmap(image);
}
