#pragma once
// The picture as SVG: the frame and the host's plot pass drawn again, by the
// same rules, through a vector sink, with the mapping and colours of the
// picture shown, at the surface's size, with the overlay when it is shown.
// Every dot is the circle it is (radius 1 around its pixel's centre), every
// joining line a line from pixel centre to pixel centre.

#include "graph/plot_sink.h"

#include <QByteArray>

class QPainter;

namespace tavolan {

class GraphView;

class VectorSink : public PlotSink {
public:
    explicit VectorSink(QPainter& painter) : painter_(painter) {}
    void circle(float x, float y, Colour c) override;
    void line(float x1, float y1, float x2, float y2, Colour c) override;

private:
    void pen(Colour c);
    QPainter& painter_;
    Colour pen_ = 0;
    bool pen_set_ = false;
};

// The SVG document of the picture the graph view shows now.
QByteArray picture_svg(GraphView& graph);

}  // namespace tavolan
