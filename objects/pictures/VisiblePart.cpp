/*
 * Finds which pixels of a picture's image can appear inside a shown area when the picture is drawn
 * turned about its centre. The shown rectangle's corners are turned back by the opposite angle, so
 * the work is done in the picture's unturned frame. The resulting quadrilateral is clipped against
 * the picture's four edges in turn, and the bounding box of what is left is scaled into pixels,
 * widened by the margin and cut to the image.
 */
#include "objects/pictures/VisiblePart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/Geometry.h"

namespace
{
// The part of a convex polygon on the inner side of one edge of a rectangle (Sutherland-Hodgman): inside
// tells how far a point lies inside the edge, negative outside.
template <typename Inside>
std::vector<LabelPoint> ClipByEdge(const std::vector<LabelPoint>& polygon, Inside inside)
{
    // Each polygon edge from→to keeps its start when that lies inside, and adds the crossing point
    // when the edge passes from one side to the other; an empty polygon gives an empty result.
    std::vector<LabelPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const LabelPoint& from = polygon[i];
        const LabelPoint& to = polygon[(i + 1) % polygon.size()];
        const double a = inside(from), b = inside(to);
        if (a >= 0)
            kept.push_back(from);
        if ((a >= 0) != (b >= 0)) {
            // a and b have opposite signs here, so a - b is never zero: a = 2, b = -1 gives t =
            // 2/3, the point where inside becomes 0.
            const double t = a / (a - b);
            kept.emplace_back(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y));
        }
    }
    return kept;
}

bool IsFinite(const LabelArea& area)
{
    return std::isfinite(area.x) && std::isfinite(area.y) && std::isfinite(area.width) &&
           std::isfinite(area.height);
}
} // namespace

wxRect VisiblePicturePixels(const LabelArea& picture, double angleDegrees, const LabelArea& shown,
                            const wxSize& pixels, int margin)
{
    const wxRect whole(pixels);
    // Without a finite, sized picture there is no scale to map with (see across and down below),
    // so the whole image is taken.
    if (!IsFinite(shown) || !IsFinite(picture) || picture.width <= 0 || picture.height <= 0)
        return whole;
    if (shown.width <= 0 || shown.height <= 0 || pixels.x < 1 || pixels.y < 1)
        return wxRect();
    // The shown area turned back about the picture's centre lies over the picture as it is drawn unturned.
    const LabelPoint centre(picture.x + picture.width / 2, picture.y + picture.height / 2);
    std::vector<LabelPoint> polygon;
    for (const LabelPoint& corner : {LabelPoint(shown.x, shown.y), LabelPoint(shown.x + shown.width, shown.y),
                                     LabelPoint(shown.x + shown.width, shown.y + shown.height),
                                     LabelPoint(shown.x, shown.y + shown.height)})
        polygon.push_back(RotatePoint(corner, centre, -angleDegrees));
    const double right = picture.x + picture.width, bottom = picture.y + picture.height;
    // After the four clips only the part inside the picture rectangle remains; it is empty when
    // the shown area misses the picture.
    polygon = ClipByEdge(polygon, [&](const LabelPoint& p) { return p.x - picture.x; });
    polygon = ClipByEdge(polygon, [&](const LabelPoint& p) { return right - p.x; });
    polygon = ClipByEdge(polygon, [&](const LabelPoint& p) { return p.y - picture.y; });
    polygon = ClipByEdge(polygon, [&](const LabelPoint& p) { return bottom - p.y; });
    if (polygon.empty())
        return wxRect();
    // The bounding box starts at the first vertex; last is its right side and lowest its bottom.
    double left = polygon[0].x, top = polygon[0].y, last = left, lowest = top;
    for (const LabelPoint& p : polygon) {
        left = std::min(left, p.x);
        last = std::max(last, p.x);
        top = std::min(top, p.y);
        lowest = std::max(lowest, p.y);
    }
    // Into the image's pixels, widened and cut to the image.
    const double across = pixels.x / picture.width, down = pixels.y / picture.height;
    const auto pixel = [](double at, int size) {
        // Clamping to [-1, size + 1] keeps the cast to int in range; the max and min below then
        // cut the result to 0 and size.
        return static_cast<int>(std::max(-1.0, std::min(at, size + 1.0)));
    };
    // Floor for the start and ceil for the end, so pixels that are only partly covered are
    // included.
    const int x0 = std::max(0, pixel(std::floor((left - picture.x) * across), pixels.x) - margin);
    const int x1 = std::min(pixels.x, pixel(std::ceil((last - picture.x) * across), pixels.x) + margin);
    const int y0 = std::max(0, pixel(std::floor((top - picture.y) * down), pixels.y) - margin);
    const int y1 = std::min(pixels.y, pixel(std::ceil((lowest - picture.y) * down), pixels.y) + margin);
    if (x1 <= x0 || y1 <= y0)
        return wxRect();
    return wxRect(x0, y0, x1 - x0, y1 - y0);
}
