#include "nestplot/core/function_points.h"

#include "graph/core/ordinal.h"
#include "graph/core/sample_store.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tavolan::nest {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// A value this much below the bracket's larger end is a root, this much above
// its smaller end a pole (the design's 2^-20 and 2^20).
constexpr double kSmall = 0x1p-20;
constexpr double kLarge = 0x1p20;
// Equal grid values this many in a row are a constant run, never an extremum.
constexpr int kFlatRun = 4;
// Sites closer than this many half steps, four or more in a row, are an
// oscillation too fast for the grid.
constexpr int kOscillationGap = 4;
constexpr int kOscillationSites = 4;
constexpr int kOscillationJoin = 16;
// Refined in chunks of sites, until a picture's stops are known.
constexpr std::size_t kSiteChunk = 64;

double up(double x) {
    return std::nextafter(x, kInf);
}
double down(double x) {
    return std::nextafter(x, -kInf);
}
int sign_of(double v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
bool opposite(double a, double b) {
    return (a > 0 && b < 0) || (a < 0 && b > 0);
}

// How a stop's x may be snapped to a shorter decimal: where the function is no worse.
enum class Snap { keep, any, root, maximum, minimum, defined, guard };

struct Found {
    CurvePoint p;
    Snap snap = Snap::any;
    double ref = 0;    // root: |f| at its x; extremum: f at its best x
    double scale = 0;  // the magnitude of the grid values around it
    int rank = 9;      // which member of a merged stop places its x: the lowest
};

// A grid candidate, in half steps: grid point i at 2i, the step from i to i+1 at 2i+1.
struct Raw {
    enum Type { zero, extremum, sign, edge, jump } type;
    int pos;
    int i, j;  // zero: i; extremum: the run i..j; steps: i
};

class Scan {
public:
    Scan(const PassFunction& f, const Viewport& v) : f_(f) {
        lo_ = v.centre_x - 1 / v.zoom;
        hi_ = v.centre_x + 1 / v.zoom;
        // The grid of a full pass, x accumulated as the pass does.
        dx_ = 1 / (v.zoom * kMaxSamples / 2);
        ok_ = std::isfinite(lo_) && std::isfinite(hi_) && lo_ < hi_ && std::isfinite(dx_) && dx_ > 0;
        if (!ok_) return;
        delta_ = dx_ * 0x1p-20;
        x_.reserve(kMaxSamples + 2);
        y_.reserve(kMaxSamples + 2);
        x_.resize(kMaxSamples + 1);
        y_.resize(kMaxSamples + 1);
        double x = lo_;
        x_[0] = x;
        y_[0] = f_(x);
        for (int i = 1; i <= kMaxSamples; ++i) {
            x = x + dx_;
            x_[size_t(i)] = x;
            y_[size_t(i)] = f_(x);
        }
        // The accumulated grid may stop short of the right edge.
        if (x_.back() < hi_) {
            x_.push_back(hi_);
            y_.push_back(f_(hi_));
        }
    }

    CurvePoints run();

private:
    double f(double t) const { return f_(t); }
    bool large(double v, double scale) const { return std::isinf(v) || std::fabs(v) >= kLarge * scale; }
    int side_sign(double t, int dir) const;
    double slope_at(double t) const;
    std::pair<double, double> zero_stretch(double t, double a, double b) const;
    bool zero_is_root(double t, double a, double b, double scale) const;

    void find_flats();
    std::vector<Raw> find_raws() const;
    double grid_scale(int i) const;

    void refine(const Raw& r, std::vector<Found>& out, std::vector<double>& guards) const;
    void zero_at(double t, double a, double b, double scale, int left, int right, std::vector<Found>& out,
                 std::vector<double>* guards) const;
    void refine_sign(double a, double fa, double b, double fb, double scale, std::vector<Found>& out) const;
    void refine_edge(double a, double fa, double b, double fb, double scale, bool inf_is_pole,
                     std::vector<Found>& out) const;
    void refine_extremum(int i, int j, bool is_max, std::vector<Found>& out) const;
    void refine_jump(int i, std::vector<Found>& out) const;
    Found pole(double t, double scale, int left, int right) const;
    Found jump(double a, double fa, double b, double fb, double scale) const;

    std::vector<CurvePoint> merge(std::vector<Found>& found) const;
    CurvePoint merged(const std::vector<Found>& group) const;
    double snapped(const Found& lead, double lo, double hi) const;

    const PassFunction& f_;
    double lo_ = 0, hi_ = 0, dx_ = 0, delta_ = 0;
    bool ok_ = false;
    std::vector<double> x_, y_;
    std::vector<char> flat_;         // grid points inside a constant run
    std::vector<CurvePoint> fixed_;  // flat runs and oscillation regions
};

// The sign of the infinity on one side of a pole at t, read a little way off
// where the catalogue's rounding no longer decides it (cotanh's e^x is 1 at
// the neighbouring doubles of 0 on both sides).
int Scan::side_sign(double t, int dir) const {
    const double v = f(t + dir * delta_);
    if (std::isfinite(v) && v != 0) return sign_of(v);
    const double w = f(dir > 0 ? up(t) : down(t));
    return std::isnan(w) ? 0 : sign_of(w);
}

// A central estimate where both sides are defined, else a one-sided one.
double Scan::slope_at(double t) const {
    double h = dx_ * 0x1p-10;
    if (t + h == t || t - h == t) h = dx_;
    const double l = f(t - h), m = f(t), r = f(t + h);
    if (std::isfinite(l) && std::isfinite(r)) return (r - l) / (2 * h);
    if (std::isfinite(r) && std::isfinite(m)) return (r - m) / h;
    if (std::isfinite(l) && std::isfinite(m)) return (m - l) / h;
    return NAN;
}

// The stretch of doubles around t, inside [a, b], where f is exactly 0: a
// function may be 0 on more than one double (tanh's e^x is 1 near 0, and
// cotan's x/3.141592 underflows to 0 beside 0).
std::pair<double, double> Scan::zero_stretch(double t, double a, double b) const {
    const double l = a < t ? bisect_ordinal(a, t, [&](double m) { return f(m) != 0; }).second : t;
    const double r = t < b ? bisect_ordinal(t, b, [&](double m) { return f(m) == 0; }).first : t;
    return {l, r};
}

// An exact 0 is a root only where the doubles beside its stretch are small
// too (a NaN side says nothing); otherwise it is the catalogue's 0 where the
// function has no value (x/0, 1/sin 0, an operator's division by 0).
bool Scan::zero_is_root(double t, double a, double b, double scale) const {
    const auto small = [&](double v) { return std::isnan(v) || std::fabs(v) <= kSmall * scale; };
    const auto [l, r] = zero_stretch(t, a, b);
    return small(f(down(l))) && small(f(up(r)));
}

double Scan::grid_scale(int i) const {
    double s = 0;
    for (int k = std::max(0, i - 1); k <= std::min(int(y_.size()) - 1, i + 1); ++k)
        if (std::isfinite(y_[size_t(k)])) s = std::max(s, std::fabs(y_[size_t(k)]));
    return s;
}

void Scan::find_flats() {
    const int n = int(y_.size());
    flat_.assign(size_t(n), 0);
    struct Run {
        int i, j;
    };
    std::vector<Run> runs;
    for (int i = 0; i < n;) {
        int j = i;
        // Equal to a few units in the last place: tanh near 1 flickers by one.
        const double c = y_[size_t(i)], tol = 0x1p-50 * std::fabs(c);
        while (j + 1 < n && std::isfinite(c) && std::fabs(y_[size_t(j + 1)] - c) <= tol) ++j;
        if (j - i + 1 >= kFlatRun) {
            // Runs a few steps apart at nearly the same value are one: where
            // a function saturates its last bits drift from run to run.
            const double near = 0x1p-40 * std::fabs(c);
            if (!runs.empty() && i - runs.back().j <= 8 && std::fabs(y_[size_t(runs.back().i)] - c) <= near)
                runs.back().j = j;
            else
                runs.push_back({i, j});
        }
        i = j + 1;
    }
    for (const Run& r : runs) {
        std::fill(flat_.begin() + r.i, flat_.begin() + r.j + 1, 1);
        // Its value is the one the run holds longest.
        double value = y_[size_t(r.i)];
        int best = 0;
        for (int k = r.i; k <= r.j;) {
            int e = k;
            while (e + 1 <= r.j && y_[size_t(e + 1)] == y_[size_t(k)]) ++e;
            if (e - k + 1 > best) best = e - k + 1, value = y_[size_t(k)];
            k = e + 1;
        }
        CurvePoint p;
        p.kinds = kind_bit(PointKind::flat);
        p.x = p.x_lo = x_[size_t(r.i)];
        p.x_end = p.x_hi = x_[size_t(r.j)];
        p.y = value == 0 ? 0.0 : value;
        fixed_.push_back(p);
    }
}

std::vector<Raw> Scan::find_raws() const {
    std::vector<Raw> raws;
    const int n = int(y_.size());
    const auto y = [&](int k) { return y_[size_t(k)]; };
    for (int i = 0; i < n; ++i) {
        const bool fin = std::isfinite(y(i));
        if (!flat_[size_t(i)] && y(i) == 0) raws.push_back({Raw::zero, 2 * i, i, i});
        // An extremum: a short run of equal values with both neighbours below (or above) it.
        if (fin && !flat_[size_t(i)] && i > 0 && y(i - 1) != y(i)) {
            int j = i;
            while (j + 1 < n && y(j + 1) == y(i)) ++j;
            if (j + 1 < n && std::isfinite(y(i - 1)) && std::isfinite(y(j + 1))) {
                if (y(i - 1) < y(i) && y(j + 1) < y(i)) raws.push_back({Raw::extremum, 2 * i, i, j});
                if (y(i - 1) > y(i) && y(j + 1) > y(i)) raws.push_back({Raw::extremum, 2 * i, i, j});
            }
        }
        if (i + 1 >= n || !(x_[size_t(i + 1)] > x_[size_t(i)])) continue;
        const double a = y(i), b = y(i + 1);
        if (std::isfinite(a) && std::isfinite(b)) {
            if (opposite(a, b)) {
                raws.push_back({Raw::sign, 2 * i + 1, i, i});
            } else if (i > 0 && i + 2 < n && a != 0 && b != 0) {
                // A step far larger than both neighbouring ones, without a sign change.
                const double d = std::fabs(b - a), before = std::fabs(a - y(i - 1)),
                             after = std::fabs(y(i + 2) - b);
                if (std::isfinite(before) && std::isfinite(after) && d > 16 * before && d > 16 * after &&
                    d > 0x1p-30 * std::max(std::fabs(a), std::fabs(b)) &&
                    std::max(std::fabs(a), std::fabs(b)) >= std::numeric_limits<double>::min())
                    raws.push_back({Raw::jump, 2 * i + 1, i, i});
            }
        } else if (std::isfinite(a) != std::isfinite(b)) {
            raws.push_back({Raw::edge, 2 * i + 1, i, i});
        }
    }
    return raws;
}

Found Scan::pole(double t, double scale, int left, int right) const {
    Found c;
    c.p.kinds = kind_bit(PointKind::pole);
    c.p.x = t;
    c.p.x_lo = t - delta_;
    c.p.x_hi = t + delta_;
    c.p.pole_left = left;
    c.p.pole_right = right;
    c.snap = Snap::any;
    c.scale = scale;
    c.rank = 2;
    return c;
}

// Between the neighbouring doubles a and b. The limits are read a little way
// off, where the value of the point itself (x/|x| + 2 is 2 at 0) no longer
// counts; the doubles beside it where that gives none.
Found Scan::jump(double a, double fa, double b, double fb, double scale) const {
    const auto limit = [&](double t, double beside) {
        return std::isfinite(t) && std::isfinite(f(t)) ? f(t) : beside;
    };
    Found c;
    c.p.kinds = kind_bit(PointKind::jump);
    c.p.x = b;
    c.p.x_lo = a;
    c.p.x_hi = b;
    c.p.jump_left = limit(a - delta_, fa);
    c.p.jump_right = limit(b + delta_, fb);
    c.scale = scale;
    c.rank = 4;
    return c;
}

void Scan::zero_at(double t, double a, double b, double scale, int left, int right, std::vector<Found>& out,
                   std::vector<double>* guards) const {
    Found c;
    c.scale = scale;
    const auto [zl, zr] = zero_stretch(t, a, b);
    // A guard gives 0 at a double or two; a stretch far longer is the
    // arithmetic's own 0 (e^(1/x) underflows left of 0).
    if (zr - zl > 2 * delta_ || zero_is_root(t, a, b, scale)) {
        const bool touch = left != 0 && left == right;
        c.p.kinds = kind_bit(touch ? PointKind::touch : PointKind::root);
        c.p.crossing = touch ? 0 : (left != 0 && right != 0 ? right : 0);
        c.p.x = t;
        // On a stretch of zeros the root is anywhere on it: the shortest decimal there is heard.
        c.p.x_lo = zl;
        c.p.x_hi = zr;
        c.snap = Snap::root;
        c.ref = 0;
        c.rank = 1;
        out.push_back(c);
        return;
    }
    if (guards) guards->push_back(t);
    const double l = f(down(t)), r = f(up(t));
    if (large(l, scale) || large(r, scale)) {
        c = pole(t, scale, large(l, scale) ? side_sign(t, -1) : 0, large(r, scale) ? side_sign(t, 1) : 0);
    } else {
        c = jump(t, l, t, r, scale);
    }
    // The given 0 stands at this very double (a pole's at the decimal nearest
    // where the catalogue gives it, as cotan's stretch of zeros beside 0).
    c.p.x = t;
    c.p.guard_zero = true;
    c.snap = Snap::guard;
    c.rank = 0;
    out.push_back(c);
}

void Scan::refine_sign(double a, double fa, double b, double fb, double scale,
                       std::vector<Found>& out) const {
    const double big_end = std::max(std::fabs(fa), std::fabs(fb));
    const double small_end = std::min(std::fabs(fa), std::fabs(fb));
    const int left = sign_of(fa), right = sign_of(fb);
    for (int step = 0; step < 70 && std::uint64_t(ordinal(b)) - std::uint64_t(ordinal(a)) > 1; ++step) {
        const double m = ordinal_mid(a, b);
        const double fm = f(m);
        if (fm == 0) return zero_at(m, a, b, scale, left, right, out, nullptr);
        if (std::isnan(fm)) {
            // A gap inside the step: its two edges.
            refine_edge(a, fa, m, fm, scale, false, out);
            refine_edge(m, fm, b, fb, scale, false, out);
            return;
        }
        if (sign_of(fm) == left)
            a = m, fa = fm;
        else
            b = m, fb = fm;
    }
    const double A = std::fabs(fa), B = std::fabs(fb);
    Found c;
    c.scale = scale;
    if (std::max(A, B) <= kSmall * big_end) {
        c.p.kinds = kind_bit(PointKind::root);
        c.p.x = A <= B ? a : b;
        c.p.x_lo = down(down(a));
        c.p.x_hi = up(up(b));
        c.p.crossing = right;
        c.snap = Snap::root;
        c.ref = std::min(A, B);
        c.rank = 1;
    } else if (large(fa, small_end) || large(fb, small_end)) {
        c = pole(A >= B ? a : b, scale, sign_of(fa), sign_of(fb));
    } else {
        c = jump(a, fa, b, fb, scale);
    }
    out.push_back(c);
}

void Scan::refine_edge(double a, double fa, double b, double fb, double scale, bool inf_is_pole,
                       std::vector<Found>& out) const {
    const bool left_defined = std::isfinite(fa);
    if (left_defined == std::isfinite(fb)) return;
    const auto [l, r] =
        bisect_ordinal(a, b, [&](double m) { return bool(std::isfinite(f(m))) == left_defined; });
    const double t = left_defined ? l : r;  // the last defined double
    const double ft = f(t), beyond = f(left_defined ? r : l);
    if (!std::isfinite(ft)) return;
    Found c;
    c.scale = scale;
    // An infinity that goes on past a pole's width is where the arithmetic
    // overflows (e^(1/x) right of 0), an edge of what it can give.
    const double further = f(left_defined ? t + 2 * delta_ : t - 2 * delta_);
    if (inf_is_pole && std::isinf(beyond) && !std::isinf(further)) {
        const int s = sign_of(beyond);
        c = pole(t, scale, left_defined ? 0 : s, left_defined ? s : 0);
        c.p.pole_left = left_defined ? side_sign(t, -1) : s;
        c.p.pole_right = left_defined ? s : side_sign(t, 1);
        out.push_back(c);
        return;
    }
    c.p.kinds = kind_bit(PointKind::domain_edge);
    c.p.undefined_side = left_defined ? 1 : -1;
    c.p.x = t;
    c.p.x_lo = l;
    c.p.x_hi = r;
    c.snap = Snap::defined;
    c.rank = 3;
    // The curve may meet the axis where it ends, as x^0.5 at 0.
    if ((ft == 0 && zero_is_root(t, l, r, scale)) || std::fabs(ft) <= kSmall * scale) {
        c.p.kinds |= kind_bit(PointKind::root);
        c.snap = Snap::keep;
        c.rank = 1;
    }
    out.push_back(c);
}

void Scan::refine_extremum(int i, int j, bool is_max, std::vector<Found>& out) const {
    const double s = is_max ? 1 : -1;
    const auto g = [&](double t) {
        const double v = s * f(t);
        return std::isnan(v) ? -kInf : v;
    };
    double a = x_[size_t(i - 1)], b = x_[size_t(j + 1)];
    double best_x = x_[size_t(i)], best = s * y_[size_t(i)];
    const auto keep = [&](double t, double v) {
        if (v > best) best = v, best_x = t;
    };
    constexpr double r = 0.6180339887498949;
    double c = b - r * (b - a), d = a + r * (b - a);
    double gc = g(c), gd = g(d);
    keep(c, gc);
    keep(d, gd);
    for (int step = 0; step < 100; ++step) {
        const double tol = 0x1p-27 * std::max({std::fabs(a), std::fabs(b), dx_});
        if (b - a <= tol || !(a < c && c < d && d < b)) break;
        if (gc >= gd) {
            b = d, d = c, gd = gc;
            c = b - r * (b - a);
            gc = g(c);
            keep(c, gc);
        } else {
            a = c, c = d, gc = gd;
            d = a + r * (b - a);
            gd = g(d);
            keep(d, gd);
        }
    }
    const double fm = s * best;
    const double around = std::max(std::fabs(y_[size_t(i - 1)]), std::fabs(y_[size_t(j + 1)]));
    const double scale = std::max(around, std::fabs(y_[size_t(i)]));
    // A value that grows without bound is a pole without a sign change, as
    // x^-2 or log |x|: nearer and nearer, it keeps growing by as much again,
    // where an extremum settles.
    const auto probe = [&](double h) { return std::max(g(best_x - h), g(best_x + h)); };
    const double g1 = probe(dx_ * 0x1p-10), g2 = probe(dx_ * 0x1p-20), g3 = probe(dx_ * 0x1p-30);
    const bool unbounded = g2 - g1 > 0x1p-20 * std::fabs(fm) && g3 - g2 >= 0.5 * (g2 - g1);
    if (std::isinf(fm) || (around > 0 && std::fabs(fm) >= kLarge * around) || unbounded) {
        out.push_back(pole(best_x, scale, sign_of(fm), sign_of(fm)));
        return;
    }
    Found e;
    e.p.kinds = kind_bit(is_max ? PointKind::maximum : PointKind::minimum);
    e.p.x = best_x;
    const double half = 0x1p-26 * std::max(std::fabs(best_x), dx_);
    e.p.x_lo = best_x - half;
    e.p.x_hi = best_x + half;
    e.snap = is_max ? Snap::maximum : Snap::minimum;
    e.ref = fm;
    e.scale = around;
    e.rank = 5;
    out.push_back(e);
}

void Scan::refine_jump(int i, std::vector<Found>& out) const {
    double a = x_[size_t(i)], b = x_[size_t(i + 1)], fa = y_[size_t(i)], fb = y_[size_t(i + 1)];
    const double step_size = std::fabs(fb - fa);
    const double scale = std::max(std::fabs(fa), std::fabs(fb));
    // Halving toward the larger difference: a jump keeps its height, a steep
    // but continuous stretch loses it.
    for (int step = 0; step < 70 && std::uint64_t(ordinal(b)) - std::uint64_t(ordinal(a)) > 1; ++step) {
        const double m = ordinal_mid(a, b);
        const double fm = f(m);
        if (!std::isfinite(fm)) return;
        if (std::fabs(fm - fa) >= std::fabs(fb - fm))
            b = m, fb = fm;
        else
            a = m, fa = fm;
    }
    if (!(std::fabs(fb - fa) >= 0.5 * step_size)) return;
    if (large(fa, scale) || large(fb, scale)) {
        out.push_back(pole(std::fabs(fa) >= std::fabs(fb) ? a : b, scale, large(fa, scale) ? sign_of(fa) : 0,
                           large(fb, scale) ? sign_of(fb) : 0));
        return;
    }
    out.push_back(jump(a, fa, b, fb, scale));
}

void Scan::refine(const Raw& r, std::vector<Found>& out, std::vector<double>& guards) const {
    const int n = int(y_.size());
    const auto y = [&](int k) { return y_[size_t(k)]; };
    switch (r.type) {
    case Raw::zero: {
        const int left = r.i > 0 ? sign_of(y(r.i - 1)) : 0, right = r.i + 1 < n ? sign_of(y(r.i + 1)) : 0;
        zero_at(x_[size_t(r.i)], x_[size_t(std::max(0, r.i - 1))], x_[size_t(std::min(n - 1, r.i + 1))],
                grid_scale(r.i), left, right, out, &guards);
        break;
    }
    case Raw::extremum: {
        // A given 0 is no extremum.
        for (int k = r.i; k <= r.j; ++k)
            if (std::find(guards.begin(), guards.end(), x_[size_t(k)]) != guards.end()) return;
        refine_extremum(r.i, r.j, y(r.i - 1) < y(r.i), out);
        break;
    }
    case Raw::sign:
        refine_sign(x_[size_t(r.i)], y(r.i), x_[size_t(r.i + 1)], y(r.i + 1),
                    std::max(std::fabs(y(r.i)), std::fabs(y(r.i + 1))), out);
        break;
    case Raw::edge: {
        // An infinity alone between finite values is a pole's side; a run of
        // them is where the arithmetic overflows, an edge of what it can give.
        const int k = std::isfinite(y(r.i)) ? r.i + 1 : r.i;
        const int beyond = k == r.i ? k - 1 : k + 1;
        const bool alone = std::isinf(y(k)) && (beyond < 0 || beyond >= n || std::isfinite(y(beyond)));
        const int fin = k == r.i ? r.i + 1 : r.i;
        refine_edge(x_[size_t(r.i)], y(r.i), x_[size_t(r.i + 1)], y(r.i + 1), grid_scale(fin), alone, out);
        break;
    }
    case Raw::jump: refine_jump(r.i, out); break;
    }
}

// The decimal with the fewest digits inside [lo, hi] where the function is no
// worse than at the refined x.
double Scan::snapped(const Found& lead, double lo, double hi) const {
    const double x = lead.p.x;
    const double tol = std::ldexp(std::fabs(lead.ref), -50);
    switch (lead.snap) {
    case Snap::keep: return x;
    case Snap::any: return shortest_decimal_in(lo, hi, x);
    case Snap::root:
        return shortest_decimal_in(lo, hi, x, [&](double d) { return std::fabs(f(d)) <= lead.ref; });
    case Snap::maximum:
        return shortest_decimal_in(lo, hi, x, [&](double d) { return f(d) >= lead.ref - tol; });
    case Snap::minimum:
        return shortest_decimal_in(lo, hi, x, [&](double d) { return f(d) <= lead.ref + tol; });
    case Snap::defined:
        return shortest_decimal_in(lo, hi, x, [&](double d) { return bool(std::isfinite(f(d))); });
    case Snap::guard: return shortest_decimal_in(lo, hi, x, [&](double d) { return f(d) == 0; });
    }
    return x;
}

CurvePoint Scan::merged(const std::vector<Found>& group) const {
    const Found* lead = &group.front();
    for (const Found& c : group)
        if (c.rank < lead->rank) lead = &c;
    CurvePoint p;
    double scale = 0;
    const Found* first_pole = nullptr;
    const Found* last_pole = nullptr;
    bool edge_seen = false;
    const bool has_pole =
        std::any_of(group.begin(), group.end(), [](const Found& c) { return c.p.has(PointKind::pole); });
    p.x_lo = kInf;
    p.x_hi = -kInf;
    for (const Found& c : group) {
        p.kinds |= c.p.kinds;
        // Beside a pole the grid's largest values are no extrema, and their
        // spans say nothing of where the pole is.
        if (!has_pole || c.p.has(PointKind::pole) || !(c.snap == Snap::maximum || c.snap == Snap::minimum)) {
            p.x_lo = std::min(p.x_lo, c.p.x_lo);
            p.x_hi = std::max(p.x_hi, c.p.x_hi);
        }
        scale = std::max(scale, c.scale);
        p.guard_zero = p.guard_zero || c.p.guard_zero;
        if (c.p.has(PointKind::pole)) {
            if (!first_pole) first_pole = &c;
            last_pole = &c;
        }
        if (c.p.has(PointKind::jump) && std::isnan(p.jump_left)) {
            p.jump_left = c.p.jump_left;
            p.jump_right = c.p.jump_right;
        }
        if (c.p.has(PointKind::domain_edge)) {
            // Undefined on both sides (an isolated defined point) says 0.
            p.undefined_side = edge_seen && p.undefined_side != c.p.undefined_side ? 0 : c.p.undefined_side;
            edge_seen = true;
        }
        if (c.p.crossing != 0) p.crossing = c.p.crossing;
    }
    if (first_pole) {
        p.pole_left = first_pole->p.pole_left;
        p.pole_right = last_pole->p.pole_right;
        // A pole's sides are limits, not a jump's values, and the grid's
        // largest values beside it no extrema.
        p.kinds &= ~(kind_bit(PointKind::jump) | kind_bit(PointKind::maximum) | kind_bit(PointKind::minimum));
        p.jump_left = p.jump_right = NAN;
    }
    p.x = snapped(*lead, p.x_lo, p.x_hi);
    if (p.x == 0) p.x = 0.0;  // never -0
    p.y = f(p.x);
    if (p.has(PointKind::pole)) {
        // The catalogue's 0 where the function has no value, as log at 0.
        if (p.y == 0) p.guard_zero = true;
        p.y = NAN;
    }
    const bool axis = p.has(PointKind::root) || p.has(PointKind::touch);
    // An extremum on the axis touches it, as x^2 and (x - 0.3)^2 do at their minimum.
    if (!axis && !p.guard_zero && (p.has(PointKind::maximum) || p.has(PointKind::minimum)) &&
        (p.y == 0 || std::fabs(p.y) <= 0x1p-60 * scale)) {
        p.kinds |= kind_bit(PointKind::touch);
        p.crossing = 0;
    }
    if (p.has(PointKind::touch)) p.kinds &= ~kind_bit(PointKind::root), p.crossing = 0;
    if (p.has(PointKind::root)) p.slope = slope_at(p.x);
    return p;
}

std::vector<CurvePoint> Scan::merge(std::vector<Found>& found) const {
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.p.x < b.p.x; });
    std::vector<CurvePoint> stops;
    std::vector<Found> group;
    for (const Found& c : found) {
        // Candidates within one grid step are one stop carrying all their kinds.
        if (!group.empty() && c.p.x - group.back().p.x > dx_ && c.p.x_lo > group.back().p.x_hi) {
            stops.push_back(merged(group));
            group.clear();
        }
        group.push_back(c);
    }
    if (!group.empty()) stops.push_back(merged(group));
    return stops;
}

