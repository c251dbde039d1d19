#pragma once
// A drawing target for the plot rules other than the surface: the rules are
// templates on their sink, and this is the one sink type that needs no
// template, so a host can hand its plot pass to any target behind it.

#include "toolkit/core/colour.h"

namespace tavolan {

class PlotSink {
public:
    virtual ~PlotSink() = default;
    // As Surface::circle and Surface::line: the ring around the pixel holding
    // (x, y); a line between the pixels holding its ends, both included.
    virtual void circle(float x, float y, Colour c) = 0;
    virtual void line(float x1, float y1, float x2, float y2, Colour c) = 0;
};

}  // namespace tavolan
