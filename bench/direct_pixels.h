#pragma once
// Floors of the plot pass: the same rules and the same pixels as the product's
// plot pass, written straight into the image's scan lines with nothing else
// around them (no dirty rectangle, no clipping, no widget), with their own
// mapping and culling, at ratio 1 and, with the surface's own shapes, at a
// finer one. Also a QPainter
// sink, to show what drawing each dot as an ellipse would cost.

#include "graph/core/sample_store.h"
#include "graph/core/viewport.h"
#include "toolkit/core/colour.h"
#include "toolkit/core/dot_stamp.h"
#include "toolkit/widgets/surface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace tavolan::bench {

// floor of a float that fits an int, as the surface takes it, without a call
// into the maths library (which a floor must not pay when the product does not).
inline int floor_int(float v) {
    const int i = int(v);
    return float(i) > v ? i - 1 : i;
}

// Passed by value to the passes below, so that its geometry lives in
// registers: a pixel written through a raw pointer could overwrite it in
// memory as far as the compiler knows.
class DirectImage {
public:
    explicit DirectImage(QImage& image)
        : bits_(image.bits()),
          stride_(image.bytesPerLine()),
          w_(image.width()),
          h_(image.height()),
          last_x_(float(w_ - 1)),
          last_y_(float(h_ - 1)),
          inner_w_(unsigned(std::max(0, w_ - 2))),
          inner_h_(unsigned(std::max(0, h_ - 2))) {}

    void put(int x, int y, QRgb c) const {
        if (unsigned(x) < unsigned(w_) && unsigned(y) < unsigned(h_))
            reinterpret_cast<QRgb*>(bits_ + qsizetype(y) * stride_)[x] = c;
    }
    // The ring around the pixel holding (x, y): wholly on the image when
    // 1 <= x, y < size - 1, where floor is truncation.
    void ring_at(float x, float y, QRgb c) {
        if (x >= 1.0f && y >= 1.0f && x < last_x_ && y < last_y_)
            ring_inside(int(x), int(y), c);
        else
            ring_at_edge(floor_int(x), floor_int(y), c);
    }
    // The eight pixels around (cx, cy).
    void ring(int cx, int cy, QRgb c) {
        // 1 <= cx <= w - 2 and 1 <= cy <= h - 2 in two comparisons.
        if (unsigned(cx - 1) < inner_w_ && unsigned(cy - 1) < inner_h_)
            ring_inside(cx, cy, c);
        else
            ring_at_edge(cx, cy, c);
    }
    void ring_at_edge(int cx, int cy, QRgb c) const { edge_ring(*this, cx, cy, c); }
    // Out of line: rare, and it would crowd the passes' registers. Static and
    // given a copy, so that the image a pass holds never has its address
    // taken and its geometry stays in registers, as the surface's writer's does.
    [[gnu::noinline]] static void edge_ring(DirectImage img, int cx, int cy, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) img.put(cx + dx, cy + dy, c);
    }
    void ring_inside(int cx, int cy, QRgb c) {
        QRgb* up = reinterpret_cast<QRgb*>(bits_ + qsizetype(cy - 1) * stride_) + cx;
        QRgb* mid = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(up) + stride_);
        QRgb* down = reinterpret_cast<QRgb*>(reinterpret_cast<uchar*>(mid) + stride_);
        up[-1] = up[0] = up[1] = c;
        mid[-1] = mid[1] = c;
        down[-1] = down[0] = down[1] = c;
    }
    // Bresenham from a to b, both ends included.
    void line(int ax, int ay, int bx, int by, QRgb c) {
        const int dx = std::abs(bx - ax), sx = ax < bx ? 1 : -1;
        const int dy = -std::abs(by - ay), sy = ay < by ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            put(ax, ay, c);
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

    // The finer ratio's shapes as a pass holds them: plain values, read once.
    struct Fine {
        const DotStamps* stamps;
        const StampOffsets* offsets;
        int pairs, singles, reach;
        Fine(const DotStamps& s, const StampOffsets& o)
            : stamps(&s), offsets(&o), pairs(o.pair_count()), singles(o.single_count()), reach(s.reach()) {}
    };
    // The finer ratio's dot around a device point, from the surface's shapes.
    void stamp(const Fine& f, double x, double y, QRgb c) {
        const DotStamps::Place p = DotStamps::place(x, y);
        const int reach = f.reach;
        if (p.x >= reach && p.y >= reach && p.x + reach < w_ && p.y + reach < h_) {
            write_stamp(reinterpret_cast<QRgb*>(bits_ + qsizetype(p.y) * stride_) + p.x,
                        f.offsets->shape(p.phase_x, p.phase_y), f.pairs, f.singles, c);
        } else {
            const DotStamps& s = *f.stamps;
            const DotStamps::Shape shape = s.shape(p.phase_x, p.phase_y);
            for (const DotStamps::Run* r = shape.begin; r != shape.end; ++r)
                for (int i = r->x0; i < r->x1; ++i) put(p.x + i, p.y + r->dy, c);
        }
    }
    // The finer ratio's line between two device points: t pixels across in
    // every column (row when steep), squared off half of t beyond the ends.
    void thick_line(double ax, double ay, double bx, double by, int t, QRgb c) {
        const double half = t / 2.0;
        auto sweep = [&](double a0, double c0, double a1, double c1, int along, auto&& plot) {
            if (a0 > a1) {
                std::swap(a0, a1);
                std::swap(c0, c1);
            }
            const double slope = a1 > a0 ? (c1 - c0) / (a1 - a0) : 0;
            const int first = std::max(0, ceil_to_int(a0 - half - 0.5));
            const int last = std::min(along - 1, ceil_to_int(a1 + half - 0.5) - 1);
            for (int i = first; i <= last; ++i)
                plot(i, ceil_to_int(c0 + (std::clamp(i + 0.5, a0, a1) - a0) * slope - half - 0.5));
        };
        if (std::abs(bx - ax) >= std::abs(by - ay))
            sweep(ax, ay, bx, by, w_, [&](int x, int y) {
                for (int k = 0; k < t; ++k) put(x, y + k, c);
            });
        else
            sweep(ay, ax, by, bx, h_, [&](int y, int x) {
                for (int k = 0; k < t; ++k) put(x + k, y, c);
            });
    }

private:
    uchar* bits_;
    qsizetype stride_;
    int w_, h_;
    float last_x_, last_y_;       // the last pixel's position in x and y
    unsigned inner_w_, inner_h_;  // columns and rows 1 .. w - 2 (h - 2)
};

