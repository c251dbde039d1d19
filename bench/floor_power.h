#pragma once
// The floors' own powers with the bits of glibc's pow, written apart from the
// product's: a floor that called the product's code could not show it slow.

#include <bit>
#include <cmath>
#include <cstdint>

namespace tavolan::bench {

// pow(x, p)'s bits from the exact power hi + lo (to about 2^-104): glibc's
// pow errs by at most 0.54 ulp, so where hi + lo lies farther than 1/16 ulp
// from a rounding boundary, pow returns it rounded to nearest. Near a
// boundary, at a power of two (whose lower neighbour is half an ulp
// nearer) and outside 2^-960..2^1000, pow itself, through a pointer.
inline double (*volatile const library_pow)(double, double) = [](double x, double p) {
    return std::pow(x, p);
};
inline double pow_bits(double hi, double lo, double x, double p) {
    const double r = hi + lo;
    const double rest = lo - (r - hi);
    const double a = std::fabs(r);
    const double ulp = std::bit_cast<double>(std::bit_cast<std::uint64_t>(a) + 1) - a;
    if (a >= 0x1p-960 && a < 0x1p1000 && (std::bit_cast<std::uint64_t>(a) << 12) != 0 &&
        16 * std::fabs(rest) < 7 * ulp)
        return r;
    return library_pow(x, p);
}

// pow(a, 0.5)'s bits from the root s and its exact residual, as above.
inline double root_bits(double a) {
    const double r = std::sqrt(a);
    return pow_bits(r, std::fma(-r, r, a) / (2 * r), a, 0.5);
}

// pow(x, p) for any p: the shortcuts for 2 to 5 and 0.5, else pow.
inline double any_pow(double x, double p) {
    if (p == 0.5) return root_bits(x);
    if (!(p >= 2 && p <= 5) || p != int(p)) return library_pow(x, p);
    const double h2 = x * x, l2 = std::fma(x, x, -h2);
    if (p == 2) return pow_bits(h2, l2, x, 2);
    const double h3 = h2 * x, l3 = std::fma(h2, x, -h3) + l2 * x;
    if (p == 3) return pow_bits(h3, l3, x, 3);
    const double h4 = h3 * x, l4 = std::fma(h3, x, -h4) + l3 * x;
    if (p == 4) return pow_bits(h4, l4, x, 4);
    const double h5 = h4 * x, l5 = std::fma(h4, x, -h5) + l4 * x;
    return pow_bits(h5, l5, x, 5);
}

}  // namespace tavolan::bench
