#pragma once
// The marks of the points of interest over the picture (Ctrl+M), told apart
// by shape, not colour: ○ a root, ◇ a touch, ▲ a maximum, ▼ a minimum, □ an
// inflection, a dashed vertical line an asymptote, a broken bar a jump or a
// domain edge. Each mark is a set of strokes on device pixel centres, so it
// is crisp at every ratio, and the same strokes go into the SVG.

#include "graph/core/curve_points.h"
#include "graph/core/plot_mapping.h"
#include "toolkit/core/colour.h"

#include <QByteArray>
#include <QPolygonF>
#include <QString>

#include <vector>

class QPainter;

namespace tavolan {

struct PointMark {
    CurvePoint point;
    QString title;  // its phrase, for the SVG's title
};

// The strokes of one mark on the picture drawn with m, at device pixel ratio
// r; rounded_dots: the dots stand on whole pixels. Empty when the point is
// off the picture.
std::vector<QPolygonF> mark_strokes(const CurvePoint& p, const PlotMapping& m, qreal r, bool rounded_dots);

// Every mark in the overlay's ink on its halo.
void paint_marks(QPainter& painter, const std::vector<PointMark>& marks, const PlotMapping& m, Colour back,
                 bool rounded_dots);

// The marks as an SVG group, one titled path a mark, its styles added to styles.
QByteArray marks_svg(const std::vector<PointMark>& marks, const PlotMapping& m, Colour back,
                     bool rounded_dots, QByteArray& styles);

// The tangent line y = y0 + s (x - x0) across the picture drawn with m, in
// the overlay's ink on its halo, with its equation at the top left.
struct TangentLine {
    double x0 = 0, y0 = 0, s = 0;
    QString equation;
};
void paint_tangent(QPainter& painter, const TangentLine& t, const PlotMapping& m, Colour back);

}  // namespace tavolan
