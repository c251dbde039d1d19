#pragma once
// The mapping from function coordinates to surface pixels, and the state that
// panning, zooming and Go change. No widget include: the surface size is passed
// in at every use, never cached, because a layout rescale resizes the surface.

#include "graph/core/pixel_mapping.h"

#include <QString>

#include <cmath>

namespace tavolan {

struct Viewport {
    double origin_x = 0, origin_y = 0;  // pixel of the function point (0, 0)
    double home_x = 0, home_y = 0;      // the same at zoom 1 with the same view centre
    double zoom = 1;
    double centre_x = 0, centre_y = 0;  // function point at the surface centre

    // Start-up and Go: origin and home to the surface centre.
    void init(double w, double h) {
        reset(w, h);
        zoom = 1;
    }
    void reset(double w, double h) {
        origin_x = w / 2;
        origin_y = h / 2;
        home_x = w / 2;
        home_y = h / 2;
    }
    // The zoom bar: zoom = 2^bar, origin from home so the view centre stays.
    void set_zoom_exponent(int bar, double w, double h) {
        zoom = std::ldexp(1.0, bar);
        origin_x = home_x * zoom + (1 - zoom) * w / 2;
        origin_y = home_y * zoom + (1 - zoom) * h / 2;
    }
    // A click: the function point under (xx, yy) moves to the surface centre.
    void pan(float xx, float yy, double w, double h) {
        origin_x = (origin_x + w / 2) - std::floor(double(xx));
        origin_y = (origin_y + h / 2) - std::floor(double(yy));
        home_x = origin_x / zoom + (1 - 1 / zoom) * w / 2;
        home_y = origin_y / zoom + (1 - 1 / zoom) * h / 2;
    }
    // The frame drawing derives the centre from home; it does not depend on zoom.
    void compute_centre(double w, double h) {
        centre_x = 1 - (2 * home_x) / w;
        centre_y = (2 * home_y) / h - 1;
    }

    double map_x(double x, double w) const { return to_pixel(origin_x, x_scale(zoom, w), x); }
    double map_y(double y, double h) const { return to_pixel(origin_y, y_scale(zoom, h), y); }
};

// The surface extended by half its size on every side, bounds included. NaN
// and infinities fail every comparison and so lie outside.
inline bool in_plot_window(double px, double py, double w, double h) {
    return px >= -w / 2 && px <= 3 * w / 2 && py >= -h / 2 && py <= 3 * h / 2;
}

// The zoom readout as Go writes it: two decimals, rounded down.
inline double zoom_after_go(double zoom) {
    return std::floor(zoom * 100) / 100;
}

}  // namespace tavolan
