#pragma once

#include <wx/bitmap.h>

// A copy of the bitmap with every red, green and blue value lowered by 50, at least 0; alpha is kept.
// The select button's look under the mouse.
wxBitmap DarkenBitmap(const wxBitmap& bitmap);
