// quintplot's points of interest, from six coefficients decoded from the fuzz
// bytes (now small dyadic numbers, which make multiple roots, now any finite
// double the boxes take, subnormals included) and a view. Both curves' stops
// must come back: finite, sorted, inside the view, inside their own
// uncertainty, with multiplicities that fit the degree and no NaN where a
// value belongs (a value beyond the doubles is +-infinity).
#include "fuzz/fuzz_check.h"
#include "quintplot/core/polynomial_points.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tavolan::fuzz {

namespace {

using namespace tavolan::quint;

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    std::uint8_t byte() { return n_ ? (--n_, *p_++) : 0; }
    double raw() {
        double v = 0;
        unsigned char b[sizeof v] = {};
        const std::size_t k = std::min(n_, sizeof b);
        std::memcpy(b, p_, k);
        p_ += k;
        n_ -= k;
        std::memcpy(&v, b, sizeof v);
        return v;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// What a box can hold: a finite double in [-100, 100].
double box_value(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -100.0, 100.0);
}

double coefficient(Bytes& in) {
    const std::uint8_t mode = in.byte();
    if (mode < 96) return 0;
    if (mode < 192) return double(std::int8_t(in.byte())) / 8;
    return box_value(in.raw());
}

void view(Bytes& in, double& lo, double& hi) {
    const std::uint8_t mode = in.byte();
    if (mode < 128) {
        // centre +- 1/zoom as the programs make it
        const double half = std::ldexp(1.0, int(mode % 64) - 32);
        const double centre = double(std::int8_t(in.byte())) / 16;
        lo = centre - half;
        hi = centre + half;
        return;
    }
    lo = in.raw();
    hi = in.raw();
    constexpr double kMax = std::numeric_limits<double>::max();
    if (!std::isfinite(lo)) lo = std::isnan(lo) ? -kMax : std::clamp(lo, -kMax, kMax);
    if (!std::isfinite(hi)) hi = std::isnan(hi) ? kMax : std::clamp(hi, -kMax, kMax);
    if (lo > hi) std::swap(lo, hi);
}

constexpr std::uint32_t kAxis = kind_bit(PointKind::root) | kind_bit(PointKind::touch);

void check_curve(const CurvePoints& r, const double* c, int top, double lo, double hi, const char* curve) {
    int degree = top;
    while (degree >= 0 && c[degree] == 0) --degree;
    using Whole = CurvePoints::Whole;
    const Whole want = degree < 0 ? Whole::zero : degree == 0 ? Whole::constant : Whole::ordinary;
    FUZZ_CHECK(r.whole == want, curve << ": whole " << int(r.whole) << " for degree " << degree);
    FUZZ_CHECK(int(r.points.size()) <= kMaxStops, curve << ": " << r.points.size() << " stops");
    int mult = r.roots_left + r.roots_right;
    bool yint = false;
    for (std::size_t i = 0; i < r.points.size(); ++i) {
        const CurvePoint& p = r.points[i];
        FUZZ_CHECK(std::isfinite(p.x) && p.x >= lo && p.x <= hi,
                   curve << ": x " << p.x << " outside [" << lo << ", " << hi << "]");
        FUZZ_CHECK(p.x_lo <= p.x && p.x <= p.x_hi,
                   curve << ": x " << p.x << " outside its [" << p.x_lo << ", " << p.x_hi << "]");
        FUZZ_CHECK(i == 0 || r.points[i - 1].x < p.x, curve << ": not sorted at " << p.x);
        FUZZ_CHECK(p.kinds != 0, curve << ": a stop of no kind at " << p.x);
        FUZZ_CHECK(!std::isnan(p.y), curve << ": NaN y at " << p.x);
        FUZZ_CHECK(!(p.main_kinds & kind_bit(PointKind::y_intercept)), curve << ": main y-intercept");
        const bool informs =
            (p.kinds & (kAxis | kind_bit(PointKind::y_intercept) | kind_bit(PointKind::inflection))) != 0;
        FUZZ_CHECK(informs != std::isnan(p.slope), curve << ": slope " << p.slope << " at " << p.x);
        if (p.kinds & kAxis) {
            FUZZ_CHECK(p.y == 0, curve << ": a root with y " << p.y);
            FUZZ_CHECK(p.multiplicity >= 1 && (p.multiplicity % 2 == 1) == p.has(PointKind::root) &&
                           p.has(PointKind::root) != p.has(PointKind::touch),
                       curve << ": multiplicity " << p.multiplicity << " kinds " << p.kinds);
            // A slope beyond the doubles is +-infinity (1e-317 x^5 - 10x^3 - 1 at its roots near 2e158).
            FUZZ_CHECK(!std::isnan(p.slope), curve << ": a root's slope " << p.slope);
            mult += p.multiplicity;
        }
        if (p.has(PointKind::y_intercept)) {
            FUZZ_CHECK(p.x == 0, curve << ": y-intercept at " << p.x);
            yint = true;
        }
    }
    FUZZ_CHECK(mult <= std::max(degree, 0),
               curve << ": multiplicities " << mult << " beyond degree " << degree);
    // The zero polynomial has no points at all.
    FUZZ_CHECK(yint == (lo <= 0 && 0 <= hi && degree >= 0),
               curve << ": y-intercept " << yint << " for [" << lo << ", " << hi << "]");
}

}  // namespace

int polynomial_points_target(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    Coefficients c{};
    for (double& v : c) v = coefficient(in);
    double lo = 0, hi = 0;
    view(in, lo, hi);

    check_curve(polynomial_points(c, lo, hi), c.data(), 5, lo, hi, "main");
    std::array<double, 5> d{};
    for (int i = 0; i < 5; ++i) d[size_t(i)] = (i + 1) * c[size_t(i + 1)];
    check_curve(derivative_points(c, lo, hi), d.data(), 4, lo, hi, "derivative");
    for (double x : {lo, hi, 0.0, (lo + hi) / 2})
        FUZZ_CHECK(!std::isnan(polynomial_value(c, x)), "NaN value at " << x);
    return 0;
}

}  // namespace tavolan::fuzz
