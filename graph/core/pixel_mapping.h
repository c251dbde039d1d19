#pragma once
// The one mapping between function coordinates and surface pixels, both ways:
// px = origin_x + x*(zoom*W/2) + 0.5 and py = origin_y + y*(-zoom*H/2) + 0.5.
// Every plot pass, trace, grid, sound and pointer text goes through these, so
// what one of them calls a pixel is the pixel the others mean, to the bit.

namespace tavolan {

// Pixels per function unit across the surface's width, and down its height
// (negative: y grows upwards, rows downwards).
inline double x_scale(double zoom, double w) {
    return zoom * w / 2;
}
inline double y_scale(double zoom, double h) {
    return -zoom * h / 2;
}

// The pixel position of the coordinate v on an axis with this origin and scale.
inline double to_pixel(double origin, double scale, double v) {
    return (origin + v * scale) + 0.5;
}
// The coordinate at pixel position p, the inverse of to_pixel.
inline double from_pixel(double origin, double scale, double p) {
    return (p - 0.5 - origin) / scale;
}

}  // namespace tavolan
