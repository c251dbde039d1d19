#pragma once
// The plot pass of both programs as pure code: which samples become dots and
// lines, at which pixels. A sink receives the drawing; the windows pass the
// surface, tests pass a recorder.

#include "graph/sample_store.h"
#include "toolkit/colour.h"

#include <cmath>

namespace tavolan {

// The exact-dot rule: a dot of radius 1 at the unrounded pixel position; a
// sample whose x or value is exactly 0 is skipped, as is one outside the plot
// window.
template <class Sink>
void exact_dot(Sink& sink, const Viewport& v, double w, double h, Colour dot_color, double x, double y) {
    const double px = v.map_x(x, w);
    const double py = v.map_y(y, h);
    if (x == 0 || y == 0) return;
    if (!in_plot_window(px, py, w, h)) return;
    sink.circle(float(px), float(py), dot_color);
}

template <class Sink>
void plot_exact_dots(Sink& sink, const SampleStore& s, const Viewport& v, double w, double h, Colour main,
                     Colour deriv) {
    for (int i = 1; i <= s.sample_count; ++i) {
        exact_dot(sink, v, w, h, main, s.sample_x[i], s.sample_y[i]);
        exact_dot(sink, v, w, h, deriv, s.sample_x[i], s.sample_dy[i]);
    }
}

// The pen markers of the joined-dot rule: the last dot of each curve, indexed
// by mainordeff (1 main curve, 0 derivative). 0, 0 means no previous dot.
struct PenMarkers {
    double last_px[2] = {0, 0};
    int last_py[2] = {0, 0};
};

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
// the line.
template <class Sink>
void rounded_joined_dot(Sink& sink, PenMarkers& pen, const Viewport& v, double w, double h, Colour colour,
                        bool join, int mainordeff, double x, double y) {
    const double px = v.map_x(x, w);
    const double py = v.map_y(y, h);
    if (in_plot_window(px, py, w, h)) {
        const double qx = std::floor(px + 0.5);
        const double qy = std::floor(py + 0.5);
        const bool joined =
            join && pen.last_px[mainordeff] != 0 && pen.last_py[mainordeff] != 0 && x * y != 0;
        if constexpr (WholePixelSink<Sink>) {
            // Inside the plot window qx and qy are well within int range.
            sink.circle_at(int(qx), int(qy), colour);
            if (joined)
                sink.line_between(int(qx), int(qy), int(pen.last_px[mainordeff]), pen.last_py[mainordeff],
                                  colour);
        } else {
            sink.circle(float(qx), float(qy), colour);
            if (joined)
                sink.line(float(qx), float(qy), float(pen.last_px[mainordeff]),
                          float(pen.last_py[mainordeff]), colour);
        }
        pen.last_px[mainordeff] = qx;
        pen.last_py[mainordeff] = int(qy);
    } else {
        pen.last_px[mainordeff] = 0;
        pen.last_py[mainordeff] = 0;
    }
}

template <class Sink>
void plot_rounded_joined_dots(Sink& sink, PenMarkers& pen, const SampleStore& s, const Viewport& v, double w,
                              double h, Colour main, Colour deriv, bool join) {
    pen = PenMarkers{};
    for (int i = 1; i <= s.sample_count; ++i) {
        rounded_joined_dot(sink, pen, v, w, h, main, join, 1, s.sample_x[i], s.sample_y[i]);
        rounded_joined_dot(sink, pen, v, w, h, deriv, join, 0, s.sample_x[i], s.sample_dy[i]);
    }
}

}  // namespace tavolan
