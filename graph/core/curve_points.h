#pragma once
// The points of interest of one curve of the picture shown: where it crosses
// or touches the x axis, turns, bends, and breaks. One stop per x, sorted, each
// carrying every kind that falls on it. Filled by quintplot's solver and
// nestplot's scan, read by the trace, the list, the marks and the export.
// No widget include.

#include <cmath>
#include <cstdint>
#include <vector>

namespace tavolan {

// The kinds a stop can carry, in the order a stop names them.
enum class PointKind : int {
    root,         // crosses the x axis (odd multiplicity)
    touch,        // touches it (even multiplicity)
    y_intercept,  // x = 0
    maximum,
    minimum,
    stationary,  // slope 0 that is no extremum
    inflection,
    pole,
    jump,
    domain_edge,
    flat,         // a constant run from x to x_end
    oscillation,  // too fast to count, from x to x_end
};
inline constexpr int kPointKindCount = 12;

constexpr std::uint32_t kind_bit(PointKind k) {
    return std::uint32_t{1} << int(k);
}

struct CurvePoint {
    double x = 0;
    double y = NAN;      // the curve's value at x; NaN where it has none (a pole, a gap)
    double slope = NAN;  // where it informs (roots, the y-intercept, inflections); else NaN
    std::uint32_t kinds = 0;
    // The true x lies in [x_lo, x_hi]: +-2 ulp for a simple root, u^(1/m)
    // for a root of multiplicity m, sqrt(u) for an extremum, the merged span
    // in nestplot. x is the shortest decimal inside it.
    double x_lo = 0, x_hi = 0;
    int multiplicity = 0;  // of a root or touch; 0 when not known (nestplot)

    // nestplot's kinds.
    int pole_left = 0, pole_right = 0;         // the sign of the infinity each side tends to, 0 unknown
    double jump_left = NAN, jump_right = NAN;  // a jump's limits from the left and from the right
    int undefined_side = 0;                    // a domain edge: -1 undefined on the left, +1 on the right
    bool guard_zero = false;                   // the function is given the value 0 here where it has none
    int crossing = 0;                          // a root: +1 crosses upward, -1 downward, 0 unknown
    double x_end = NAN;                        // flat and oscillation: the run's right end
    int count = 0;                             // oscillation: about how many points it holds

    // On the derivative curve: the main curve's kinds this x is (a root of y'
    // is the main curve's extremum).
    std::uint32_t main_kinds = 0;

    bool has(PointKind k) const { return (kinds & kind_bit(k)) != 0; }
};

struct CurvePoints {
    enum class Whole { ordinary, zero, constant };
    Whole whole = Whole::ordinary;  // zero: y = 0 everywhere; constant: y = constant_value
    double constant_value = 0;
    std::vector<CurvePoint> points;  // sorted by x, at most one per x
    // quintplot: the real roots outside the view, left and right of it.
    int roots_left = 0, roots_right = 0;
    bool truncated = false;  // more stops than a picture keeps
};

inline constexpr int kMaxStops = 200;

}  // namespace tavolan
