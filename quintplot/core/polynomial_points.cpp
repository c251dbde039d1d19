#include "quintplot/core/polynomial_points.h"

#include "graph/core/ordinal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavolan::quint {

namespace {

constexpr double kU = 0x1p-53;  // the unit roundoff
// A value at most this many units of roundoff of the sum of its terms'
// magnitudes is a root of a polynomial within the rounding of the coefficients.
constexpr double kPseudozero = 4;
constexpr double kMaxDouble = std::numeric_limits<double>::max();

struct Eval {
    double value = 0;
    double bound = 0;  // sum of |c_i| |x|^i, the scale of the value's rounding
};

// Horner with the rounding error of every product (fma) and sum (TwoSum)
// carried alongside and added at the end.
Eval horner(const double* c, int n, double x) {
    double s = c[n], err = 0, bound = std::fabs(c[n]);
    const double ax = std::fabs(x);
    for (int i = n - 1; i >= 0; --i) {
        const double p = s * x;
        const double pe = std::fma(s, x, -p);
        const double t = p + c[i];
        const double z = t - p;
        const double te = (p - (t - z)) + (c[i] - z);
        s = t;
        err = err * x + (pe + te);
        bound = bound * ax + std::fabs(c[i]);
    }
    return {s + err, bound};
}

// Where the doubles overflow (|x| beyond about 1e60, or a tiny leading
// coefficient's huge roots), the same sums in long double, whose exponent
// reaches 1e4932: 100 * (1e308)^5 fits. The reversed polynomial at 1/x would
// underflow there instead. Value and bound come back scaled by one power of
// two, which keeps their sign and their ratio.
Eval wide_horner(const double* c, int n, double x) {
    const long double lx = x, ax = std::fabs(lx);
    long double s = c[n], bound = std::fabs(static_cast<long double>(c[n]));
    for (int i = n - 1; i >= 0; --i) {
        s = s * lx + c[i];
        bound = bound * ax + std::fabs(static_cast<long double>(c[i]));
    }
    if (bound == 0 || !std::isfinite(bound)) return {double(s), double(bound)};
    const int e = std::ilogb(bound);
    return {double(std::ldexp(s, -e)), double(std::ldexp(bound, -e))};
}

// The value itself, +-infinity beyond the doubles.
double wide_value(const double* c, int n, double x) {
    const long double lx = x;
    long double s = c[n];
    for (int i = n - 1; i >= 0; --i) s = s * lx + c[i];
    constexpr long double top = std::numeric_limits<double>::max();
    if (s > top) return std::numeric_limits<double>::infinity();
    if (s < -top) return -std::numeric_limits<double>::infinity();
    return double(s);
}

int sign_of(double v) {
    return (v > 0) - (v < 0);
}

bool pseudozero(const Eval& e) {
    return std::fabs(e.value) <= kPseudozero * kU * e.bound;
}

int degree_of(const double* c, int n) {
    while (n >= 0 && c[n] == 0) --n;
    return n;
}

// The value of c (degree n) at x, +-infinity where it lies beyond the doubles.
double value_of(const double* c, int n, double x) {
    n = degree_of(c, n);
    if (n < 0) return 0;
    const Eval e = horner(c, n, x);
    if (std::isfinite(e.value) || std::isnan(x)) return e.value;
    return wide_value(c, n, x);
}

// Sorts the few entries of a fixed array by x (std::sort's unrolled start
// reads past so short an array, as far as the compiler can tell).
template <class T>
void sort_by_x(T* first, int n) {
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && first[j].x < first[j - 1].x; --j) std::swap(first[j], first[j - 1]);
}

// k doubles from x, stopping at the largest finite ones (beyond them lie
// infinity and then NaN).
double ulps_from(double x, int k) {
    const std::int64_t top = ordinal(kMaxDouble);
    return from_ordinal(std::clamp(ordinal(x) + k, -top, top));
}

struct LevelRoot {
    double x = 0;
    int mult = 0;
    bool exact = false;  // an exact zero of the coefficients (x = 0)
};

// One derivative p^(j) of the (scaled) polynomial, and its distinct real roots.
struct Level {
    int degree = -1;
    std::array<double, 6> c{};  // c[i] of x^i
    int zeros = 0;              // the exact roots at 0: c[0] .. c[zeros - 1] are 0
    std::array<double, 6> s{};  // c over x^zeros, which has no root at 0
    int s_degree = 0;
    std::array<LevelRoot, 5> roots{};
    int count = 0;