// The frame Go draws first: the image cleared to the background, the axes
// through the function origin when it lies in the plot window, the centre
// cross; the same pixels as the surface's lines, whose ends are whole pixels
// here (the lines beyond the image's edge are cut by put()).
inline void direct_frame(QImage& image, DirectImage& img, const Viewport& v, double w, double h, QRgb back) {
    fill_pixels(image.bits(), image.bytesPerLine(), image.width(), image.height(), back);
    const QRgb grey = to_qrgb(kFrameGrey);
    const double ax = v.origin_x + 0.5, ay = v.origin_y + 0.5;
    if (ax >= -w / 2 && ax <= 3 * w / 2 && ay >= -h / 2 && ay <= 3 * h / 2) {
        img.line(floor_int(float(ax)), 0, floor_int(float(ax)), int(h), grey);
        img.line(0, floor_int(float(ay)), int(w), floor_int(float(ay)), grey);
    }
    const int cx = int(w / 2), cy = int(h / 2);
    img.line(cx - 10, cy, cx + 10, cy, grey);
    img.line(cx, cy - 10, cx, cy + 10, grey);
}

// A colour 0x00BBGGRR as the image's 0xFFRRGGBB.
inline QRgb direct_rgb(Colour c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}

// quintplot's plot pass, written out apart from the product's plot rules:
// px = (origin + x * scale) + 0.5 in that order, samples with x or value 0
// skipped, and those outside the surface grown by half its size on every
// side (NaN too); each dot the ring around the pixel holding its point.
inline void quint_direct(DirectImage img, const SampleStore& s, const Viewport& v, double w, double h,
                         Colour main, Colour deriv) {
    const double ox = v.origin_x, oy = v.origin_y, sx = v.zoom * w / 2, sy = -v.zoom * h / 2;
    const double left = -w / 2, right = 3 * w / 2, top = -h / 2, bottom = 3 * h / 2;
    const QRgb m = direct_rgb(main), d = direct_rgb(deriv);
    const auto dot = [&](double x, double y, QRgb c) {
        if (x == 0 || y == 0) return;
        const double px = (ox + x * sx) + 0.5, py = (oy + y * sy) + 0.5;
        if (px >= left && px <= right && py >= top && py <= bottom) img.ring_at(float(px), float(py), c);
    };
    const int n = s.sample_count;
    for (int i = 1; i <= n; ++i) {
        dot(s.sample_x[i], s.sample_y[i], m);
        dot(s.sample_x[i], s.sample_dy[i], d);
    }
}

