#pragma once
// The samples of the last sampling pass, and the grid every pass walks.

#include "graph/core/viewport.h"

#include <array>

namespace tavolan {

inline constexpr int kMaxSamples = 10000;

struct SampleStore {
    std::array<double, kMaxSamples + 1> sample_x{};
    std::array<double, kMaxSamples + 1> sample_y{};
    std::array<double, kMaxSamples + 1> sample_dy{};
    int sample_count = 0;

    void clear_samples() {
        sample_x.fill(0);
        sample_y.fill(0);
        sample_dy.fill(0);
    }
};

// The sampling grid: n points across the visible width, x accumulated step by
// step (not x0 + i*dx: the accumulated rounding decides which samples land
// exactly on 0). at(i, x) fills sample i; first(x0) runs for the left edge.
template <class First, class At>
void sample_grid(SampleStore& s, const Viewport& v, int n, First&& first, At&& at) {
    const double dx = 1 / (v.zoom * n / 2);
    double x = v.centre_x - 1 / v.zoom;
    s.sample_x[0] = x;
    first(x, dx);
    for (int i = 1; i <= n; ++i) {
        x = x + dx;
        s.sample_x[i] = x;
        at(i, x, dx);
    }
    s.sample_count = n;
}

}  // namespace tavolan