    // s at x; where that overflows, scaled down with its bound.
    Eval eval(double x) const {
        const Eval e = horner(s.data(), s_degree, x);
        if (std::isfinite(e.value) && std::isfinite(e.bound)) return e;
        return wide_horner(s.data(), s_degree, x);
    }
    // The sign of the level itself at x.
    int sign(double x) const {
        if (x == 0 && zeros > 0) return 0;
        const int v = sign_of(eval(x).value);
        return x < 0 && (zeros & 1) ? -v : v;
    }
};

struct Cascade {
    int degree = -1;
    std::array<Level, 6> level;  // level[j] is p^(j), j = 0 .. degree
    double bound = 0;            // every real root of every level lies in [-bound, bound]
};

// Fujiwara's bound 2 max |c(n-i)/c(n)|^(1/i), the constant term halved, in
// logarithms so that neither a tiny ratio underflows nor a huge one overflows.
double fujiwara_bound(const Level& p) {
    const int n = p.degree;
    const double top = std::log(std::fabs(p.c[size_t(n)]));
    double best = -std::numeric_limits<double>::infinity();
    for (int i = 1; i <= n; ++i) {
        const double ci = std::fabs(p.c[size_t(n - i)]);
        if (ci == 0) continue;
        const double lg = std::log(ci) - (i == n ? std::log(2.0) : 0.0);
        best = std::max(best, (lg - top) / i);
    }
    if (best == -std::numeric_limits<double>::infinity()) return 0;
    const double b = 2 * std::exp(best) * (1 + 1e-12);
    return b <= kMaxDouble ? b : kMaxDouble;
}

// The roots of level j from those of level j + 1, which split [-B, B] into
// pieces where level j is monotone.
void solve_level(Cascade& k, int j) {
    Level& L = k.level[size_t(j)];
    if (L.degree <= 0) return;
    const double b = k.bound;
    auto add_root = [&](double x, int mult, bool exact) {
        if (L.count < int(L.roots.size())) L.roots[size_t(L.count++)] = {x, mult, exact};
    };
    if (L.degree == 1) {
        if (L.zeros > 0) {
            add_root(0, 1, true);
        } else {
            const double x = -L.c[0] / L.c[1];
            if (std::isfinite(x)) add_root(x, 1, false);
        }
        return;
    }

    struct Split {
        double x = 0;
        int above_mult = 0;  // as a root of level j + 1; 0 for the split at an exact root 0
        bool root = false, exact = false;
        int mult = 0;
    };
    std::array<Split, 8> sp{};
    int n = 0;
    bool zero_listed = false;
    const Level& above = k.level[size_t(j + 1)];
    for (int i = 0; i < above.count; ++i) {
        const double x = std::clamp(above.roots[size_t(i)].x, -b, b);
        if (n > 0 && sp[size_t(n - 1)].x == x) continue;  // clamped onto its neighbour
        sp[size_t(n++)] = {x, above.roots[size_t(i)].mult};
        if (x == 0) zero_listed = true;
    }
    if (L.zeros > 0 && !zero_listed) {
        sp[size_t(n++)] = {0.0, 0};
        sort_by_x(sp.data(), n);
    }
    for (int i = 0; i < n; ++i) {
        Split& s = sp[size_t(i)];
        if (L.zeros == 0 || s.x != 0) continue;
        s.root = s.exact = true;
        s.mult = L.zeros;
    }
    // A critical point where the value is within rounding is a multiple root.
    // Two roots never stand at neighbouring split points: the piece between
    // them would have to be flat, and their multiplicities would exceed the degree.
    for (int i = 0; i < n; ++i) {
        Split& s = sp[size_t(i)];
        if (s.root || s.above_mult == 0) continue;
        const bool beside_root = (i > 0 && sp[size_t(i - 1)].root) || (i + 1 < n && sp[size_t(i + 1)].exact);
        if (beside_root || !pseudozero(L.eval(s.x))) continue;
        s.root = true;
        s.mult = s.above_mult + 1;
    }

    std::array<Split, 10> e{};
    e[0] = {-b, 0};
    for (int i = 0; i < n; ++i) e[size_t(i + 1)] = sp[size_t(i)];
    e[size_t(n + 1)] = {b, 0};
    for (int i = 0; i <= n + 1; ++i)
        if (e[size_t(i)].root) add_root(e[size_t(i)].x, e[size_t(i)].mult, e[size_t(i)].exact);
    // A piece that starts or ends at a root is monotone from 0: no other root.
    for (int i = 0; i <= n; ++i) {
        const Split& lo = e[size_t(i)];
        const Split& hi = e[size_t(i + 1)];
        if (!(lo.x < hi.x) || lo.root || hi.root) continue;
        const int sa = sign_of(L.eval(lo.x).value);
        const int sb = sign_of(L.eval(hi.x).value);
        if (sa == 0 && i == 0) {
            add_root(lo.x, 1, false);
            continue;
        }
        if (sb == 0 && i == n) {
            add_root(hi.x, 1, false);
            continue;
        }
        if (sa == 0 || sb == 0 || sa == sb) continue;
        const auto [l, r] =
            bisect_ordinal(lo.x, hi.x, [&](double x) { return sign_of(L.eval(x).value) == sa; });
        // The neighbour nearer the root; an end of the piece only when the piece is that short.
        double x = std::fabs(L.eval(r).value) <= std::fabs(L.eval(l).value) ? r : l;
        if (x == lo.x) x = r;
        if (x == hi.x) x = l;
        add_root(x, 1, false);
    }
    sort_by_x(L.roots.data(), L.count);
}

