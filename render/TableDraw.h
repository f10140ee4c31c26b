#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "render/TablePatterns.h"

class wxGraphicsContext;

// Repeats the pattern along the line from start to end (whole pixels), turned to its direction and
// stretched to the thickness in pixels; the last tile is squeezed into what is left of the line.
void TileBitmapAlongLine(wxGraphicsContext* gc, const wxImage& pattern, const wxPoint& start,
                         const wxPoint& end, double thickness);
