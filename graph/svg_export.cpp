/*
 * Redraws the shown picture into an in-memory SVG through a painter. The frame and the curves
 * reach a sink as surface coordinates and are snapped there to pixel centres, while the background
 * and the overlay go to the painter directly. The order of calls is the stacking order:
 * background, frame, curves, overlay.
 */
#include "graph/svg_export.h"

#include "graph/frame.h"
#include "graph/graph_extras.h"
#include "graph/graph_view.h"
#include "graph/overlay.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>

namespace tavolan {

namespace {

// The pixel a coordinate falls in, as the surface takes it; far values (and
// not-a-number) fall outside every picture.
bool pixel_of(float v, double& out) {
    if (!std::isfinite(v) || std::abs(v) > 1e7f) return false;
    out = std::floor(double(v));
    return true;
}

}  // namespace

void VectorSink::pen(Colour c) {
    if (pen_set_ && pen_ == c) return;  // one style group for a run of one colour
    pen_ = c;
    pen_set_ = true;
    painter_.setPen(QPen(to_qcolor(c), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void VectorSink::circle(float x, float y, Colour c) {
    double px, py;
    if (!pixel_of(x, px) || !pixel_of(y, py)) return;
    pen(c);
    // Half a pixel moves from the pixel's corner to its centre: x = 12.7 floors to 12 and is drawn
    // at 12.5.
    painter_.drawEllipse(QPointF(px + 0.5, py + 0.5), 1.0, 1.0);
}

void VectorSink::line(float x1, float y1, float x2, float y2, Colour c) {
    double ax, ay, bx, by;
    // One unusable end drops the whole line, before the pen is touched.
    if (!pixel_of(x1, ax) || !pixel_of(y1, ay) || !pixel_of(x2, bx) || !pixel_of(y2, by)) return;
    pen(c);
    painter_.drawLine(QPointF(ax + 0.5, ay + 0.5), QPointF(bx + 0.5, by + 0.5));
}

QByteArray picture_svg(GraphView& graph) {
    GraphExtras* extras = graph.extras();
    const PlotMapping m =
        extras ? extras->drawn_mapping() : PlotMapping::of(graph.view, graph.W(), graph.H());
    const int w = int(m.w), h = int(m.h);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(w, h));
    svg.setViewBox(QRect(0, 0, w, h));
    svg.setResolution(96);
    svg.setTitle(extras ? extras->description() : QString());
    {
        // The document is completed when painting ends, so the painter must be destroyed before
        // bytes is returned.
        QPainter painter(&svg);
        painter.setClipRect(QRect(0, 0, w, h));
        painter.fillRect(QRect(0, 0, w, h), to_qcolor(graph.Picture1->back_colour()));
        painter.setBrush(Qt::NoBrush);
        VectorSink sink(painter);
        draw_frame(sink, m.origin_x, m.origin_y, m.w, m.h);
        // Without samples, or when the extras report no plot, only background, frame and overlay
        // are written.
        if (graph.samples.sample_count > 0 && (!extras || extras->picture_has_plot())) {
            Viewport v;
            v.origin_x = m.origin_x;
            v.origin_y = m.origin_y;
            v.zoom = m.zoom;
            graph.host().pixel_func_into(sink, v);
        }
        if (GraphOverlay* overlay = graph.overlay()) overlay->paint_onto(painter, false);
    }
    return bytes;
}

}  // namespace tavolan