Cascade build_cascade(const Coefficients& c) {
    Cascade k;
    const int n = degree_of(c.data(), 5);
    k.degree = n;
    if (n < 0) return k;
    // A power of two brings the largest coefficient to at least 1: exact, and it
    // keeps the products of tiny coefficients out of the subnormals.
    double largest = 0;
    for (double v : c) largest = std::max(largest, std::fabs(v));
    int exp2 = 0;
    std::frexp(largest, &exp2);
    const int shift = exp2 < 1 ? 1 - exp2 : (exp2 > 512 ? 512 - exp2 : 0);
    for (int i = 0; i <= n; ++i) k.level[0].c[size_t(i)] = std::ldexp(c[size_t(i)], shift);
    k.level[0].degree = n;
    for (int j = 1; j <= n; ++j) {
        Level& L = k.level[size_t(j)];
        L.degree = n - j;
        for (int i = 0; i <= L.degree; ++i)
            L.c[size_t(i)] = (i + 1) * k.level[size_t(j - 1)].c[size_t(i + 1)];
    }
    for (int j = 0; j <= n; ++j) {
        Level& L = k.level[size_t(j)];
        // Exact roots at 0 come off first: found by bisection they came out as
        // the smallest subnormal, or with the wrong multiplicity.
        while (L.zeros < L.degree && L.c[size_t(L.zeros)] == 0) ++L.zeros;
        L.s_degree = L.degree - L.zeros;
        for (int i = 0; i <= L.s_degree; ++i) L.s[size_t(i)] = L.c[size_t(i + L.zeros)];
    }
    k.bound = fujiwara_bound(k.level[0]);
    for (int j = n - 1; j >= 0; --j) solve_level(k, j);
    return k;
}

// How far the curve of level f is flat to order m at t: the x within which
// its values differ by no more than their rounding, from its Taylor term.
double flat_width(const Cascade& k, int f, double t, int m) {
    const Level& L = k.level[size_t(f)];
    const Eval here = horner(L.c.data(), L.degree, t);
    double d = 0;
    if (f + m <= k.degree) {
        const Level& H = k.level[size_t(f + m)];
        d = std::fabs(horner(H.c.data(), H.degree, t).value);
        for (int i = 2; i <= m; ++i) d /= i;
    }
    double h = std::pow(2 * kPseudozero * kU * here.bound / d, 1.0 / m);
    if (!std::isfinite(h) || !std::isfinite(here.bound) || d == 0 || !std::isfinite(d))
        h = std::pow(kU, 1.0 / m) * std::fabs(t);
    return h;
}

// A stop before snapping: one x of the cascade with every kind on it.
struct RawStop {
    double x = 0;
    std::uint32_t kinds = 0;
    int mult = 0;        // as a root of the curve
    int flat_order = 0;  // extremum or stationary: the order to which the curve is flat
    int inflection = 0;  // the multiplicity as a root of the second derivative
    bool exact = false;  // as a root of the curve
    bool crit_exact = false, infl_exact = false;
};

