#pragma once
// The plot pass of both programs as pure code: which samples become dots and
// lines, at which pixels. A sink receives the drawing; the windows pass the
// surface, tests pass a recorder.

#include "graph/core/sample_store.h"
#include "toolkit/core/colour.h"

#include <cmath>

namespace tavolan {

// The exact-dot rule: a dot of radius 1 at the unrounded pixel position; a
// sample whose x or value is exactly 0 is skipped, as is one outside the plot
// window.
// Forced inline in the plot passes, which call it twice a sample: called, it
// would take the sink's address and keep the sink's state in memory.
template <class Sink>
[[gnu::always_inline]] inline void exact_dot(Sink& sink, const Viewport& v, double w, double h,
                                             Colour dot_color, double x, double y) {
    const double px = v.map_x(x, w);
    const double py = v.map_y(y, h);
    if (x == 0 || y == 0) return;
    if (!in_plot_window(px, py, w, h)) return;
    sink.circle(float(px), float(py), dot_color);
}

// Forced inline too, so that a sink made for the pass (the surface's writer)
// lives in registers.
template <class Sink>
[[gnu::always_inline]] inline void plot_exact_dots(Sink& sink, const SampleStore& s, const Viewport& v,
                                                   double w, double h, Colour main, Colour deriv) {
    const Viewport view = v;       // in registers, as the count: the caller's could be written over too
    const int n = s.sample_count;  // read once: a pixel written could be it as far as the compiler knows
    for (int i = 1; i <= n; ++i) {
        exact_dot(sink, view, w, h, main, s.sample_x[i], s.sample_y[i]);
        exact_dot(sink, view, w, h, deriv, s.sample_x[i], s.sample_dy[i]);
    }
}

// The pen markers of the joined-dot rule: the last dot of each curve, indexed
// by mainordeff (1 main curve, 0 derivative). 0, 0 means no previous dot.
struct PenMarkers {
    double last_px[2] = {0, 0};
    int last_py[2] = {0, 0};
};

// floor of a value that fits an int, without a call into the maths library.
inline int floor_in_window(double v) {
    const int i = int(v);
    return double(i) > v ? i - 1 : i;
}

// A sink that also draws at whole pixel coordinates (the drawing surface)
// gets the rounded dots and lines that way, as the same pixels.
template <class Sink>
concept WholePixelSink = requires(Sink& s, int i, Colour c) {
    s.circle_at(i, i, c);
    s.line_between(i, i, i, i, c);
};

// The rounded-and-joined rule: the dot is rounded to a whole pixel (the half pixel is added a
// second time), and with joining on, a line goes back to the curve's previous
// dot unless that marker is 0, 0 or the sample's x*y is 0. A sample outside the
// plot window (NaN and infinities included) resets the marker, which breaks
// the line. Forced inline, as exact_dot is.
template <class Sink>
[[gnu::always_inline]] inline void rounded_joined_dot(Sink& sink, PenMarkers& pen, const Viewport& v,
                                                      double w, double h, Colour colour, bool join,
                                                      int mainordeff, double x, double y) {
    const double px = v.map_x(x, w);
    const double py = v.map_y(y, h);
    if (in_plot_window(px, py, w, h)) {
        // floor(px + 0.5) and floor(py + 0.5). Inside the plot window they are
        // well within int range, where truncation corrected downwards is floor.
        const int qx = floor_in_window(px + 0.5);
        const int qy = floor_in_window(py + 0.5);
        const bool joined =
            join && pen.last_px[mainordeff] != 0 && pen.last_py[mainordeff] != 0 && x * y != 0;
        if constexpr (WholePixelSink<Sink>) {
            sink.circle_at(qx, qy, colour);
            if (joined)
                sink.line_between(qx, qy, int(pen.last_px[mainordeff]), pen.last_py[mainordeff], colour);
        } else {
            sink.circle(float(qx), float(qy), colour);
            if (joined)
                sink.line(float(qx), float(qy), float(pen.last_px[mainordeff]),
                          float(pen.last_py[mainordeff]), colour);
        }
        pen.last_px[mainordeff] = qx;
        pen.last_py[mainordeff] = qy;
    } else {
        pen.last_px[mainordeff] = 0;
        pen.last_py[mainordeff] = 0;
    }
}

template <class Sink>
[[gnu::always_inline]] inline void plot_rounded_joined_dots(Sink& sink, PenMarkers& pen, const SampleStore& s,
                                                            const Viewport& v, double w, double h,
                                                            Colour main, Colour deriv, bool join) {
    // The markers in a local while the pass runs: a pixel written through a
    // raw pointer could overwrite the caller's as far as the compiler knows.
    PenMarkers p;
    const Viewport view = v;  // a copy for the same reason, and so that it stays in registers
    const int n = s.sample_count;
    for (int i = 1; i <= n; ++i) {
        rounded_joined_dot(sink, p, view, w, h, main, join, 1, s.sample_x[i], s.sample_y[i]);
        rounded_joined_dot(sink, p, view, w, h, deriv, join, 0, s.sample_x[i], s.sample_dy[i]);
    }
    pen = p;
}

}  // namespace tavolan