CurvePoints Scan::run() {
    CurvePoints out;
    if (!ok_) return out;
    // The whole view one value: no stops, only what the summary says.
    const double first = y_.front();
    // x = 0, where most of the catalogue's guards stand, is asked too: x/x is 1 but there.
    const bool zero_agrees = !(lo_ <= 0 && 0 <= hi_) || f(0.0) == first;
    if (std::isfinite(first) && zero_agrees &&
        std::all_of(y_.begin(), y_.end(), [&](double v) { return v == first; })) {
        out.whole = first == 0 ? CurvePoints::Whole::zero : CurvePoints::Whole::constant;
        out.constant_value = first == 0 ? 0.0 : first;
        return out;
    }
    find_flats();
    const std::vector<Raw> raws = find_raws();

    // Sites: the candidates within one grid step of the first of them.
    struct Site {
        std::size_t begin, end;
        int first, last;
    };
    std::vector<Site> sites;
    for (std::size_t k = 0; k < raws.size();) {
        std::size_t e = k + 1;
        while (e < raws.size() && raws[e].pos <= raws[k].pos + 2) ++e;
        sites.push_back({k, e, raws[k].pos, raws[e - 1].pos});
        k = e;
    }
    // Four or more sites in neighbouring grid steps: too fast to count. A
    // region and what lies a few steps beyond it are one region: its samples
    // are as good as random, and leave a gap now and then.
    std::vector<Site> resolved;
    for (std::size_t k = 0; k < sites.size();) {
        std::size_t e = k + 1;
        while (e < sites.size() && sites[e].first - sites[e - 1].last <= kOscillationGap) ++e;
        if (e - k >= std::size_t(kOscillationSites)) {
            for (;;) {
                std::size_t more = e + 1;
                while (more < sites.size() && sites[more].first - sites[more - 1].last <= kOscillationGap)
                    ++more;
                if (e < sites.size() && sites[e].first - sites[e - 1].last <= kOscillationJoin &&
                    more - e >= std::size_t(kOscillationSites))
                    e = more;
                else
                    break;
            }
            CurvePoint p;
            p.kinds = kind_bit(PointKind::oscillation);
            p.x = p.x_lo = x_[size_t(sites[k].first / 2)];
            p.x_end = p.x_hi = x_[size_t((sites[e - 1].last + 1) / 2)];
            p.count = int(e - k);
            p.y = NAN;
            fixed_.push_back(p);
        } else {
            resolved.insert(resolved.end(), sites.begin() + std::ptrdiff_t(k),
                            sites.begin() + std::ptrdiff_t(e));
        }
        k = e;
    }

    // Refined site by site, from the left, until the picture's stops are known.
    std::vector<Found> found;
    std::vector<CurvePoint> stops;
    std::size_t done = 0;
    bool cut = false;
    while (done < resolved.size()) {
        const std::size_t end = std::min(resolved.size(), done + kSiteChunk);
        for (; done < end; ++done) {
            std::vector<double> guards;
            for (std::size_t k = resolved[done].begin; k < resolved[done].end; ++k)
                refine(raws[k], found, guards);
        }
        stops = merge(found);
        if (stops.size() + fixed_.size() > std::size_t(kMaxStops) && done < resolved.size()) {
            cut = true;
            break;
        }
    }
    if (found.empty()) stops.clear();
    const double refined_to =
        cut ? x_[std::min(x_.size() - 1, size_t(resolved[done - 1].last / 2 + 1))] : kInf;

    // The y-intercept, on the stop at 0 or as a stop of its own; or, where f
    // gives a guard's 0 at 0 that no step met, that guard.
    if (lo_ <= 0 && 0 <= hi_) {
        const auto covers0 = [](const CurvePoint& p) { return p.x_lo <= 0 && 0 <= p.x_hi; };
        // A run across 0 that is not its value at 0 is two runs beside a guard (x/x).
        const auto split = std::find_if(fixed_.begin(), fixed_.end(), [&](const CurvePoint& p) {
            return p.has(PointKind::flat) && covers0(p) && f(0.0) != p.y;
        });
        if (split != fixed_.end()) {
            const auto next = std::upper_bound(x_.begin(), x_.end(), 0.0);
            CurvePoint right = *split;
            right.x = right.x_lo = *next;
            split->x_end = split->x_hi = *(next - 1);
            fixed_.push_back(right);
        }
        auto at0 = std::find_if(stops.begin(), stops.end(), [](const CurvePoint& p) { return p.x == 0; });
        const bool covered = std::any_of(stops.begin(), stops.end(), covers0) ||
                             std::any_of(fixed_.begin(), fixed_.end(), covers0);
        if (at0 != stops.end()) {
            if (!at0->guard_zero && !at0->has(PointKind::pole) && std::isfinite(at0->y)) {
                at0->kinds |= kind_bit(PointKind::y_intercept);
                at0->slope = slope_at(0.0);
            }
        } else if (!covered) {
            const double y0 = f(0.0);
            const auto next = std::lower_bound(x_.begin(), x_.end(), 0.0);
            const int i = int(std::min<std::ptrdiff_t>(next - x_.begin(), std::ptrdiff_t(x_.size()) - 1));
            const double a = x_[size_t(std::max(0, i - 1))], b = x_[size_t(i)];
            if (y0 == 0 && !zero_is_root(0.0, std::min(a, 0.0), std::max(b, 0.0), grid_scale(i))) {
                std::vector<Found> guard;
                zero_at(0.0, std::min(a, 0.0), std::max(b, 0.0), grid_scale(i), 0, 0, guard, nullptr);
                stops.push_back(merged(guard));
            } else if (std::isfinite(y0)) {
                CurvePoint p;
                p.kinds = kind_bit(PointKind::y_intercept);
                p.x = p.x_lo = p.x_hi = 0.0;
                p.y = y0 == 0 ? 0.0 : y0;
                p.slope = slope_at(0.0);
                stops.push_back(p);
            }
        }
    }

    stops.insert(stops.end(), fixed_.begin(), fixed_.end());
    std::sort(stops.begin(), stops.end(), [](const CurvePoint& a, const CurvePoint& b) { return a.x < b.x; });
    for (const CurvePoint& p : stops) {
        if (!(p.x >= lo_ && p.x <= hi_) || p.x > refined_to) continue;
        if (!out.points.empty() && out.points.back().x == p.x) {
            // One stop per x: a run that starts where a stop stands carries its end along.
            CurvePoint& q = out.points.back();
            q.kinds |= p.kinds;
            if (!std::isnan(p.x_end)) q.x_end = std::isnan(q.x_end) ? p.x_end : std::max(q.x_end, p.x_end);
            q.count += p.count;
            if (std::isnan(q.y)) q.y = p.y;
            continue;
        }
        out.points.push_back(p);
    }
    for (CurvePoint& q : out.points)
        if (!std::isnan(q.x_end)) q.x_end = std::min(q.x_end, hi_);
    if (cut) out.truncated = true;
    if (out.points.size() > std::size_t(kMaxStops)) {
        out.points.resize(std::size_t(kMaxStops));
        out.truncated = true;
    }
    return out;
}

}  // namespace

