#pragma once
// quintplot's arithmetic: the formula texts of a polynomial of degree up to
// five and its exact derivative, and the sampling of both. No widget include.

#include "graph/sample_store.h"

#include <QString>

#include <array>
#include <cmath>

namespace tavolan::quint {

// c[i] is the coefficient of x^i.
using Coefficients = std::array<double, 6>;

QString polynomial_text(const Coefficients& c);
QString derivative_text(const Coefficients& c);

// The sums run from the highest power down, each x^i by the power operation
// (x^0 = 1 also at x = 0): other arithmetic moves the last bits and so which
// samples are exactly 0, which the plot pass skips.
inline double polynomial_at(const Coefficients& c, double x) {
    double sum = 0;
    for (int i = 5; i >= 0; --i) sum = sum + std::pow(x, double(i)) * c[i];
    return sum;
}
inline double derivative_at(const Coefficients& c, double x) {
    double sum = 0;
    for (int i = 5; i >= 1; --i) sum = sum + std::pow(x, double(i - 1)) * (i * c[i]);
    return sum;
}

// The sampling pass: 10000 samples across the view, then the caller plots.
inline void sample_polynomial(SampleStore& s, const Viewport& v, const Coefficients& c) {
    sample_grid(
        s, v, kMaxSamples, [](double, double) {},
        [&](int k, double x, double) {
            s.sample_y[k] = polynomial_at(c, x);
            s.sample_dy[k] = derivative_at(c, x);
        });
}

}  // namespace tavolan::quint
