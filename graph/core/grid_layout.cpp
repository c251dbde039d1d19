#include "graph/core/grid_layout.h"

#include "toolkit/core/number_text.h"

#include <algorithm>

namespace tavolan {

namespace {

// Pixels of whole multiples of the step across [0, size): p(v) = offset + v * scale.
std::vector<GridLine> lines(double offset, double scale, double size, double step) {
    std::vector<GridLine> out;
    if (!(scale != 0) || !std::isfinite(offset) || !std::isfinite(scale)) return out;
    double a = (0 - offset) / scale / step, b = (size - offset) / scale / step;
    if (a > b) std::swap(a, b);
    if (!std::isfinite(a) || !std::isfinite(b) || b - a > 1000 || std::abs(a) > 1e15) return out;
    for (long long k = (long long)std::ceil(a) - 1; k <= (long long)std::floor(b) + 1; ++k) {
        const double v = double(k) * step;
        const int px = grid_pixel(offset + v * scale);
        if (px < 0 || px >= int(size)) continue;
        out.push_back({v, px, grid_label(k, step)});
    }
    return out;
}

}  // namespace

QString grid_label(long long k, double step) {
    // step is m x 10^e; dividing by 10^-e keeps 0.1 * 3 from reading 0.30000000000000004.
    const double e = std::round(std::log10(step));
    const double m = std::round(step / std::pow(10.0, e) * 10) / 10;  // 1, 2 or 5 (or 10 at a decade edge)
    const double v = e < 0 ? double(k) * m / std::pow(10.0, -e) : double(k) * m * std::pow(10.0, e);
    return format_qnumber(v == 0 ? 0.0 : v);
}

GridLayout grid_layout(const PlotMapping& m) {
    GridLayout g;
    // px = origin_x + x * (zoom * w / 2) + 0.5, py = origin_y - y * (zoom * h / 2) + 0.5.
    const double sx = m.zoom * m.w / 2, sy = m.zoom * m.h / 2;
    g.step_x = grid_step(sx);
    g.step_y = grid_step(sy);
    g.xs = lines(m.origin_x + 0.5, sx, m.w, g.step_x);
    g.ys = lines(m.origin_y + 0.5, -sy, m.h, g.step_y);
    // The numbers ride on the axes, and on the nearest edge when an axis is off the surface.
    g.label_row = std::clamp(grid_pixel(m.origin_y + 0.5), 0, std::max(0, int(m.h) - 1));
    g.label_col = std::clamp(grid_pixel(m.origin_x + 0.5), 0, std::max(0, int(m.w) - 1));
    return g;
}

}  // namespace tavolan