CurvePoints function_points(const PassFunction& f, const Viewport& v) {
    return Scan(f, v).run();
}

CurvePoints derivative_points(const CurvePoints& main_points) {
    CurvePoints out;
    if (main_points.whole != CurvePoints::Whole::ordinary) {
        out.whole = CurvePoints::Whole::zero;  // a constant's slope is 0 everywhere
        return out;
    }
    out.truncated = main_points.truncated;
    for (const CurvePoint& m : main_points.points) {
        CurvePoint p;
        p.x = m.x;
        p.x_lo = m.x_lo;
        p.x_hi = m.x_hi;
        if (m.has(PointKind::pole)) {
            // The curve climbs toward +inf on the left of a pole when it goes
            // there, and falls from it on the right: y' keeps the left sign and
            // turns the right one.
            p.kinds = kind_bit(PointKind::pole);
            p.main_kinds = kind_bit(PointKind::pole);
            p.pole_left = m.pole_left;
            p.pole_right = -m.pole_right;
            p.guard_zero = m.guard_zero;
        } else if (m.has(PointKind::jump)) {
            p.kinds = kind_bit(PointKind::jump);
            p.main_kinds = kind_bit(PointKind::jump);
            p.guard_zero = m.guard_zero;
        } else if (m.has(PointKind::maximum) || m.has(PointKind::minimum)) {
            p.kinds = kind_bit(PointKind::root);
            p.main_kinds = m.kinds & (kind_bit(PointKind::maximum) | kind_bit(PointKind::minimum));
            p.y = 0;
            // y' falls through 0 at a maximum, rises at a minimum.
            p.crossing = m.has(PointKind::maximum) ? -1 : 1;
        } else {
            continue;
        }
        out.points.push_back(p);
    }
    return out;
}

}  // namespace tavolan::nest
