#pragma once
// x^p for whole p from 2 to 5 and x^0.5, with the bits of the C library's pow at a
// fraction of its cost. pow is not correctly rounded, so x * x is not its
// result; but the library bounds its error by 0.54 ulp, so wherever the exact
// power lies farther than 1/16 ulp from a rounding boundary, pow gives the
// exact power rounded to nearest. The power is formed as a double-double
// (x * x exact through fma, the higher powers within about 2^-104 of it) and
// rounded; near a boundary, and for zero, tiny, huge and non-finite results
// and powers of two, pow itself answers.

#include <bit>
#include <cmath>
#include <cstdint>

namespace tavolan {

// The library's pow, out of the compiler's sight: with a constant exponent
// it would fold pow(x, 2.0) into x * x, which is not pow's result.
double library_pow(double x, double p);

namespace power_detail {

struct Wide {
    double hi, lo;  // the value is hi + lo, |lo| about 2^-53 |hi| at most
};
inline Wide square(double x) {
    const double hi = x * x;
    return {hi, std::fma(x, x, -hi)};
}
inline Wide times(Wide a, double x) {
    const double hi = a.hi * x;
    return {hi, std::fma(a.hi, x, -hi) + a.lo * x};
}
inline Wide squared(Wide a) {
    const double hi = a.hi * a.hi;
    return {hi, std::fma(a.hi, a.hi, -hi) + (a.hi + a.hi) * a.lo};
}

// hi + lo rounded where that is provably pow's result, else pow's result.
inline double rounded(Wide w, double x, double p) {
    const double s = w.hi + w.lo;
    const double t = w.lo - (s - w.hi);  // exact: s + t == hi + lo
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    const std::uint64_t exponent = bits >> 52 & 0x7ff;
    // Results from 2^-960 to 2^1000: every term above stays a normal number,
    // and ulp(s) is 2^(exponent - 1075). A power of two has a closer
    // boundary below it (half an ulp), so it goes to pow too.
    const bool plain = exponent - 63 < 1960;
    if (plain && std::fabs(t) < std::bit_cast<double>(exponent << 52) * 0x1.cp-54) return s;
    return library_pow(x, p);
}

// The same for the square root s of a: s + t is the exact root to about
// 2^-104, from the exact residual a - s * s.
inline double rounded_root(double s, double a) {
    const double t = std::fma(-s, s, a) / (s + s);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(s);
    const std::uint64_t exponent = bits >> 52 & 0x7ff;
    const bool plain = exponent - 63 < 1960 && (bits & 0xfffffffffffff) != 0;
    if (plain && std::fabs(t) < std::bit_cast<double>(exponent << 52) * 0x1.cp-54) return s;
    return library_pow(a, 0.5);
}

}  // namespace power_detail

// pow(x, p) bit for bit, for p = 2, 3, 4 or 5.
inline double whole_power(double x, int p) {
    using namespace power_detail;
    const Wide x2 = square(x);
    switch (p) {
    case 2: return rounded(x2, x, 2);
    case 3: return rounded(times(x2, x), x, 3);
    case 4: return rounded(squared(x2), x, 4);
    default: return rounded(times(squared(x2), x), x, 5);
    }
}

// pow(a, 0.5) bit for bit (also at -0, -inf and negative a, through pow).
inline double half_power(double a) {
    return power_detail::rounded_root(std::sqrt(a), a);
}

// pow(x, p) bit for bit, the shortcuts above where p is one of theirs.
inline double pow_bits(double x, double p) {
    if (p == 2 || p == 3 || p == 4 || p == 5) return whole_power(x, int(p));
    if (p == 0.5) return half_power(x);
    return library_pow(x, p);
}

}  // namespace tavolan
