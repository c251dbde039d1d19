#pragma once
// quintplot's arithmetic: the formula texts of a polynomial of degree up to
// five and its exact derivative, and the sampling of both. No widget include.

#include "graph/core/power.h"
#include "graph/core/sample_store.h"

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

// Below this |x| every power up to x^5 is finite. There a term whose
// coefficient is 0 adds a signed zero, which leaves the sum as it is (the sum
// starts at +0 and can never become -0), and x^0 and x^1 are exactly 1 and x;
// beyond it x^i may overflow and inf * 0 makes the sum NaN, so the terms are
// all taken. A user moves the view centre by at most 1/zoom <= 1024 per click
// or wheel notch: only a direct call reaches the slow side.
inline constexpr double kPowersFinite = 1e60;

// The same sums with the zero terms left out, x^0 and x^1 as they are and
// the higher powers by whole_power (pow's bits without its cost): the same
// bits as polynomial_at and derivative_at wherever |x| < kPowersFinite.
struct SparsePolynomial {
    explicit SparsePolynomial(const Coefficients& c) {
        for (int i = 5; i >= 2; --i)
            if (c[i] != 0) y_terms[size_t(y_count++)] = {i, c[i]};
        for (int i = 5; i >= 3; --i)
            if (c[i] != 0) dy_terms[size_t(dy_count++)] = {i - 1, i * c[i]};
        c1 = c[1], c0 = c[0], dc2 = 2 * c[2];
        has1 = c[1] != 0, has0 = c[0] != 0, has_d1 = dc2 != 0, has_d0 = c[1] != 0;
    }
    double y(double x) const {
        double sum = 0;
        for (int t = 0; t < y_count; ++t)
            sum = sum + whole_power(x, y_terms[size_t(t)].power) * y_terms[size_t(t)].c;
        if (has1) sum = sum + x * c1;
        if (has0) sum = sum + c0;
        return sum;
    }
    double dy(double x) const {
        double sum = 0;
        for (int t = 0; t < dy_count; ++t)
            sum = sum + whole_power(x, dy_terms[size_t(t)].power) * dy_terms[size_t(t)].c;
        if (has_d1) sum = sum + x * dc2;
        if (has_d0) sum = sum + c1;
        return sum;
    }

    struct Term {
        int power;  // 2 to 5
        double c;
    };
    std::array<Term, 4> y_terms{}, dy_terms{};
    int y_count = 0, dy_count = 0;
    double c1 = 0, c0 = 0, dc2 = 0;
    bool has1 = false, has0 = false, has_d1 = false, has_d0 = false;
};

// The sampling pass: 10000 samples across the view, then the caller plots.
// The pass's x run from the left edge to the right one, so one look at the
// view decides for all of them.
inline void sample_polynomial(SampleStore& s, const Viewport& v, const Coefficients& c) {
    if (std::fabs(v.centre_x) + 2 / v.zoom < kPowersFinite) {
        const SparsePolynomial p(c);
        sample_grid(
            s, v, kMaxSamples, [](double, double) {},
            [&](int k, double x, double) {
                s.sample_y[k] = p.y(x);
                s.sample_dy[k] = p.dy(x);
            });
        return;
    }
    sample_grid(
        s, v, kMaxSamples, [](double, double) {},
        [&](int k, double x, double) {
            s.sample_y[k] = polynomial_at(c, x);
            s.sample_dy[k] = derivative_at(c, x);
        });
}

}  // namespace tavolan::quint
