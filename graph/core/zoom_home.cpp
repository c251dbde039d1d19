#include "graph/core/zoom_home.h"

#include <cmath>

namespace tavolan {

ZoomHome zoom_home_at(const PlotMapping& drawn, double new_zoom, QPointF anchor, double w, double h) {
    // px = origin + x * (zoom * w / 2) + 0.5 with x fixed and px = anchor gives
    // the new origin; the zoom bar's rule origin = home * zoom + (1 - zoom) * w / 2
    // gives the home that leads there.
    const double ratio = new_zoom / drawn.zoom;
    const double ox = std::round(anchor.x() - 0.5 - (anchor.x() - 0.5 - drawn.origin_x) * ratio);
    const double oy = std::round(anchor.y() - 0.5 - (anchor.y() - 0.5 - drawn.origin_y) * ratio);
    return {(ox - (1 - new_zoom) * w / 2) / new_zoom, (oy - (1 - new_zoom) * h / 2) / new_zoom};
}

}  // namespace tavolan
