#pragma once
// The frame of every picture as pure code: the grey axes through the function
// origin when it lies in the plot window, and the cross at the surface centre.
// Drawn into any sink with line(x1, y1, x2, y2, colour): the surface, or the
// vector sink of the SVG export.

#include "graph/core/viewport.h"
#include "toolkit/core/colour.h"

namespace tavolan {

template <class Sink>
void draw_frame(Sink& sink, double origin_x, double origin_y, double w, double h) {
    const double ax = origin_x + 0.5, ay = origin_y + 0.5;
    if (in_plot_window(ax, ay, w, h)) {
        sink.line(float(ax), 0, float(ax), float(h), kFrameGrey);
        sink.line(0, float(ay), float(w), float(ay), kFrameGrey);
    }
    sink.line(float(w / 2 - 10), float(h / 2), float(w / 2 + 10), float(h / 2), kFrameGrey);
    sink.line(float(w / 2), float(h / 2 - 10), float(w / 2), float(h / 2 + 10), kFrameGrey);
}

}  // namespace tavolan
