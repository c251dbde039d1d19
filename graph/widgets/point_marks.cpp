/*
 * Turns points of interest into polylines and draws them over the picture, on a painter or as SVG,
 * and paints the tangent line with its equation. Both outputs take their shapes from the same
 * stroke function, so a change to a mark's shape reaches the screen and the export alike. Marks
 * and tangent are drawn twice, a wide halo under a thin line of ink, both coloured from the
 * background.
 */
#include "graph/widgets/point_marks.h"

#include "graph/core/vector_sink.h"
#include "graph/widgets/graph_overlay.h"
#include "toolkit/core/dot_stamp.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace tavolan {

namespace {

constexpr double kRadius = 4;  // of a mark, in logical pixels

// The centre of the pixel of a coordinate, as the plot pass puts its dot.
double pixel_centre(double p, bool rounded) {
    // For p = 10.6 this gives 11.5 when dots are rounded and 10.5 when they are cut off. The flag
    // must match the one the plot was drawn with, or marks sit a pixel beside the curve.
    return std::floor(rounded ? p + 0.5 : p) + 0.5;
}

// A logical coordinate moved onto the centre of its device pixel.
double on_device(double v, qreal r) {
    // At ratio 1, 10.5 stays 10.5; at ratio 2 it becomes (21 + 0.5) / 2 = 10.75, the centre of
    // device pixel 21.
    return (std::floor(v * r) + 0.5) / r;
}

// A closed shape repeats its first point at the end, because the strokes are drawn as open
// polylines.
QPolygonF polygon(std::initializer_list<QPointF> points, qreal r, bool closed = true) {
    QPolygonF poly;
    for (const QPointF& p : points) poly << QPointF(on_device(p.x(), r), on_device(p.y(), r));
    if (closed && !poly.isEmpty()) poly << poly.front();
    return poly;
}

// A dashed line from a to b: dashes of 4 pixels every 8.
void add_dashes(std::vector<QPolygonF>& out, QPointF a, QPointF b, qreal r, double dash = 4, double gap = 4) {
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Written as a negation so that a NaN length leaves here too, along with a zero one, which
    // would divide by zero below.
    if (!(len > 0)) return;
    const QPointF u = (b - a) / len;
    // The last dash is cut at the end of the line: a length of 10 gives dashes from 0 to 4 and
    // from 8 to 10.
    for (double t = 0; t < len; t += dash + gap)
        out.push_back(polygon({a + u * t, a + u * std::min(len, t + dash)}, r, false));
}

}  // namespace

