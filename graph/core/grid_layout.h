#pragma once
// Where the overlay's grid lines and axis numbers go, as pure arithmetic on the
// mapping of the picture shown: steps of 1, 2 or 5 x 10^k, at least
// kMinGridSpacing pixels apart, at the pixels the plot passes would use.

#include "graph/core/plot_mapping.h"

#include <QString>

#include <cmath>
#include <vector>

namespace tavolan {

inline constexpr double kMinGridSpacing = 40;

// The smallest step of 1, 2 or 5 x 10^k that is at least min_px pixels long
// at the given pixels per function unit.
inline double grid_step(double pixels_per_unit, double min_px = kMinGridSpacing) {
    if (!(pixels_per_unit > 0) || !std::isfinite(pixels_per_unit)) return 1;
    const double raw = min_px / pixels_per_unit;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    for (int guard = 0; guard < 4; ++guard, decade *= 10)
        for (double m : {1.0, 2.0, 5.0})
            if (m * decade >= raw * (1 - 1e-12)) return m * decade;
    return 10 * decade;
}

struct GridLine {
    double value;  // function coordinate, a whole multiple of the step
    int pixel;     // the column (x) or row (y) it lights
    QString label;
};

struct GridLayout {
    double step_x = 1, step_y = 1;
    std::vector<GridLine> xs, ys;  // vertical lines at x values, horizontal at y values
    // Where the numbers stand: the row of the x axis and the column of the y
    // axis, held inside the surface when the axis itself is off it.
    int label_row = 0, label_col = 0;
};

// The pixel that a function coordinate lands in, as the plot passes map it
// (whole pixels; far values are held to a range an int keeps).
inline int grid_pixel(double p) {
    if (!std::isfinite(p)) return p > 0 ? 1 << 30 : -(1 << 30);
    return int(std::floor(std::clamp(p, -1e9, 1e9)));
}

GridLayout grid_layout(const PlotMapping& m);

// A grid value as the axis shows it: k * step in the house number form, with
// the rounding noise of the product removed.
QString grid_label(long long k, double step);

}  // namespace tavolan
