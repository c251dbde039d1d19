#pragma once
// The points of interest of quintplot's two curves, found from the
// coefficients rather than the samples: the real roots of the polynomial and
// of its derivatives by bisection between the roots of the next derivative,
// evaluated in twice the precision, with the multiplicity a student means
// (x^2 - 0.6x + 0.09 has a double root at 0.3, though its stored doubles have
// none). No widget include.

#include "graph/core/curve_points.h"
#include "quintplot/core/polynomial.h"

namespace tavolan::quint {

// p(x) by compensated Horner: as accurate as Horner in twice the precision,
// then rounded. Where the value lies beyond the doubles, +-infinity of its sign.
double polynomial_value(const Coefficients& c, double x);

// The points of the main curve y = p(x) whose x lies in the closed view
// interval [view_lo, view_hi], sorted, one stop per x, with the real roots
// outside counted.
CurvePoints polynomial_points(const Coefficients& c, double view_lo, double view_hi);

// The derivative curve y' = p'(x): the same solver on i*c_i; each stop's
// main_kinds holds what x is on the main curve (a root of p' is an extremum
// or stationary point of p), without the y-intercept both curves share.
CurvePoints derivative_points(const Coefficients& c, double view_lo, double view_hi);

}  // namespace tavolan::quint
