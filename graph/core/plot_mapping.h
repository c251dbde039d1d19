#pragma once
// The way back from surface pixels to function coordinates. The mapping is a
// copy of the Viewport and the surface size as they were when a picture was
// drawn, so that it keeps describing that picture after the zoom bar has moved
// the live Viewport without a redraw.

#include "graph/core/viewport.h"

namespace tavolan {

struct PlotMapping {
    double origin_x = 0, origin_y = 0, zoom = 1;
    double w = 1, h = 1;  // surface size in pixels

    static PlotMapping of(const Viewport& v, double w, double h) {
        return {v.origin_x, v.origin_y, v.zoom, w, h};
    }

    // The pixel positions of a function point on this picture, and back.
    double px(double x) const { return to_pixel(origin_x, x_scale(zoom, w), x); }
    double py(double y) const { return to_pixel(origin_y, y_scale(zoom, h), y); }
    double x_at(double px) const { return from_pixel(origin_x, x_scale(zoom, w), px); }
    double y_at(double py) const { return from_pixel(origin_y, y_scale(zoom, h), py); }

    // The function point at the centre of pixel column i or row j: the mouse
    // stands on a whole pixel, and its centre is the fair answer for all of it.
    double x_of_pixel(int i) const { return x_at(i + 0.5); }
    double y_of_pixel(int j) const { return y_at(j + 0.5); }

    // The function point at the surface centre (W/2, H/2), where the frame
    // drawing puts its cross; it equals the readouts except after a layout
    // rescale, which moves the origin to the centre without touching home.
    double centre_x() const { return (w / 2 - origin_x) / x_scale(zoom, w); }
    double centre_y() const { return (h / 2 - origin_y) / y_scale(zoom, h); }

    bool operator==(const PlotMapping&) const = default;
};

}  // namespace tavolan