// Returns the strokes of one point in logical pixels, empty when it lies outside the picture. The
// kinds are tested one by one because a point can have several, and each adds its own shape around
// the same centre.
std::vector<QPolygonF> mark_strokes(const CurvePoint& p, const PlotMapping& m, qreal r, bool rounded_dots) {
    std::vector<QPolygonF> out;
    // A point whose dot still shows (its centre pixel at most one outside,
    // as at a view edge) keeps its mark.
    const double cx = pixel_centre(m.px(p.x), rounded_dots);
    if (!(cx >= -1 && cx <= m.w + 1)) return out;
    // Comes before the tests on y, since a pole needs no finite value for its line over the full
    // height. A point that is only a pole leaves at the finite test below with just these dashes.
    if (p.has(PointKind::pole)) add_dashes(out, {cx, 0}, {cx, m.h}, r);
    // Where the curve has no value at the point, the mark stands at the side
    // it has one, else on the axis.
    double y = p.y;
    if (!std::isfinite(y)) y = std::isfinite(p.jump_left) ? p.jump_left : p.jump_right;
    if (!std::isfinite(y) && (p.has(PointKind::oscillation) || p.has(PointKind::domain_edge))) y = 0;
    if (!std::isfinite(y)) return out;
    const double cy = pixel_centre(m.py(y), rounded_dots);
    if (!(cy >= -1 && cy <= m.h + 1)) return out;
    const double R = kRadius;
    // A touch replaces the circle of a y intercept with its diamond, but a root keeps its circle
    // even when it is also a touch.
    if (p.has(PointKind::root) || (p.has(PointKind::y_intercept) && !p.has(PointKind::touch))) {
        QPolygonF circle;
        for (int k = 0; k < 16; ++k) {
            const double a = 2 * std::numbers::pi * k / 16;
            circle << QPointF(on_device(cx + R * std::cos(a), r), on_device(cy + R * std::sin(a), r));
        }
        circle << circle.front();
        out.push_back(circle);
    }
    if (p.has(PointKind::touch))
        out.push_back(polygon({{cx, cy - R}, {cx + R, cy}, {cx, cy + R}, {cx - R, cy}}, r));
    // The tip points up, as y grows downwards: with cy = 50.5 it is at 44.5 and the base at 53.5.
    // The minimum below is the same triangle upside down.
    if (p.has(PointKind::maximum))
        out.push_back(polygon({{cx, cy - R - 2}, {cx + R + 1, cy + R - 1}, {cx - R - 1, cy + R - 1}}, r));
    if (p.has(PointKind::minimum))
        out.push_back(polygon({{cx, cy + R + 2}, {cx + R + 1, cy - R + 1}, {cx - R - 1, cy - R + 1}}, r));
    if (p.has(PointKind::inflection) || p.has(PointKind::stationary)) {
        const double s = R + 2;  // round the others, so that both show where they meet
        out.push_back(polygon({{cx - s, cy - s}, {cx + s, cy - s}, {cx + s, cy + s}, {cx - s, cy + s}}, r));
    }
    // Two upright bars, each 6 pixels long, leave 2 pixels free on either side of the centre, so
    // the curve's dot stays visible between them.
    if (p.has(PointKind::jump) || p.has(PointKind::domain_edge)) {
        out.push_back(polygon({{cx, cy - R - 4}, {cx, cy - 2}}, r, false));
        out.push_back(polygon({{cx, cy + 2}, {cx, cy + R + 4}}, r, false));
    }
    if (p.has(PointKind::flat) || p.has(PointKind::oscillation)) {
        // A stretch that runs on past the view ends at the picture's edge, which also bounds the
        // number of dashes.
        const double end = std::clamp(pixel_centre(m.px(p.x_end), rounded_dots), 0.0, m.w);
        // An oscillation gets dots of 1 pixel every 3 and a flat stretch the usual dashes; a point
        // with both kinds gets the dots.
        if (p.has(PointKind::oscillation))
            add_dashes(out, {cx, cy}, {end, cy}, r, 1, 2);
        else
            add_dashes(out, {cx, cy}, {end, cy}, r);
    }
    return out;
}