struct RawStops {
    std::array<RawStop, 16> at{};
    int count = 0;
    RawStop& find(double x) {
        for (int i = 0; i < count; ++i)
            if (at[size_t(i)].x == x) return at[size_t(i)];
        at[size_t(count)].x = x;
        return at[size_t(count++)];
    }
};

// The stops of the curve of level f: its roots, the roots of its derivative
// (extrema and stationary points) and those of its second derivative of odd
// multiplicity (inflections).
RawStops raw_stops(const Cascade& k, int f) {
    RawStops r;
    if (f > k.degree) return r;
    const Level& L = k.level[size_t(f)];
    for (int i = 0; i < L.count; ++i) {
        const LevelRoot& lr = L.roots[size_t(i)];
        RawStop& s = r.find(lr.x);
        s.kinds |= kind_bit(lr.mult % 2 ? PointKind::root : PointKind::touch);
        s.mult = lr.mult;
        s.exact = lr.exact;
    }
    if (f + 1 <= k.degree) {
        const Level& D = k.level[size_t(f + 1)];
        for (int i = 0; i < D.count; ++i) {
            const LevelRoot& lr = D.roots[size_t(i)];
            RawStop& s = r.find(lr.x);
            PointKind kind = PointKind::stationary;
            // The first derivative beyond that does not vanish decides.
            if (lr.mult % 2 == 1 && f + 1 + lr.mult <= k.degree) {
                const int sign = k.level[size_t(f + 1 + lr.mult)].sign(lr.x);
                kind = sign < 0 ? PointKind::maximum : sign > 0 ? PointKind::minimum : PointKind::stationary;
            }
            s.kinds |= kind_bit(kind);
            s.flat_order = lr.mult + 1;
            s.crit_exact = lr.exact;
        }
    }
    if (f + 2 <= k.degree) {
        const Level& D2 = k.level[size_t(f + 2)];
        for (int i = 0; i < D2.count; ++i) {
            const LevelRoot& lr = D2.roots[size_t(i)];
            if (lr.mult % 2 == 0) continue;
            RawStop& s = r.find(lr.x);
            s.kinds |= kind_bit(PointKind::inflection);
            s.inflection = lr.mult;
            s.infl_exact = lr.exact;
        }
    }
    sort_by_x(r.at.data(), r.count);
    return r;
}

constexpr std::uint32_t kAxisKinds = kind_bit(PointKind::root) | kind_bit(PointKind::touch);
constexpr std::uint32_t kCriticalKinds =
    kind_bit(PointKind::maximum) | kind_bit(PointKind::minimum) | kind_bit(PointKind::stationary);

// The uncertainty interval of a stop, and its x snapped to the shortest
// decimal inside it (and inside the view) where the curve is no worse.
CurvePoint snapped(const Cascade& k, int f, const RawStop& s, double view_lo, double view_hi) {
    CurvePoint p;
    p.kinds = s.kinds;
    p.multiplicity = s.mult;
    const double t = s.x;
    double lo = t, hi = t;
    auto widen = [&](double h) {
        lo = std::min({ulps_from(t, -2), t - h});
        hi = std::max({ulps_from(t, 2), t + h});
    };
    // The level whose values judge a candidate, and whether noise-level
    // values are as good as the found one's.
    int judge = -1;
    bool noise_ok = false;
    if (s.kinds & kAxisKinds) {
        if (!s.exact) {
            widen(s.mult > 1 ? flat_width(k, f, t, s.mult) : 0);
            judge = f;
            noise_ok = s.mult > 1;
        }
    } else if (s.kinds & kCriticalKinds) {
        if (!s.crit_exact) widen(flat_width(k, f, t, s.flat_order));
    } else if (!s.infl_exact) {
        widen(s.inflection > 1 ? flat_width(k, f + 2, t, s.inflection) : 0);
        judge = f + 2;
        noise_ok = s.inflection > 1;
    }
    lo = std::max(lo, -kMaxDouble);
    hi = std::min(hi, kMaxDouble);
    p.x_lo = lo;
    p.x_hi = hi;
    const double snap_lo = std::max(lo, view_lo), snap_hi = std::min(hi, view_hi);
    if (judge < 0) {
        p.x = shortest_decimal_in(snap_lo, snap_hi, t);
    } else {
        const Level& J = k.level[size_t(judge)];
        const Eval at_t = J.eval(t);
        const double found = std::fabs(at_t.value);
        p.x = shortest_decimal_in(snap_lo, snap_hi, t, [&](double d) {
            const Eval e = J.eval(d);
            return std::fabs(e.value) <= found || (noise_ok && found > 0 && pseudozero(e));
        });
    }
    return p;
}

