#pragma once

#include <wx/gdicmn.h>

// A rectangle in label units: top-left corner, width and height.
struct LabelArea {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The pixels of a picture's image, scaled to `pixels`, that can show inside `shown`: the picture's
// rectangle is turned by the angle (degrees, clockwise on the screen) about its centre; the part of the
// turned rectangle inside `shown` is taken back into the picture's own coordinates, and the pixels its
// bounding box touches, widened by `margin` pixels for the smoothing at their edges and cut to the image,
// are returned. Empty when nothing shows; the whole image when `shown` is not a finite area.
wxRect VisiblePicturePixels(const LabelArea& picture, double angleDegrees, const LabelArea& shown,
                            const wxSize& pixels, int margin);
