#pragma once
// Doubles as ordered integers, for bisection that ends at two adjacent doubles
// within 64 steps at any magnitude, and the shortest decimal inside an
// interval, for the x a student hears. No widget include.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace tavolan {

// The double's place in the order of all doubles: monotone, -0 and +0 both 0,
// neighbours one apart. NaN has none; do not ask.
inline std::int64_t ordinal(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? -(bits & std::numeric_limits<std::int64_t>::max()) : bits;
}
inline double from_ordinal(std::int64_t o) {
    return o < 0 ? std::bit_cast<double>(std::int64_t(std::uint64_t(-o) | (std::uint64_t{1} << 63)))
                 : std::bit_cast<double>(o);
}
// The double halfway in order between a and b (a <= b): the middle of the
// doubles between them, not of the reals.
// The distance is taken unsigned: from -DBL_MAX to DBL_MAX it exceeds int64.
inline double ordinal_mid(double a, double b) {
    const std::int64_t oa = ordinal(a);
    const std::uint64_t span = std::uint64_t(ordinal(b)) - std::uint64_t(oa);
    return from_ordinal(oa + std::int64_t(span / 2));
}

// Bisects [a, b] on the ordinal until a and b are neighbours. on_left(x) says
// whether x lies on a's side; on_left(a) is taken true and on_left(b) false.
// Returns the last pair, a on the left side, b on the right.
template <class OnLeft>
std::pair<double, double> bisect_ordinal(double a, double b, OnLeft&& on_left) {
    for (int step = 0; step < 70; ++step) {
        if (std::uint64_t(ordinal(b)) - std::uint64_t(ordinal(a)) <= 1) break;
        const double m = ordinal_mid(a, b);
        if (on_left(m))
            a = m;
        else
            b = m;
    }
    return {a, b};
}

// v rounded to the given significant digits (1 .. 17), as its decimal text
// would read back; v itself where that text lies beyond the doubles (the
// largest double to 15 digits rounds up past it).
inline double round_significant(double v, int digits) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    double d = 0;
    if (std::from_chars(buf, r.ptr, d).ec != std::errc()) return v;
    return d;
}

// The decimal with the fewest significant digits inside [lo, hi], of those
// the one nearest to x; x itself when none shorter lies inside or x is not
// inside. accept(d) may refuse a candidate (where the function is worse).
template <class Accept>
double shortest_decimal_in(double lo, double hi, double x, Accept&& accept) {
    if (!(lo <= x && x <= hi) || !std::isfinite(x)) return x;
    if (lo <= 0 && 0 <= hi && accept(0.0)) return 0.0;
    for (int digits = 1; digits <= 17; ++digits) {
        // The nearest decimal of this length, and its neighbours at that
        // length, since the one inside may lie on the far side of x.
        const double d = round_significant(x, digits);
        if (!std::isfinite(d)) continue;
        const int e = int(std::floor(std::log10(std::fabs(d != 0 ? d : x))));
        const double step = std::pow(10.0, e - digits + 1);
        double best = NAN;
        for (double c : {d, round_significant(d - step, digits), round_significant(d + step, digits)}) {
            if (!(c >= lo && c <= hi) || !accept(c)) continue;
            if (std::isnan(best) || std::fabs(c - x) < std::fabs(best - x)) best = c;
        }
        if (!std::isnan(best)) return best;
    }
    return x;
}
inline double shortest_decimal_in(double lo, double hi, double x) {
    return shortest_decimal_in(lo, hi, x, [](double) { return true; });
}

}  // namespace tavolan