struct Curve {
    std::array<double, 6> y{}, dy{};  // the curve's coefficients and its derivative's, unscaled
    int degree = -1;
};

CurvePoints points_of(const Coefficients& c, int f, double view_lo, double view_hi) {
    CurvePoints out;
    for (double v : c)
        if (!std::isfinite(v)) return out;
    Curve curve;
    for (int i = 0; i + f <= 5; ++i) {
        double v = c[size_t(i + f)];
        for (int m = i + 1; m <= i + f; ++m) v *= m;
        curve.y[size_t(i)] = v;
    }
    for (int i = 0; i < 5; ++i) curve.dy[size_t(i)] = (i + 1) * curve.y[size_t(i + 1)];
    curve.degree = degree_of(curve.y.data(), 5);
    if (curve.degree < 0) {
        out.whole = CurvePoints::Whole::zero;
        return out;
    }
    if (curve.degree == 0) {
        out.whole = CurvePoints::Whole::constant;
        out.constant_value = curve.y[0];
    }
    auto in_view = [&](double x) { return x >= view_lo && x <= view_hi; };

    const Cascade k = build_cascade(c);
    const RawStops raw = raw_stops(k, f);
    const RawStops main = f > 0 ? raw_stops(k, 0) : RawStops{};
    for (int i = 0; i < k.level[size_t(f)].count; ++i) {
        const double x = k.level[size_t(f)].roots[size_t(i)].x;
        if (x < view_lo) ++out.roots_left;
        if (x > view_hi) ++out.roots_right;
    }
    for (int i = 0; i < raw.count; ++i) {
        const RawStop& s = raw.at[size_t(i)];
        if (!in_view(s.x)) continue;
        CurvePoint p = snapped(k, f, s, view_lo, view_hi);
        if (p.x == 0) p.x = 0.0;  // never -0
        for (int m = 0; m < main.count; ++m)
            if (main.at[size_t(m)].x == s.x) p.main_kinds = main.at[size_t(m)].kinds;
        out.points.push_back(p);
    }
    if (in_view(0.0)) {
        CurvePoint p;
        p.kinds = kind_bit(PointKind::y_intercept);
        out.points.push_back(p);
    }
    // Snapping may bring two stops onto one x: they become one.
    std::sort(out.points.begin(), out.points.end(),
              [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    std::vector<CurvePoint> merged;
    for (const CurvePoint& p : out.points) {
        if (!merged.empty() && merged.back().x == p.x) {
            CurvePoint& m = merged.back();
            m.kinds |= p.kinds;
            m.main_kinds |= p.main_kinds;
            m.multiplicity = std::max(m.multiplicity, p.multiplicity);
            m.x_lo = std::min(m.x_lo, p.x_lo);
            m.x_hi = std::max(m.x_hi, p.x_hi);
        } else {
            merged.push_back(p);
        }
    }
    for (CurvePoint& p : merged) {
        // A stop holds a root or an extremum at most, and a touch is both.
        if (p.has(PointKind::root) && p.has(PointKind::touch)) p.kinds &= ~kind_bit(PointKind::root);
        const bool on_axis = (p.kinds & kAxisKinds) != 0;
        p.y = on_axis ? 0.0 : value_of(curve.y.data(), 5, p.x);
        const bool slope_informs = on_axis || p.has(PointKind::y_intercept) || p.has(PointKind::inflection);
        if (!slope_informs) continue;
        p.slope =
            (p.multiplicity > 1 || (p.kinds & kCriticalKinds)) ? 0.0 : value_of(curve.dy.data(), 4, p.x);
    }
    out.points = std::move(merged);
    if (int(out.points.size()) > kMaxStops) {
        out.points.resize(size_t(kMaxStops));
        out.truncated = true;
    }
    return out;
}

}  // namespace

double polynomial_value(const Coefficients& c, double x) {
    return value_of(c.data(), 5, x);
}

CurvePoints polynomial_points(const Coefficients& c, double view_lo, double view_hi) {
    return points_of(c, 0, view_lo, view_hi);
}

CurvePoints derivative_points(const Coefficients& c, double view_lo, double view_hi) {
    return points_of(c, 1, view_lo, view_hi);
}

}  // namespace tavolan::quint
