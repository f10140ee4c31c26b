#pragma once

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "render/TablePatterns.h"

class wxGraphicsContext;

// Repeats the pattern along the line from start to end (whole pixels), turned to its direction and
// stretched to the thickness in pixels; the last tile is squeezed into what is left of the line.
void TileBitmapAlongLine(wxGraphicsContext* gc, const wxImage& pattern, const wxPoint& start,
                         const wxPoint& end, double thickness);

// How a line is tiled, in the units of its end points: copies of a pattern tile `thickness` high and as wide
// as the pattern's aspect makes it, from the start, the last one squeezed into what is left of the line.
struct TileRun {
    double tileWidth; // one tile's width
    double length;    // the line's length
    double angle;     // its direction in radians, clockwise on the screen
    double whole;     // whole tiles from the start
    double rest;      // the last tile's width, more than 0 and at most tileWidth
};
// False for an empty line, a thickness not above 0 or a pattern without pixels.
bool TileRunAlong(double startX, double startY, double endX, double endY, double thickness, int patternWidth,
                  int patternHeight, TileRun* run);
