#pragma once

// A point on the label or the canvas; z is always 0 and only kept for the record's shape.
struct LabelPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    LabelPoint() = default;
    LabelPoint(double px, double py) : x(px), y(py), z(0.0) {}
};
