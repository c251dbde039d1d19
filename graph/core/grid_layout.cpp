#include "graph/core/grid_layout.h"

#include "toolkit/core/number_text.h"

#include <algorithm>

namespace tavolan {

namespace {

// Pixels of whole multiples of the step across [0, size), mapped as the plot passes map them.
std::vector<GridLine> lines(double origin, double scale, double size, double step) {
    std::vector<GridLine> out;
    if (!(scale != 0) || !std::isfinite(origin) || !std::isfinite(scale)) return out;
    double a = from_pixel(origin, scale, 0) / step, b = from_pixel(origin, scale, size) / step;
    if (a > b) std::swap(a, b);
    if (!std::isfinite(a) || !std::isfinite(b) || b - a > 1000 || std::abs(a) > 1e15) return out;
    for (long long k = (long long)std::ceil(a) - 1; k <= (long long)std::floor(b) + 1; ++k) {
        const double v = double(k) * step;
        const int px = grid_pixel(to_pixel(origin, scale, v));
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
    const double sx = x_scale(m.zoom, m.w), sy = y_scale(m.zoom, m.h);
    g.step_x = grid_step(sx);
    g.step_y = grid_step(-sy);
    g.xs = lines(m.origin_x, sx, m.w, g.step_x);
    g.ys = lines(m.origin_y, sy, m.h, g.step_y);
    // The numbers ride on the axes, and on the nearest edge when an axis is off the surface.
    g.label_row = std::clamp(grid_pixel(m.py(0)), 0, std::max(0, int(m.h) - 1));
    g.label_col = std::clamp(grid_pixel(m.px(0)), 0, std::max(0, int(m.w) - 1));
    return g;
}

}  // namespace tavolan
