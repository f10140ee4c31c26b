/*
 * Passes an invalid bitmap through; any other goes through ShiftImageColours at -50.
 */
#include "app/logic/DarkenBitmap.h"

#include "objects/InterfaceImages.h"

wxBitmap DarkenBitmap(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return bitmap;
    return wxBitmap(ShiftImageColours(bitmap.ConvertToImage(), -50));
}
