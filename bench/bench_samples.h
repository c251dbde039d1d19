#pragma once
// The samples the plot-pass and sound benchmarks draw from.

#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "quintplot/core/polynomial.h"

#include <cmath>

namespace tavolan::bench {

// 10000 samples of y = 0.5x^3 - 0.5x at zoom 1: both curves stay inside the
// surface, so every one of the 20000 samples is a dot.
inline void quint_samples(SampleStore& s, Viewport& v) {
    v.init(400, 400);
    v.compute_centre(400, 400);
    quint::sample_polynomial(s, v, quint::Coefficients{0, -0.5, 0, 0.5, 0, 0});
}

// 10000 samples of y = 0.45 sin 2x and its difference quotient: both inside
// the surface, so 20000 dots and (joined) about 20000 lines, none clipped.
inline void nest_samples(SampleStore& s, Viewport& v) {
    v.init(400, 400);
    v.compute_centre(400, 400);
    sample_grid(
        s, v, kMaxSamples, [&](double x, double) { s.sample_y[0] = 0.45 * std::sin(2 * x); },
        [&](int k, double x, double dx) {
            s.sample_y[k] = 0.45 * std::sin(2 * x);
            s.sample_dy[k] = (s.sample_y[k] - s.sample_y[k - 1]) / dx;
        });
}

}  // namespace tavolan::bench
