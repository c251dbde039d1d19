#pragma once
// Zoom at the pointer as pure arithmetic: the home that keeps the function
// point under the pointer where it is when the zoom changes.

#include "graph/core/plot_mapping.h"

#include <QPointF>

namespace tavolan {

// The home that, at new_zoom, puts the function point shown at anchor (a
// position in surface pixels) of the drawn picture back under anchor. The
// origin is held to a whole pixel, as a click's pan holds it.
struct ZoomHome {
    double home_x, home_y;
};
ZoomHome zoom_home_at(const PlotMapping& drawn, double new_zoom, QPointF anchor, double w, double h);

}  // namespace tavolan
