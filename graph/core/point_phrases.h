#pragma once
// What a student hears and reads of the points of interest: the phrase of a
// stop with its numbers, the summary, the words when a key finds no point,
// the rows the list shows and copies, and which points a key walks. No
// widget include.

#include "graph/core/curve_points.h"
#include "graph/core/plot_mapping.h"
#include "graph/core/trace_curve.h"

#include <QString>
#include <QStringList>

namespace tavolan {

// The points a key walks: Ctrl+arrows every stop, Z the x axis, M the
// extrema, I the inflections, Y the y-intercept, D the breaks.
enum class PointGroup { any, axis, extremum, inflection, intercept, breaks };

bool in_group(const CurvePoint& p, PointGroup g);

// The stop of the group nearest beyond x (strictly) in the direction asked,
// or -1. The points are sorted by x.
int next_stop(const CurvePoints& pts, PointGroup g, double x, bool forward);

// A number of a stop: six significant digits, or the digits a pixel of the
// picture needs when those are more, never more than the uncertainty
// (an interval half-width; 0 for none) allows or 15.
QString point_number(double v, double pixel_step, double uncertainty = 0);

// The names of a stop's kinds in their fixed order, "x 軸との交点、変曲点".
QString kinds_phrase(const CurvePoint& p, TraceCurve curve, const PlotMapping& m);

// The whole announcement of stop k (0-based) of pts on the picture drawn with
// m over the view [lo, hi]: "極大、x = -0.57735, y = 0.3849、5 点中 2 点目".
QString stop_text(const CurvePoints& pts, int k, TraceCurve curve, const PlotMapping& m, double lo, double hi,
                  bool rounded_dots = false);

// The short name of the stop's first kind, for "、極小を通過".
QString passing_name(const CurvePoint& p);

// S: the counts of every kind, and of the roots outside the view.
QString points_summary(const CurvePoints& pts, TraceCurve curve);

// A key that finds no point of its group at all, and one that finds none
// further on: "この範囲に x 軸との交点はありません", "これより右に特徴点はありません".
// quintplot has no breaks: "その種類の点はありません".
QString no_point_text(const CurvePoints& pts, PointGroup g, bool breaks_possible);
QString no_further_text(PointGroup g, bool forward);

// The list's columns and a stop's row: its kinds, x, y and slope as shown
// (pixel digits) or, for the copy, with 15 significant digits.
QStringList point_list_headers();
QStringList point_row(const CurvePoint& p, TraceCurve curve, const PlotMapping& m, bool full_digits);

}  // namespace tavolan