void paint_marks(QPainter& painter, const std::vector<PointMark>& marks, const PlotMapping& m, Colour back,
                 bool rounded_dots) {
    // Strokes are placed and widths chosen in device pixels, then divided by this ratio, because
    // the painter works in logical ones.
    const qreal r = painter.device()->devicePixelRatioF();
    const int t = device_thickness(r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    // The colours form the outer loop: every halo is down before the first ink, so a mark's halo
    // can't cover the ink of a neighbour.
    for (const auto& [colour, width] :
         {std::pair{overlay_halo(back), 3 * t}, std::pair{overlay_ink(back), t}}) {
        painter.setPen(QPen(colour, width / r, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const PointMark& mark : marks)
            for (const QPolygonF& stroke : mark_strokes(mark.point, m, r, rounded_dots))
                painter.drawPolyline(stroke);
    }
    painter.restore();
}

// Returns the group of marks and appends its rules to the caller's styles, which must end up in
// the same document for the classes to work. Ratio 1 is used because the SVG is in logical pixels.
QByteArray marks_svg(const std::vector<PointMark>& marks, const PlotMapping& m, Colour back,
                     bool rounded_dots, QByteArray& styles) {
    styles += ".mh{fill:none;stroke-width:3;stroke-linecap:square;stroke:" + svg_colour(overlay_halo(back)) +
              "}.mi{fill:none;stroke-width:1;stroke-linecap:square;stroke:" + svg_colour(overlay_ink(back)) +
              '}';
    QByteArray out = "<g id=\"points\">\n";
    for (const PointMark& mark : marks) {
        QByteArray d;
        for (const QPolygonF& stroke : mark_strokes(mark.point, m, 1, rounded_dots)) {
            for (int k = 0; k < stroke.size(); ++k) {
                // Each stroke starts with its own M, so all strokes of a mark share one path
                // without being joined.
                d += k == 0 ? 'M' : 'L';
                append_svg_pair(d, stroke[k].x(), stroke[k].y());
            }
        }
        // A mark outside the picture has no strokes and gets no group, so no title is left without
        // a shape.
        if (d.isEmpty()) continue;
        const QByteArray title = mark.title.toHtmlEscaped().toUtf8();
        out += "<g><title>" + title + "</title><path class=\"mh\" d=\"" + d + "\"/><path class=\"mi\" d=\"" +
               d + "\"/></g>\n";
    }
    out += "</g>\n";
    return out;
}

void paint_tangent(QPainter& painter, const TangentLine& t, const PlotMapping& m, Colour back) {
    // The line between the picture's left and right edges, clipped to a band
    // around it in y, so that a steep line keeps to numbers a painter takes.
    double xa = m.x_at(0), xb = m.x_at(m.w);
    double pa = m.py(t.y0 + t.s * (xa - t.x0)), pb = m.py(t.y0 + t.s * (xb - t.x0));
    // An overflow in a very steep line ends here, before the label is drawn, so the equation
    // doesn't appear either.
    if (!std::isfinite(pa) || !std::isfinite(pb)) return;
    double qa = 0, qb = m.w;
    // The band reaches one picture height beyond each edge: for a height of 300 it runs from -300
    // to 600.
    const double top = -m.h, bottom = 2 * m.h;
    // Moves one end along the line to the band's edge. With a height of 300, an end at (0, -900)
    // and the other at (400, 300), q becomes 0 + 400 * 600 / 1200 = 200 and p becomes -300.
    auto clip = [&](double& q, double& p, double q_other, double p_other) {
        if (p >= top && p <= bottom) return;
        const double edge = p < top ? top : bottom;
        q = q + (q_other - q) * (edge - p) / (p_other - p);
        p = edge;
    };
    // Must come before the clipping: with both ends beyond the same edge the line never enters the
    // band, and two equal heights would divide by zero.
    if ((pa < top && pb < top) || (pa > bottom && pb > bottom)) return;
    clip(qa, pa, qb, pb);
    // The first end may already have moved, but it is still on the same line, so the result is the
    // same.
    clip(qb, pb, qa, pa);
    const qreal r = painter.device()->devicePixelRatioF();
    const int th = device_thickness(r);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const auto& [colour, width] :
         {std::pair{overlay_halo(back), 3 * th}, std::pair{overlay_ink(back), th}}) {
        painter.setPen(QPen(colour, width / r, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(qa, pa), QPointF(qb, pb));
    }
    painter.setFont(overlay_label_font());
    // Only the size of this box is used, the text's with 3 pixels added at each side and 1 above
    // and below. The filled box comes after the line, so the equation stays readable where they
    // cross.
    const QRect box = painter.fontMetrics().boundingRect(t.equation).adjusted(-3, -1, 3, 1);
    const QRect at(4, 4, box.width(), box.height());
    painter.fillRect(at, overlay_halo(back));
    painter.setPen(overlay_ink(back));
    painter.drawText(at, Qt::AlignCenter, t.equation);
    painter.restore();
}

}  // namespace tavolan