// The same passes at a finer ratio, into an image of that many device pixels
// per pixel: quintplot's dots on their own point, nestplot's on their pixel's
// centre, lines between pixel centres.
inline void quint_direct_fine(DirectImage img, const DirectImage::Fine& shapes, const SampleStore& s,
                              const Viewport& v, double w, double h, QRgb main, QRgb deriv) {
    // Locals, so that the pixels written cannot overwrite them as far as the
    // compiler knows, and they stay in registers.
    const DirectImage::Fine fine = shapes;
    const double ox = v.origin_x, oy = v.origin_y;
    const double sx = v.zoom * w / 2, sy = -v.zoom * h / 2, r = fine.stamps->ratio();
    auto dot = [&](double x, double y, QRgb c) {
        const double px = (ox + x * sx) + 0.5;
        const double py = (oy + y * sy) + 0.5;
        if (x == 0 || y == 0) return;
        if (!(px >= -w / 2 && px <= 3 * w / 2 && py >= -h / 2 && py <= 3 * h / 2)) return;
        img.stamp(fine, double(float(px)) * r, double(float(py)) * r, c);
    };
    const int n = s.sample_count;
    for (int i = 1; i <= n; ++i) {
        dot(s.sample_x[i], s.sample_y[i], main);
        dot(s.sample_x[i], s.sample_dy[i], deriv);
    }
}

inline void nest_direct_fine(DirectImage img, const DirectImage::Fine& shapes, const SampleStore& s,
                             const Viewport& v, double w, double h, QRgb main, QRgb deriv, bool join) {
    const DirectImage::Fine fine = shapes;  // locals, as above
    const double ox = v.origin_x, oy = v.origin_y;
    const double sx = v.zoom * w / 2, sy = -v.zoom * h / 2, r = fine.stamps->ratio();
    int last_x[2] = {0, 0}, last_y[2] = {0, 0};
    auto dot = [&](int c, double x, double y, QRgb rgb) {
        const double px = (ox + x * sx) + 0.5;
        const double py = (oy + y * sy) + 0.5;
        if (!(px >= -w / 2 && px <= 3 * w / 2 && py >= -h / 2 && py <= 3 * h / 2)) {
            last_x[c] = last_y[c] = 0;
            return;
        }
        const int qx = int(std::floor(px + 0.5)), qy = int(std::floor(py + 0.5));
        img.stamp(fine, (qx + 0.5) * r, (qy + 0.5) * r, rgb);
        if (join && last_x[c] != 0 && last_y[c] != 0 && x * y != 0)
            img.thick_line((qx + 0.5) * r, (qy + 0.5) * r, (last_x[c] + 0.5) * r, (last_y[c] + 0.5) * r,
                           fine.stamps->thickness(), rgb);
        last_x[c] = qx;
        last_y[c] = qy;
    };
    const int n = s.sample_count;
    for (int i = 1; i <= n; ++i) {
        dot(1, s.sample_x[i], s.sample_y[i], main);
        dot(0, s.sample_x[i], s.sample_dy[i], deriv);
    }
}

// nestplot's plot pass: dots rounded to whole pixels, optionally joined back
// to the curve's previous dot.
// Written out as quint_direct is: the dot at floor(px + 0.5), floor(py + 0.5),
// the line back to the curve's last dot unless that is 0, 0 or x * y is 0; a
// sample outside the grown surface forgets the last dot.
inline void nest_direct(DirectImage img, const SampleStore& s, const Viewport& v, double w, double h,
                        Colour main, Colour deriv, bool join) {
    const double ox = v.origin_x, oy = v.origin_y, sx = v.zoom * w / 2, sy = -v.zoom * h / 2;
    const double left = -w / 2, right = 3 * w / 2, top = -h / 2, bottom = 3 * h / 2;
    const QRgb rgb[2] = {direct_rgb(deriv), direct_rgb(main)};
    int last_x[2] = {0, 0}, last_y[2] = {0, 0};
    const auto whole = [](double p) {  // floor, for values well inside int range
        const int i = int(p);
        return double(i) > p ? i - 1 : i;
    };
    const auto dot = [&](int c, double x, double y) {
        const double px = (ox + x * sx) + 0.5, py = (oy + y * sy) + 0.5;
        if (!(px >= left && px <= right && py >= top && py <= bottom)) {
            last_x[c] = last_y[c] = 0;
            return;
        }
        const int qx = whole(px + 0.5), qy = whole(py + 0.5);
        img.ring(qx, qy, rgb[c]);
        if (join && last_x[c] != 0 && last_y[c] != 0 && x * y != 0)
            img.line(qx, qy, last_x[c], last_y[c], rgb[c]);
        last_x[c] = qx;
        last_y[c] = qy;
    };
    const int n = s.sample_count;
    for (int i = 1; i <= n; ++i) {
        dot(1, s.sample_x[i], s.sample_y[i]);
        dot(0, s.sample_x[i], s.sample_dy[i]);
    }
}

// Each dot an ellipse of radius 1 through QPainter, the pen set per dot as the
// colour may change from dot to dot.
struct PainterSink {
    QPainter& painter;
    void circle(float x, float y, Colour c) {
        painter.setPen(to_qcolor(c));
        painter.drawEllipse(QPointF(x, y), 1, 1);
    }
    void line(float x1, float y1, float x2, float y2, Colour c) {
        painter.setPen(to_qcolor(c));
        painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
};

}  // namespace tavolan::bench
