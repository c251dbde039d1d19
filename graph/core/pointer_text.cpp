/*
 * Turns a pointer position into text: it is snapped to its pixel's centre, mapped back to function
 * coordinates, and shown as these or as the nearest sample.
 */
#include "graph/core/pointer_text.h"

#include "graph/core/trace_cursor.h"

#include <algorithm>
#include <cmath>

namespace tavolan {

int nearest_sample(const SampleStore& s, double x) {
    const int n = s.sample_count;
    if (n < 1) return 0;
    if (!(x == x)) return 1;
    // Slot 0 holds the grid's left edge, not a sample, so the search starts at 1.
    const auto first = s.sample_x.begin() + 1, last = s.sample_x.begin() + 1 + n;
    const auto at = std::lower_bound(first, last, x);
    if (at == first) return 1;
    if (at == last) return n;
    const int i = int(at - s.sample_x.begin());
    // A tie takes the lower index: between samples at 1 and 2, x = 1.5 picks the first.
    return x - s.sample_x[i - 1] <= s.sample_x[i] - x ? i - 1 : i;
}

QString sample_text(const SampleStore& s, int i, const PlotMapping& m) {
    return QStringLiteral("x = ") + x_number(s.sample_x[i], m) + QStringLiteral(", y = ") +
           value_number(s.sample_y[i], m) + QStringLiteral(", dy/dx = ") + slope_number(s.sample_dy[i], m);
}

double pixel_index(double v) {
    // Floor, not truncation, puts -0.5 in pixel -1; NaN and infinities give pixel 0.
    return std::isfinite(v) ? std::floor(std::clamp(v, -1e9, 1e9)) : 0;
}

int sample_under(const SampleStore& s, const PlotMapping& m, double pointer_x) {
    return nearest_sample(s, m.x_at(pixel_index(pointer_x) + 0.5));
}

QString pointer_text(QPointF pos, const PlotMapping& m, const SampleStore* on_curve) {
    const double x = m.x_at(pixel_index(pos.x()) + 0.5);
    const double y = m.y_at(pixel_index(pos.y()) + 0.5);
    if (on_curve) {
        // Index 0 means no samples, and the plain coordinates follow.
        if (const int i = nearest_sample(*on_curve, x)) return sample_text(*on_curve, i, m);
    }
    return QStringLiteral("x = ") + x_number(x, m) + QStringLiteral(", y = ") + value_number(y, m);
}

}  // namespace tavolan
