#pragma once
// A plot sink that keeps vector elements, for the picture as SVG: every dot is
// a disc the size of its ring around its pixel's centre, written as a
// zero-length segment with a round cap and drawn with crisp edges, so that at
// the surface's size it covers the ring's 3 x 3 pixels as the screen does;
// every line runs from pixel centre to pixel centre. What a later drawing
// covers wholly is left out; the dots and lines of one colour share a path,
// split only where a drawing of another colour must come between, so the
// colour on top is the one drawn last wherever it shows. The shared styles
// are written once.

#include "graph/core/plot_sink.h"

#include <QByteArray>

#include <algorithm>
#include <vector>

class QColor;

namespace tavolan {

class VectorSink : public PlotSink {
public:
    VectorSink(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {}
    void circle(float x, float y, Colour c) override;
    void line(float x1, float y1, float x2, float y2, Colour c) override;
    // The style rules and the paths of everything drawn so far that shows.
    struct Elements {
        QByteArray styles, paths;
    };
    Elements elements() const;

private:
    struct Item {
        bool dot;
        Colour colour;
        int ax, ay, bx, by;  // pixels: a dot's own, a line's two ends
    };
    template <class F>
    void for_each_pixel(const Item& item, F&& f) const;

    int w_, h_;
    std::vector<Item> items_;
};

// A number of an SVG document, to 12 significant digits.
QByteArray svg_number(double v);
// Two numbers of a path: a minus sign separates them by itself.
void append_svg_pair(QByteArray& d, double a, double b);
// A colour as "#rrggbb".
QByteArray svg_colour(const QColor& c);

}  // namespace tavolan
