#pragma once
// The points of interest of nestplot's curves, found from the function of the
// pass itself rather than from the samples drawn: a fixed grid of 10000 steps
// finds the candidates, and each is refined on the function (bisection on the
// double's ordinal, golden section), so the points never depend on the
// samples bar. No widget include.

#include "graph/core/curve_points.h"
#include "graph/core/viewport.h"
#include "nestplot/core/pass_function.h"

namespace tavolan::nest {

// The points of the main curve of the pass function f in the view
// [v.centre_x - 1/v.zoom, v.centre_x + 1/v.zoom] (closed), found on the grid of
// a 10000-sample pass whatever the samples bar says, and refined on f itself.
CurvePoints function_points(const PassFunction& f, const Viewport& v);

// The derivative curve's points: the main curve's extrema as y' = 0
// (main_kinds holding maximum or minimum), and its poles and jumps. The
// difference quotient's own extrema are too noisy to offer and are left out.
CurvePoints derivative_points(const CurvePoints& main_points);

}  // namespace tavolan::nest
