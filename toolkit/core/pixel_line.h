#pragma once
// The pixels of a one-pixel line from (ax, ay) to (bx, by), both ends
// included: the one walk of the surface and of the picture's SVG, so that
// the file lights what the screen lights.

#include <cstdlib>

namespace tavolan {

// Calls f(x, y) for each pixel in order from a to b, stopping after
// max_pixels of them.
template <class F>
[[gnu::always_inline]] inline void walk_pixel_line(int ax, int ay, int bx, int by, F&& f,
                                                   int max_pixels = 1 << 30) {
    const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
    const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
    int err = dx + dy;
    for (int n = 0; n < max_pixels; ++n) {
        f(ax, ay);
        if (ax == bx && ay == by) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            ax += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ay += sy;
        }
    }
}

}  // namespace tavolan
